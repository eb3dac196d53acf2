// Who may see what: company rights on the production lines, logins, and the role that opens
// the suite's tables.
#include "db/ClientDataSet.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/TypeMapping.h"
#include "report/statements/ReportStatements.h"
#include "session/RolePasswordSetting.h"
#include "suitedb/DemoPlant.h"
#include "suitedb/SuiteDatabase.h"
#include "support/DemoPlantFile.h"
#include "support/Exceptions.h"

#include <QtTest>
#include <memory>
#include <optional>

using namespace r13;

namespace {

// Checks access rules through real connections to a generated demo database: which production
// lines a user's companies let through, which logins are refused, and which tables stay closed
// until the role is enabled. The setup creates the file and adds a second user who is granted
// company 1. The login helper opens a connection, and the session helper adds the role and then
// the company. The tests share the database file but open their own connections, so an enabled
// role does not carry over to the next test.
const QString kOneCompanyUser = QStringLiteral("SO_EMPRESA_UM");
const QString kOneCompanyPassword = QStringLiteral("uma-empresa-1");

// The defaulted comparison covers both fields, which lets two whole lists be compared with ==.
struct Line {
    qint64 id;
    qint64 company;
    friend bool operator==(const Line &, const Line &) = default;
};

// Gives no result back; a statement that fails leaves as a DbError, which the tests catch with
// thrownMessage.
void runStatement(db::Connection &connection, const QString &sql)
{
    db::Query query(connection, {sql});
    query.execute();
}

} // namespace

class tst_Access : public QObject {
    Q_OBJECT

private:
    test::DemoPlantFile m_plant;
    QString m_path;

    // Parameters and mapping rules are set before open. A refused login throws there, so a
    // returned connection is an open one.
    std::unique_ptr<db::Connection> login(const QString &user, const QString &password) const
    {
        auto connection = std::make_unique<db::Connection>();
        connection->setParam(db::ConnectionParams::Database, QStringLiteral("sqlite:") + m_path);
        connection->setParam(db::ConnectionParams::UserName, user);
        connection->setParam(db::ConnectionParams::Password, password);
        connection->setMapRules(db::mainConnectionRules());
        connection->open();
        return connection;
    }

    // Logged in, role enabled, `company` selected: the session the report window works in.
    std::unique_ptr<db::Connection> session(const QString &user, const QString &password, int company) const
    {
        auto connection = login(user, password);
        // Without this statement the suite's tables cannot be read, as suiteTablesNeedTheRole
        // checks.
        runStatement(*connection, session::roleStatement(QStringLiteral("demo-role")));
        // The company is an int, so it can go into the statement text without quoting.
        runStatement(*connection, QStringLiteral("BEGIN KEPLO.PKG_KEPLO.SET_EMPRESA(%1); END;").arg(company));
        return connection;
    }

    // Copies the rows out, so the list stays valid after the connection is gone. Columns are found
    // by name, so their order in the query does not matter.
    static QList<Line> productionLines(db::Connection &connection)
    {
        db::ClientDataSet lines(connection, report::productionLineSql());
        lines.open();
        QList<Line> out;
        for (int row = 0; row < lines.rowCount(); ++row)
            out << Line{
                lines.cell(row, lines.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).index()).toLongLong(),
                lines.cell(row, lines.fieldByName(QStringLiteral("CODIGO_EMPRESA")).index()).toLongLong()};
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_plant.dir.isValid());
        m_plant.create(1, 20, 5);
        m_path = m_plant.path;
        // The user has to exist before a company can be granted to that name.
        suitedb::addUser(m_path, kOneCompanyUser, kOneCompanyPassword);
        suitedb::grantCompany(m_path, kOneCompanyUser, 1);
    }

    void productionLinesFollowCompanyRights_data()
    {
        QTest::addColumn<int>("company");
        QTest::newRow("company 1 selected") << 1;
        QTest::newRow("company 2 selected") << 2;
    }

    // A user granted company 1 only sees company 1's lines, even with company 2 selected;
    // DEMO, granted both, sees those and company 2's as well.
    void productionLinesFollowCompanyRights()
    {
        QFETCH(int, company);
        // The temporary session lives until the end of the full expression, so its connection is
        // open for the whole read.
        const auto everyLine =
            productionLines(*session(QStringLiteral("DEMO"), QStringLiteral("demo"), company));
        const auto ownLines = productionLines(*session(kOneCompanyUser, kOneCompanyPassword, company));

        QList<Line> companyOne;
        for (const Line &line : everyLine)
            if (line.company == 1)
                companyOne << line;
        // These two checks keep the comparison meaningful: with no company 1 lines, or with no
        // others, it could pass without any filtering.
        QVERIFY(!companyOne.isEmpty());
        QVERIFY2(companyOne.size() < everyLine.size(), "the demo plant must have lines of another company");
        // Both lists are sorted by id, because row order is not under test: ids 3, 1 and ids 1, 3
        // count as the same result.
        QList<Line> sortedOwn = ownLines;
        const auto byId = [](const Line &a, const Line &b) { return a.id < b.id; };
        std::sort(sortedOwn.begin(), sortedOwn.end(), byId);
        std::sort(companyOne.begin(), companyOne.end(), byId);
        QVERIFY(sortedOwn == companyOne);
    }

    void wrongLoginNeverConnects_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << QStringLiteral("DEMO") << QStringLiteral("demo2");
        QTest::newRow("password in capitals") << QStringLiteral("DEMO") << QStringLiteral("DEMO");
        QTest::newRow("empty password") << QStringLiteral("DEMO") << QString();
        QTest::newRow("unknown user") << QStringLiteral("NINGUEM") << QStringLiteral("demo");
        QTest::newRow("empty user") << QString() << QStringLiteral("demo");
        // Treated as plain data, this text is just a user name that does not exist; pasted into
        // SQL it would make the condition true.
        QTest::newRow("quote in the user") << QStringLiteral("DEMO' OR '1'='1") << QStringLiteral("demo");
        QTest::newRow("quote in the password") << QStringLiteral("DEMO") << QStringLiteral("x' OR '1'='1");
        // The password is valid for DEMO, so this row checks that it is tied to its own user.
        QTest::newRow("another user's password") << kOneCompanyUser << QStringLiteral("demo");
    }

    void wrongLoginNeverConnects()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        db::Connection connection;
        connection.setParam(db::ConnectionParams::Database, QStringLiteral("sqlite:") + m_path);
        connection.setParam(db::ConnectionParams::UserName, user);
        connection.setParam(db::ConnectionParams::Password, password);
        // The optional stays empty when nothing was thrown, so it is tested before the message is
        // read.
        const auto error = test::thrownMessage<db::DbError>([&] { connection.open(); });
        QVERIFY2(error.has_value(), "the login must be refused");
        // ORA-01017 is Oracle's code for an invalid user name or password. An unknown user gets
        // the same code as a wrong password, so the two cannot be told apart by it.
        QVERIFY2(error->contains(QStringLiteral("ORA-01017")), qPrintable(*error));
        QVERIFY(!connection.isOpen());
        QVERIFY(test::thrownMessage<db::DbError>(
            [&] { runStatement(connection, QStringLiteral("SELECT 1 FROM DUAL")); }));
    }

    void suiteTablesNeedTheRole_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("production lines") << QStringLiteral("SELECT COUNT(*) FROM KEPLO_PCP.LINHA_PRODUCAO");
        QTest::newRow("companies") << QStringLiteral("SELECT COUNT(*) FROM KEPLO_FIS.EMPRESA");
        QTest::newRow("work table") << QStringLiteral("SELECT COUNT(*) FROM KEPLO.CLAUSULA_IN");
        QTest::newRow("weighings") << QStringLiteral("SELECT COUNT(*) FROM KEPLO_PEC.PESAGEM_DESOSSA");
    }

    // Before SET ROLE, and after one with a wrong password, the suite's tables are closed;
    // the right password opens them.
    void suiteTablesNeedTheRole()
    {
        QFETCH(QString, sql);
        const auto connection = login(QStringLiteral("DEMO"), QStringLiteral("demo"));
        // Builds a new query at each call, so the same read can be tried before and after the role
        // changes.
        const auto read = [&] {
            db::Query query(*connection, {sql});
            query.open();
            return query.cell(0, 0).toLongLong();
        };
        QVERIFY(test::thrownMessage<db::DbError>(read));

        // The trailing space is the only difference from the right password, so this fails if the
        // value is trimmed on the way.
        const auto wrongRole = test::thrownMessage<db::DbError>(
            [&] { runStatement(*connection, session::roleStatement(QStringLiteral("demo-role "))); });
        QVERIFY(wrongRole);
        // ORA-01979 is Oracle's code for a missing or invalid role password.
        QVERIFY2(wrongRole->contains(QStringLiteral("ORA-01979")), qPrintable(*wrongRole));
        QVERIFY(test::thrownMessage<db::DbError>(read));

        // The same connection is used on purpose: a refused attempt must not keep a later correct
        // one from working.
        runStatement(*connection, session::roleStatement(QStringLiteral("demo-role")));
        QVERIFY(!test::thrownMessage<db::DbError>(read));
    }
};

QTEST_MAIN(tst_Access)
#include "tst_access.moc"
