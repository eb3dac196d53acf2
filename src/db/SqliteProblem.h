#pragma once

#include <QString>

namespace r13::db {

// What a person can do about an embedded database's failure, by SQLite's result code (primary
// or extended): a file in use, damaged, truncated, read-only or on a full disk. Empty for the
// others, whose own text then stands.
QString sqliteProblem(int resultCode);

} // namespace r13::db
