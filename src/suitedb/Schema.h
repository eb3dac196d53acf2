#pragma once

struct sqlite3;

namespace r13::suitedb {

// Creates every table and index of an empty suite database, plus DUAL, the embedded database's
// own tables (users, role, settings) and its format version. Uses no registered function, so the
// file opens in the plain sqlite3 shell. Throws SuiteDbError.
void createSuiteSchema(sqlite3 *db);

// The text of the session-private work table: KEPLO.CLAUSULA_IN behaves as Oracle's global
// temporary table, whose rows only the session that wrote them sees.
const char *sessionWorkTableSql();

} // namespace r13::suitedb
