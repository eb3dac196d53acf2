#pragma once

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/TypeMapping.h"
#include "suitedb/SqliteHandle.h"
#include "suitedb/SuiteDatabase.h"
#include "support/Exceptions.h"

#include <QTemporaryDir>
#include <QTest>

// Runs `expr`; when it throws DbError the test fails with the driver's message and the
// statement that failed, not just "exception thrown".
#define QVERIFY_DB(expr)                                                                                     \
    do {                                                                                                     \
        if (const auto e_ = r13::test::thrown<r13::db::DbError>([&] { expr; }))                              \
            QFAIL(qPrintable(QStringLiteral("%1 failed: %2\n   statement: %3")                               \
                                 .arg(QStringLiteral(#expr),                                                 \
                                      e_->driverText().isEmpty() ? e_->message() : e_->driverText(),         \
                                      e_->statement())));                                                    \
    } while (false)

// Expects `expr` to throw DbError; the error's text is left in `errorText` (a QString).
#define QVERIFY_DB_ERROR(expr, errorText)                                                                    \
    do {                                                                                                     \
        const auto thrown_ = r13::test::thrownMessage<r13::db::DbError>([&] { expr; });                      \
        QVERIFY2(thrown_, "no DbError from " #expr);                                                         \
        errorText = *thrown_;                                                                                \
    } while (false)

// A suite database file in a temporary folder, with one user and extra tables for the test.
class EmbeddedFixture {
public:
    static inline const QString user = QStringLiteral("OPERADOR");
    static inline const QString password = QStringLiteral("Senha#Forte42");

    // `extraSql` runs on the new file (plain SQLite; tables written as the suite writes them).
    bool create(const char *extraSql = nullptr)
    {
        if (!m_dir.isValid())
            return false;
        m_path = m_dir.filePath(QStringLiteral("suite.db"));
        r13::suitedb::createSuiteDatabase(m_path);
        r13::suitedb::addUser(m_path, user, password);
        if (extraSql) {
            auto db = r13::suitedb::openSqlite(m_path, false);
            r13::suitedb::execSql(db.get(), extraSql);
        }
        return true;
    }

    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }

    // Fills the parameter list as the session does, with the main connection's mapping rules.
    void configure(r13::db::Connection &connection, const QString &userName = user,
                   const QString &pass = password) const
    {
        connection.setParam(r13::db::ConnectionParams::Database, QStringLiteral("sqlite:") + m_path);
        connection.setParam(r13::db::ConnectionParams::UserName, userName);
        connection.setParam(r13::db::ConnectionParams::Password, pass);
        connection.setMapRules(r13::db::mainConnectionRules());
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};
