// A connection tells how far a statement has come, and what its progress callback throws stops
// the statement: on the embedded database also while it computes, before its first row.
#include "DbTestHelpers.h"
#include "db/Query.h"
#include "support/CountingStatement.h"
#include "support/Exceptions.h"

#include <QtTest>

using namespace r13;

using test::countTo;

namespace {

struct Stop {};

// The two strings together make one SQL statement, whose recursion gives the numbers 1 to n one
// row at a time: n = 3 gives 1, 2, 3. The first SELECT has no condition, so n below 1 still gives
// one row.
QStringList rowsUpTo(qint64 n)
{
    return {
        QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1)").arg(n),
        QStringLiteral("SELECT x AS N FROM c")};
}

bool stops(db::Query &query)
{
    return test::throws<Stop>([&] { query.open(); });
}

} // namespace

class tst_StatementProgress : public QObject {
    Q_OBJECT

    EmbeddedFixture fixture;
    db::Connection connection;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fixture.create());
        fixture.configure(connection);
        QVERIFY_DB(connection.open());
    }
    // Callbacks set by the tests capture local variables by reference, while the connection
    // outlives each test. Clearing here also covers a test that left early on a failed check.
    void cleanup() { connection.setProgress({}); }

    void stopWhileTheStatementComputes()
    {
        QList<qint64> seen;
        connection.setProgress([&seen](qint64 rows) {
            seen << rows;
            if (seen.size() == 3)
                throw Stop();
        });
        db::Query query(connection, countTo(2000000000));
        QVERIFY(stops(query));
        // Each call reports 0 because no row has arrived yet. A fourth entry would mean that the
        // callback was called again after it had thrown.
        QCOMPARE(seen, (QList<qint64>{0, 0, 0}));
        QVERIFY(!query.isOpen());

        // Nothing of the cancel stays on the connection.
        connection.setProgress({});
        db::Query after(connection, countTo(1000));
        QVERIFY_DB(after.open());
        QCOMPARE(after.fieldByName(QStringLiteral("TOTAL")).asDouble(), 1000.0);
    }

    void rowsAreCountedAsTheyArrive()
    {
        QList<qint64> seen;
        connection.setProgress([&seen](qint64 rows) { seen << rows; });
        db::Query query(connection, rowsUpTo(200000));
        QVERIFY_DB(query.open());
        QCOMPARE(query.rowCount(), 200000);
        QVERIFY(seen.size() > 2);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        // The last report may fall short of 200000, since progress need not be told for the final
        // row.
        QVERIFY(seen.last() > 0 && seen.last() <= 200000);
    }

    void stopBetweenRows()
    {
        connection.setProgress([](qint64 rows) {
            // Reports may skip row counts, so the test is for 1000 or more: an exact match could
            // be stepped over and the statement would run to its end.
            if (rows >= 1000)
                throw Stop();
        });
        db::Query query(connection, rowsUpTo(200000));
        QVERIFY(stops(query));
        QVERIFY(!query.isOpen());
    }
};

QTEST_MAIN(tst_StatementProgress)
#include "tst_statementprogress.moc"
