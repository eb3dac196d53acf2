#pragma once

#include <QString>
#include <optional>

namespace r13::db {

// The file of an embedded suite database named by a connection's Database value
// ("sqlite:PATH"); nothing for a server's name.
std::optional<QString> embeddedDatabaseFile(const QString &database);

} // namespace r13::db
