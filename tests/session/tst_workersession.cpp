// A window's second session sees what its statements read of the main session: the role, the
// language parameters, the current company and the lists of KEPLO.CLAUSULA_IN, which no other
// session sees; each request brings over what changed since the last.
#include "db/DbError.h"
#include "db/Query.h"
#include "db/ThreadedBackend.h"
#include "session/DatabaseRoutines.h"
#include "session/SessionFixture.h"
#include "session/U_Global_Library.h"
#include "session/WorkerSession.h"
#include "support/Exceptions.h"

#include <QtTest>
#include <memory>

using namespace r13;
using session::TGlobal_Library;

namespace {

// The session's company, its number text and its lists, as its statements read them.
QStringList seen(db::Connection &connection)
{
    // TO_CHAR(1.5) brings the session's decimal separator into the text, so a difference in
    // language parameters shows up in the comparison.
    db::Query query(connection,
                    {QStringLiteral("SELECT KEPLO.PKG_KEPLO.GET_EMPRESA E, TO_CHAR(1.5) T FROM DUAL")});
    query.open();
    QStringList out{query.field(0).asString() + QLatin1Char(' ') + query.field(1).asString()};
    // The first result is already copied into out, so the query can be reused. Sorting by key and
    // value makes the list independent of the order of insertion.
    query.setSql({QStringLiteral("SELECT CHAVE, NUMERO, TO_CHAR(DATA, 'DD/MM/YYYY HH24:MI:SS') D, CARACTER"),
                  QStringLiteral("  FROM KEPLO.CLAUSULA_IN ORDER BY CHAVE, NUMERO, CARACTER")});
    query.open();
    for (query.first(); !query.eof(); query.next())
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(query.field(0).asString(), query.field(1).asString(), query.field(2).asString(),
                        query.field(3).asString());
    return out;
}

} // namespace

// The database and the role password last for the whole run, while module, with its main
// connection, is rebuilt for each row so that a company or list set in one row doesn't reach the
// next.
class tst_WorkerSession : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SessionDatabase> database;
    std::unique_ptr<test::RolePasswordScope> rolePassword;
    std::unique_ptr<TGlobal_Library> module;

private Q_SLOTS:
    void initTestCase()
    {
        database = std::make_unique<test::SessionDatabase>();
        QVERIFY(database->isValid());
        rolePassword = std::make_unique<test::RolePasswordScope>(suitedb::test::kRolePassword);
    }
    void init()
    {
        module = std::make_unique<TGlobal_Library>();
        db::Connection &main = module->DBXConnection;
        main.setParam(db::ConnectionParams::Database, database->databaseName());
        main.setParam(db::ConnectionParams::UserName, suitedb::test::kUser);
        main.setParam(db::ConnectionParams::Password, suitedb::test::kPassword);
        // Company 2 at login makes SetEmpresa(1) a real change in the rows that choose a company.
        main.setParam(TGlobal_Library::DefaultCompany, QStringLiteral("2"));
        VERIFY_NO_THROW(main.open());
    }
    void cleanup() { module.reset(); }
    void cleanupTestCase()
    {
        // Statement threads may still be using the database, so they are waited for before it is
        // removed.
        db::waitForStatementThreads();
        rolePassword.reset();
        database.reset();
    }

    // A company of 0 means no call to SetEmpresa: the session stays as it connected.
    void followsTheMainSession_data()
    {
        QTest::addColumn<double>("company");
        QTest::addColumn<bool>("lists");
        QTest::newRow("as connected, no lists") << 0.0 << false;
        QTest::newRow("company chosen since") << 1.0 << false;
        QTest::newRow("lists written") << 0.0 << true;
        QTest::newRow("both") << 1.0 << true;
    }
    void followsTheMainSession()
    {
        QFETCH(double, company);
        QFETCH(bool, lists);
        // Local to the test, so it is destroyed before cleanup resets the module it follows.
        session::WorkerSession worker;
        db::Connection &main = module->DBXConnection;
        // A first request, then the main session changes before the next one.
        QStringList first;
        QStringList expected;
        // Proves that the two sessions agree before anything changes, so a later mismatch comes
        // from the changes below.
        VERIFY_NO_THROW(first = seen(worker.follow()));
        VERIFY_NO_THROW(expected = seen(main));
        QCOMPARE(first, expected);
        QVERIFY(worker.connection().ownThread());
        if (company != 0)
            VERIFY_NO_THROW(module->SetEmpresa(company));
        if (lists) {
            // One list gets two numbers, and the others a text with accents and a date with a time
            // of day, so that a value cut or converted on the way to the second session shows.
            VERIFY_NO_THROW(session::InsereClausulaIn(1, db::TaggedValue::int32(27)));
            VERIFY_NO_THROW(session::InsereClausulaIn(1, db::TaggedValue::int32(4)));
            VERIFY_NO_THROW(
                session::InsereClausulaIn(2, db::TaggedValue::unicodeString(QStringLiteral("Ação"))));
            VERIFY_NO_THROW(session::InsereClausulaIn(
                3, db::TaggedValue::date(QDateTime(QDate(2026, 12, 1), QTime(6, 30)))));
        }
        VERIFY_NO_THROW(expected = seen(main));
        // One line for company and number text plus four list rows makes 5. Without this check,
        // two sessions that both lost the lists would still compare equal.
        QCOMPARE(expected.size(), lists ? 5 : 1);
        QStringList followed;
        VERIFY_NO_THROW(followed = seen(worker.follow()));
        QCOMPARE(followed, expected);

        // Lists emptied on the main session are emptied here too.
        VERIFY_NO_THROW(session::LimpaClausulaIn(1));
        // Read again from the main session, so the worker must match exactly what the clearing
        // left there, also in rows that never wrote a list.
        VERIFY_NO_THROW(expected = seen(main));
        VERIFY_NO_THROW(followed = seen(worker.follow()));
        QCOMPARE(followed, expected);
    }

    // The main connection is closed before the worker's first request, so there is nothing to
    // follow. The request must fail with the message shown and must not leave the second
    // connection open.
    void refusedWithoutTheMainConnection()
    {
        session::WorkerSession worker;
        module->DBXConnection.close();
        // The result is empty if no DbError was thrown, hence the check before it is dereferenced.
        const auto refused = test::thrownMessage<db::DbError>([&] { worker.follow(); });
        QVERIFY(refused);
        QCOMPARE(*refused, QStringLiteral("A conexão com o banco de dados não está aberta."));
        QVERIFY(!worker.connection().isOpen());
    }
};

QTEST_MAIN(tst_WorkerSession)
#include "tst_workersession.moc"
