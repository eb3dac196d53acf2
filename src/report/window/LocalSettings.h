#pragma once

#include <QString>

namespace r13::report {

// The report window's settings of this computer's user: one INI file, "R13/r13-relatorio.ini" in
// the user's configuration folder (QStandardPaths). Never holds a password.
QString localSettingsPath();

} // namespace r13::report
