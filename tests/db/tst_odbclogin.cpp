// The ODBC path of a connection against a real driver manager and a driver that checks
// passwords: whatever a password holds, it logs in only with itself, as the user it was given for.
#include "DbTestHelpers.h"
#include "PostgresServer.h"
#include "db/DbError.h"
#include "db/OracleConnectOptions.h"
#include "db/Query.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace r13::db;

namespace {

const QString kUser = QStringLiteral("r13");

// A password as a PostgreSQL string literal.
QString literal(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

class tst_OdbcLogin : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<r13::test::PostgresServer> m_server;
    QByteArray m_previousDriver;

    // Runs administration statements as the server's own superuser, through plain QtSql.
    static QString administer(const QStringList &statements)
    {
        const QString name = QStringLiteral("r13_postgres_admin");
        QString error;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
            db.setDatabaseName(QStringLiteral("DRIVER={%1};UID=%2;PWD={%3}")
                                   .arg(r13::test::PostgresServer::driverName,
                                        r13::test::PostgresServer::adminUser,
                                        r13::test::PostgresServer::adminPassword));
            if (!db.open()) {
                error = db.lastError().text();
            } else {
                QSqlQuery query(db);
                for (const QString &statement : statements)
                    if (error.isEmpty() && !query.exec(statement))
                        error = statement + QStringLiteral(": ") + query.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return error;
    }

    static void connect(Connection &connection, const QString &user, const QString &password)
    {
        connection.setParam(ConnectionParams::Database, QStringLiteral("PLANTA"));
        connection.setParam(ConnectionParams::UserName, user);
        connection.setParam(ConnectionParams::Password, password);
        connection.open();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (const auto missing = r13::test::PostgresServer::missingPieces())
            QSKIP(qPrintable(*missing));
        if (!QSqlDatabase::drivers().contains(QStringLiteral("QODBC")))
            QSKIP("Qt's ODBC driver QODBC is not installed (scripts/install-deps.sh installs it)");
        if (QSqlDatabase::drivers().contains(QStringLiteral("QOCI")))
            QSKIP("Qt's Oracle driver is installed here, so connections do not take the ODBC path");
        m_server = std::make_unique<r13::test::PostgresServer>();
        const QString error = m_server->start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        m_previousDriver = qgetenv("R13_ODBC_DRIVER");
        qputenv("R13_ODBC_DRIVER", r13::test::PostgresServer::driverName.toUtf8());
        QCOMPARE(odbcDriverSetting(), r13::test::PostgresServer::driverName);
        // "other" is who an unquoted "x;UID=other;" would log in as.
        const QString setUp = administer({QStringLiteral("CREATE ROLE r13 LOGIN PASSWORD 'inicial'"),
                                          QStringLiteral("CREATE ROLE other LOGIN PASSWORD 'x'")});
        QVERIFY2(setUp.isEmpty(), qPrintable(setUp));
    }

    void cleanupTestCase()
    {
        if (!m_server)
            return;
        m_server.reset();
        qputenv("R13_ODBC_DRIVER", m_previousDriver);
    }

    void hostilePasswords_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("wrong"); // what a broken string would have sent instead

        QTest::newRow("adds a user") << QStringLiteral("x;UID=other;") << QStringLiteral("x");
        QTest::newRow("closing brace") << QStringLiteral("a}b") << QStringLiteral("a");
        QTest::newRow("in braces") << QStringLiteral("{weird}") << QStringLiteral("weird");
        QTest::newRow("doubled braces") << QStringLiteral("}}{{") << QStringLiteral("}{");
        QTest::newRow("blanks at the ends") << QStringLiteral(" pa ss ") << QStringLiteral("pa ss");
        QTest::newRow("equals and quotes") << QStringLiteral("a=b'c\"d") << QStringLiteral("a=b'c\"d ");
        QTest::newRow("accents") << QStringLiteral("Senha;çãõ}") << QStringLiteral("Senha");
        QTest::newRow("plain") << QStringLiteral("Simples123") << QStringLiteral("simples123");
    }

    void hostilePasswords()
    {
        QFETCH(QString, password);
        QFETCH(QString, wrong);
        const QString changed = administer({QStringLiteral("ALTER ROLE r13 PASSWORD ") + literal(password)});
        QVERIFY2(changed.isEmpty(), qPrintable(changed));

        {
            Connection right;
            QVERIFY_DB(connect(right, kUser, password));
            Query who(right, {QStringLiteral("SELECT CURRENT_USER AS USUARIO")});
            QVERIFY_DB(who.open());
            QCOMPARE(who.field(0).asString(), kUser);
        }
        for (const QString &attempt : {wrong, password + QLatin1Char('!'), QString()}) {
            Connection refused;
            QString error;
            QVERIFY_DB_ERROR(connect(refused, kUser, attempt), error);
            QVERIFY(!refused.isOpen());
            QVERIFY2(error.contains(QStringLiteral("PLANTA")), qPrintable(error));
            QVERIFY2(!error.contains(password), qPrintable(error));
        }
    }

    // A cancel reaches the server through the driver manager (SQLCancel): the statement stops
    // there, and the session's next statement runs at once instead of after it.
    void cancelStopsTheStatementOnTheServer()
    {
        const QString changed = administer({QStringLiteral("ALTER ROLE r13 PASSWORD 'inicial'")});
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
        Connection connection;
        connection.setOwnThread(true);
        QVERIFY_DB(connect(connection, kUser, QStringLiteral("inicial")));
        QElapsedTimer running;
        running.start();
        connection.setProgress([&running](qint64) {
            if (running.elapsed() > 300)
                throw std::runtime_error("cancelado");
        });
        Query sleep(connection, {QStringLiteral("SELECT pg_sleep(120) AS DORMIU")});
        bool cancelled = false;
        try {
            sleep.open();
        } catch (const std::runtime_error &) {
            cancelled = true;
        }
        QVERIFY(cancelled);
        connection.setProgress({});
        Query next(connection, {QStringLiteral("SELECT 7 AS SETE")});
        QVERIFY_DB(next.open());
        QCOMPARE(next.field(0).asInt(), 7);
        QVERIFY2(running.elapsed() < 60000, "the next statement waited for the cancelled one");
    }
};

QTEST_GUILESS_MAIN(tst_OdbcLogin)
#include "tst_odbclogin.moc"
