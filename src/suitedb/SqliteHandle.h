#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <sqlite3.h>

namespace r13::suitedb {

struct SqliteCloser {
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt *stmt) const { sqlite3_finalize(stmt); }
};

// Owns an open SQLite handle; closes it when released.
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

// Opens (and, with `create`, creates) the file at `path`; throws SuiteDbError with the file name.
SqliteHandle openSqlite(const QString &path, bool create);

// Runs one or more statements without results; throws SuiteDbError with SQLite's message.
void execSql(sqlite3 *db, const char *sql);

// A prepared statement that is finalized on every path. Binds are 1-based, as in SQLite.
class Statement {
public:
    Statement(sqlite3 *db, const char *sql);
    void bind(int index, const QVariant &value);
    void bindNull(int index);
    void bind(int index, double value);
    void bind(int index, qint64 value);
    void bind(int index, const QString &value);
    void bindBlob(int index, const QByteArray &value);
    // Steps once; true while a row is available. Throws SuiteDbError on failure.
    bool step();
    // Steps to the end and rearms the statement for the next set of binds.
    void run();
    void reset();
    double columnDouble(int column) const { return sqlite3_column_double(m_stmt.get(), column); }
    qint64 columnInt(int column) const { return sqlite3_column_int64(m_stmt.get(), column); }
    bool columnIsNull(int column) const { return sqlite3_column_type(m_stmt.get(), column) == SQLITE_NULL; }
    QString columnText(int column) const;
    sqlite3_stmt *get() const { return m_stmt.get(); }

private:
    sqlite3 *m_db;
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> m_stmt;
};

// Runs `body` inside one transaction; rolls back if it throws.
template <typename Body> void inTransaction(sqlite3 *db, Body &&body)
{
    execSql(db, "BEGIN IMMEDIATE");
    try {
        body();
        execSql(db, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace r13::suitedb
