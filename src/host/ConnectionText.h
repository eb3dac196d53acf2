#pragma once

#include "db/ConnectionParams.h"

#include <QString>

namespace r13::host {

// The connection text a host hands to DBSyncXE: NAME=VALUE lines ended by CR LF, a lone CR or a
// lone LF, read as a parameter list (nothing trimmed, names without regard to case, the first
// line of a name counts).
db::ConnectionParams connectionTextParams(const QString &text);

} // namespace r13::host
