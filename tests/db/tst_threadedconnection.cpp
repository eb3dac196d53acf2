// A connection on a thread of its own gives what the same connection gives on the caller's thread,
// and a cancel or a close never waits for the statement on that thread: the caller leaves at
// once, the statement stops where it can, and the thread closes its own driver connection.
#include "DbTestHelpers.h"
#include "db/Query.h"
#include "db/ThreadedBackend.h"
#include "support/CountingStatement.h"
#include "support/Exceptions.h"
#include "support/StatementHold.h"

#include <QSqlDatabase>
#include <QtTest>

using namespace r13;

using test::countTo;

namespace {

struct Stop {};

// A result as the caller sees it: columns with their types, then the cells, or the error.
QStringList outcome(db::Connection &connection, const QStringList &sql, bool rows)
{
    QStringList out;
    try {
        db::Query query(connection, sql);
        if (!rows)
            return {QString::number(query.execute())};
        const db::RowSet set = query.fetch();
        for (const db::ColumnInfo &column : set.columns)
            out << QStringLiteral("%1 %2 %3,%4")
                       .arg(column.name, db::fieldTypeName(column.type.type))
                       .arg(column.type.precision)
                       .arg(column.type.scale);
        for (int r = 0; r < set.rowCount(); ++r)
            for (int c = 0; c < int(set.columns.size()); ++c) {
                const QVariant &cell = set.at(r, c);
                out << QStringLiteral("%1 %2").arg(QString::fromLatin1(cell.typeName()), cell.toString());
            }
    } catch (const db::DbError &error) {
        out << QStringLiteral("erro: ") + error.message();
    }
    return out;
}

} // namespace

class tst_ThreadedConnection : public QObject {
    Q_OBJECT

    EmbeddedFixture fixture;

    void configure(db::Connection &connection, bool ownThread)
    {
        connection.setOwnThread(ownThread);
        fixture.configure(connection);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fixture.create(
            "CREATE TABLE T (ID NUMBER(10), NOME VARCHAR2(20), QUANDO DATE, VALOR NUMBER(12,3));"
            "INSERT INTO T VALUES (1, 'Ação', 45000.25, 1234.567);"
            "INSERT INTO T VALUES (2, NULL, NULL, NULL);"));
    }
    void cleanupTestCase() { db::waitForStatementThreads(); }

    void sameOutcomeOnItsOwnThread_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<bool>("rows");
        QTest::newRow("types and nulls")
            << QStringList{QStringLiteral("SELECT * FROM T ORDER BY ID")} << true;
        QTest::newRow("session routines")
            << QStringList{QStringLiteral("SELECT USER U, KEPLO.PKG_KEPLO.GET_EMPRESA E FROM DUAL")} << true;
        QTest::newRow("bound date")
            << QStringList{QStringLiteral(
                   "SELECT TO_CHAR(QUANDO, 'DD/MM/YYYY HH24:MI') D FROM T WHERE ID = 1")}
            << true;
        QTest::newRow("rows changed")
            << QStringList{QStringLiteral("UPDATE T SET VALOR = VALOR WHERE ID > 0")} << false;
        QTest::newRow("database error") << QStringList{QStringLiteral("SELECT NADA FROM T")} << true;
        QTest::newRow("session work table")
            << QStringList{QStringLiteral("SELECT COUNT(*) N FROM KEPLO.CLAUSULA_IN")} << true;
    }
    void sameOutcomeOnItsOwnThread()
    {
        QFETCH(QStringList, sql);
        QFETCH(bool, rows);
        db::Connection here;
        db::Connection aside;
        configure(here, false);
        configure(aside, true);
        QVERIFY_DB(here.open());
        QVERIFY_DB(aside.open());
        const QStringList expected = outcome(here, sql, rows);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(outcome(aside, sql, rows), expected);
    }

    void openFailsAsOnTheCallersThread_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("password");
        QTest::newRow("missing file") << QStringLiteral("sqlite:/nao/existe.db") << EmbeddedFixture::password;
        QTest::newRow("wrong password") << QString() << QStringLiteral("errada");
    }
    void openFailsAsOnTheCallersThread()
    {
        QFETCH(QString, database);
        QFETCH(QString, password);
        QString messages[2];
        for (const bool ownThread : {false, true}) {
            db::Connection connection;
            configure(connection, ownThread);
            connection.setParam(db::ConnectionParams::Password, password);
            if (!database.isEmpty())
                connection.setParam(db::ConnectionParams::Database, database);
            QVERIFY_DB_ERROR(connection.open(), messages[ownThread]);
            QVERIFY(!connection.isOpen());
            QVERIFY(!QSqlDatabase::contains(connection.connectionName()));
        }
        QCOMPARE(messages[1], messages[0]);
    }

    // A cancel stops a statement that computes long before its first row: the next statement
    // on the same connection runs at once instead of queueing behind it.
    void cancelStopsTheStatementOnItsThread()
    {
        db::Connection connection;
        configure(connection, true);
        QVERIFY_DB(connection.open());
        int calls = 0;
        connection.setProgress([&calls](qint64) {
            if (++calls == 3)
                throw Stop();
        });
        db::Query endless(connection, countTo(4000000000));
        QVERIFY(test::throws<Stop>([&] { endless.open(); }));
        QVERIFY(!endless.isOpen());
        connection.setProgress({});
        db::Query after(connection, countTo(1000));
        QVERIFY_DB(after.open());
        QCOMPARE(after.fieldByName(QStringLiteral("TOTAL")).asDouble(), 1000.0);
    }

    // The caller leaves while the statement is still held on its thread, told the progress
    // while it waited; what the statement gives afterwards goes nowhere.
    void cancelLeavesWhileTheStatementIsHeld()
    {
        db::Connection connection;
        configure(connection, true);
        QVERIFY_DB(connection.open());
        test::StatementHold hold(QStringLiteral("FROM T"));
        bool heldWhileWaiting = false;
        connection.setProgress([&](qint64) {
            if (!hold.held())
                return;
            heldWhileWaiting = true;
            throw Stop();
        });
        db::Query query(connection, {QStringLiteral("SELECT ID FROM T")});
        QVERIFY(test::throws<Stop>([&] { query.open(); }));
        QVERIFY(heldWhileWaiting);
        QVERIFY(hold.held());
        hold.release();
        connection.setProgress({});
        db::Query next(connection, {QStringLiteral("SELECT NOME FROM T WHERE ID = 1")});
        QVERIFY_DB(next.open());
        QCOMPARE(next.rowCount(), 1);
        QCOMPARE(next.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Ação"));
    }

    // A window that closes while its statement still runs does not wait for it; the thread
    // ends on its own and closes its driver connection, and the library's stop waits for that.
    void closeLeavesABusyThreadToEnd()
    {
        db::Connection connection;
        configure(connection, true);
        QVERIFY_DB(connection.open());
        const QString name = connection.connectionName();
        test::StatementHold hold(QStringLiteral("FROM T"));
        connection.setProgress([&](qint64) {
            if (hold.held())
                throw Stop();
        });
        db::Query query(connection, {QStringLiteral("SELECT ID FROM T")});
        QVERIFY(test::throws<Stop>([&] { query.open(); }));
        connection.close();
        QVERIFY(!connection.isOpen());
        QVERIFY(hold.held());
        QVERIFY(QSqlDatabase::contains(name));
        hold.release();
        db::waitForStatementThreads();
        QVERIFY(!QSqlDatabase::contains(name));

        // Opened again, it works on a new thread.
        QVERIFY_DB(connection.open());
        db::Query again(connection, {QStringLiteral("SELECT COUNT(*) N FROM T")});
        QVERIFY_DB(again.open());
        QCOMPARE(again.fieldByName(QStringLiteral("N")).asInt(), 2);
    }
};

QTEST_MAIN(tst_ThreadedConnection)
#include "tst_threadedconnection.moc"
