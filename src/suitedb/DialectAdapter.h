#pragma once

#include <QString>

namespace r13::suitedb {

// Rewrites one statement written for the suite's Oracle into the embedded database's SQL.
// Works on tokens: string literals, quoted identifiers, comments and :NAME / :1 parameters
// pass untouched. Throws SuiteDbError naming an Oracle-only form it does not know.
QString adaptToSqlite(const QString &oracleSql);

} // namespace r13::suitedb
