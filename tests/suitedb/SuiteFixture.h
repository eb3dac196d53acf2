#pragma once

// A suite database in a temporary folder and connections to it, used through the raw SQLite API.

#include "suitedb/DialectAdapter.h"
#include "suitedb/EmbeddedSession.h"
#include "suitedb/SqliteHandle.h"
#include "suitedb/SuiteDatabase.h"
#include "support/Exceptions.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>

namespace r13::suitedb::test {

inline const QString kUser = QStringLiteral("TESTE");
inline const QString kPassword = QStringLiteral("s3nh@ 'x\"");
inline const QString kRolePassword = QStringLiteral("papel \"secreto\"");

// The result of one statement: rows, column names, or the error text.
struct Result {
    QVector<QVariantList> rows;
    QStringList columns;
    QString error;
    bool ok() const { return error.isNull(); }
    QVariant value() const { return rows.isEmpty() ? QVariant() : rows.first().value(0); }
};

// Adapts and runs one Oracle statement, binding `binds` by name (":NAME") in order.
inline Result run(sqlite3 *db, const QString &oracleSql, const QVariantList &binds = {})
{
    Result result;
    const auto error = r13::test::thrownMessage<std::exception>([&] {
        const QByteArray sql = adaptToSqlite(oracleSql).toUtf8();
        Statement statement(db, sql.constData());
        for (int i = 0; i < binds.size(); ++i)
            statement.bind(i + 1, binds[i]);
        const int columns = sqlite3_column_count(statement.get());
        for (int c = 0; c < columns; ++c)
            result.columns << QString::fromUtf8(sqlite3_column_name(statement.get(), c));
        while (statement.step()) {
            QVariantList row;
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(statement.get(), c)) {
                case SQLITE_NULL:
                    row << QVariant();
                    break;
                case SQLITE_INTEGER:
                    row << statement.columnInt(c);
                    break;
                case SQLITE_FLOAT:
                    row << statement.columnDouble(c);
                    break;
                default:
                    row << statement.columnText(c);
                }
            }
            result.rows << row;
        }
    });
    result.error = error.value_or(QString());
    return result;
}

// A session as the report library opens one: logged in, role enabled, company selected.
struct Connection {
    SqliteHandle db;
    std::unique_ptr<EmbeddedSession> session;
};

inline Connection openSession(const QString &path, const QString &user = kUser,
                              const QString &password = kPassword)
{
    Connection connection{openSqlite(path, false), nullptr};
    connection.session = EmbeddedSession::attach(connection.db.get(), user, password);
    return connection;
}

inline QString quotedIdentifier(QString text)
{
    return QLatin1Char('"') + text.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

inline Connection connectWithRole(const QString &path)
{
    Connection connection = openSession(path);
    const Result role = run(connection.db.get(), QStringLiteral("SET ROLE KEPLO_USER IDENTIFIED BY ") +
                                                     quotedIdentifier(kRolePassword));
    if (!role.ok())
        throw SuiteDbError(role.error.toStdString());
    return connection;
}

// A schema-only suite database with user TESTE (rights on company 1) and the role password.
inline QString createFixture(const QTemporaryDir &dir, const QString &name = QStringLiteral("suite.db"))
{
    const QString path = dir.filePath(name);
    createSuiteDatabase(path);
    addUser(path, kUser, kPassword);
    grantCompany(path, kUser, 1);
    setRolePassword(path, kRolePassword);
    return path;
}

} // namespace r13::suitedb::test
