/*
 * Opens databases, runs scripts and drives prepared statements through the SQLite C API, turning
 * failed opens, prepares and steps into SuiteDbError. A Statement is bound, then stepped, its
 * columns being read while a row is current, and a reset readies it for new values. It borrows the
 * connection to read error texts, so the connection must stay open as long as the statement is in
 * use.
 */
#include "suitedb/SqliteHandle.h"

#include "suitedb/EmbeddedSession.h"

#include <QFile>

namespace r13::suitedb {

namespace {

[[noreturn]] void fail(sqlite3 *db)
{
    throw SuiteDbError(sqlite3_errmsg(db));
}

} // namespace

SqliteHandle openSqlite(const QString &path, bool create)
{
    sqlite3 *raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails, so ownership is taken before
    // `rc` is checked and the throw below closes it.
    SqliteHandle db(raw);
    if (rc != SQLITE_OK) {
        const QString reason = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QStringLiteral("sem memória");
        throw SuiteDbError(QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2")
                               .arg(path, reason)
                               .toStdString());
    }
    // Later calls return detailed codes, so comparing one with a primary error code needs its low
    // byte only.
    sqlite3_extended_result_codes(raw, 1);
    return db;
}

void execSql(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied first, because SQLite allocated the message and it must be freed before the
        // throw.
        const std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw SuiteDbError(text);
    }
}

Statement::Statement(sqlite3 *db, const char *sql) : m_db(db)
{
    sqlite3_stmt *raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    m_stmt.reset(raw);
    if (rc != SQLITE_OK)
        fail(db);
}

void Statement::bind(int index, const QVariant &value)
{
    // Tested before the type, since a null integer would otherwise be stored as 0.
    if (value.isNull()) {
        bindNull(index);
        return;
    }
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        bind(index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        bind(index, value.toDouble());
        break;
    case QMetaType::QByteArray:
        bindBlob(index, value.toByteArray());
        break;
    default:
        bind(index, value.toString());
    }
}

void Statement::bindNull(int index)
{
    sqlite3_bind_null(m_stmt.get(), index);
}

void Statement::bind(int index, double value)
{
    sqlite3_bind_double(m_stmt.get(), index, value);
}

void Statement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(m_stmt.get(), index, value);
}

void Statement::bind(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as `utf8` is gone when this returns.
    sqlite3_bind_text(m_stmt.get(), index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void Statement::bindBlob(int index, const QByteArray &value)
{
    sqlite3_bind_blob(m_stmt.get(), index, value.constData(), int(value.size()), SQLITE_TRANSIENT);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Saved before the reset, because later calls on the connection can replace the error text.
    const std::string message = sqlite3_errmsg(m_db);
    sqlite3_reset(m_stmt.get());
    throw SuiteDbError(message);
}

void Statement::run()
{
    while (step()) {
    }
    reset();
}

void Statement::reset()
{
    sqlite3_reset(m_stmt.get());
    // A reset alone keeps the old values; clearing turns them to NULL, so a parameter left unbound
    // next time does not reuse one.
    sqlite3_clear_bindings(m_stmt.get());
}

QString Statement::columnText(int column) const
{
    // The text is fetched before its length, so that the byte count refers to the UTF-8 form. A
    // NULL column gives a null QString.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt.get(), column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_stmt.get(), column)) : QString();
}

} // namespace r13::suitedb
