#include "db/DbError.h"
#include "db/Query.h"
#include "session/SessionFixture.h"
#include "session/U_Global_Library.h"
#include "suitedb/EmbeddedSession.h"
#include "support/Exceptions.h"

#include <QtTest>
#include <memory>

using namespace r13;
using session::TGlobal_Library;

class tst_GlobalLibrary : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::SessionDatabase> database;
    std::unique_ptr<test::RolePasswordScope> rolePassword;

    void setConnectionParams(db::Connection &connection) const
    {
        connection.setParam(db::ConnectionParams::Database, database->databaseName());
        connection.setParam(db::ConnectionParams::UserName, suitedb::test::kUser);
        connection.setParam(db::ConnectionParams::Password, suitedb::test::kPassword);
    }

    static double currentCompany(const db::Connection &connection)
    {
        return connection.embeddedSession() ? connection.embeddedSession()->company() : -1;
    }

    // SET_NLS_PARAMETERS gives the session the decimal comma in number-to-text.
    static QString numberText(db::Connection &connection)
    {
        db::Query query(connection, {QStringLiteral("SELECT TO_CHAR(1.5) \"T\" FROM DUAL")});
        query.open();
        return query.field(0).asString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        database = std::make_unique<test::SessionDatabase>();
        QVERIFY(database->isValid());
        rolePassword = std::make_unique<test::RolePasswordScope>(suitedb::test::kRolePassword);
    }

    void cleanupTestCase()
    {
        rolePassword.reset();
        database.reset();
    }

    void createdClosed()
    {
        TGlobal_Library module;
        QCOMPARE(session::Global_Library, &module);
        QVERIFY(!module.DBXConnection.isOpen());
        QVERIFY(!module.SQLconectionThreads.isOpen());
        QCOMPARE(module.DBXConnection.mapRules().size(), 5);
    }

    void globalClearedWhenDestroyed()
    {
        {
            TGlobal_Library module;
            QVERIFY(session::Global_Library);
        }
        QCOMPARE(session::Global_Library, nullptr);
    }

    void setUpSelectsDefaultCompany_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("company");
        QTest::newRow("absent") << false << QString() << 0.0;
        QTest::newRow("empty") << true << QString() << 0.0;
        QTest::newRow("not a number") << true << QStringLiteral("abc") << 0.0;
        QTest::newRow("digits then letters") << true << QStringLiteral("7a") << 0.0;
        QTest::newRow("whole") << true << QStringLiteral("7") << 7.0;
        QTest::newRow("blanks around") << true << QStringLiteral(" 7 ") << 7.0;
        QTest::newRow("decimal comma") << true << QStringLiteral("7,5") << 7.5;
        QTest::newRow("decimal point is no number") << true << QStringLiteral("7.5") << 0.0;
        QTest::newRow("infinity") << true << QStringLiteral("inf") << 0.0;
    }

    void setUpSelectsDefaultCompany()
    {
        QFETCH(bool, present);
        QFETCH(QString, value);
        QFETCH(double, company);
        TGlobal_Library module;
        setConnectionParams(module.DBXConnection);
        if (present)
            module.DBXConnection.setParam(TGlobal_Library::DefaultCompany, value);
        module.DBXConnection.open();
        QVERIFY(module.DBXConnection.embeddedSession()->roleEnabled());
        QCOMPARE(numberText(module.DBXConnection), QStringLiteral("1,5"));
        QCOMPARE(currentCompany(module.DBXConnection), company);
    }

    void setEmpresaLastsUntilReconnect()
    {
        TGlobal_Library module;
        setConnectionParams(module.DBXConnection);
        module.DBXConnection.setParam(TGlobal_Library::DefaultCompany, QStringLiteral("1"));
        module.DBXConnection.open();
        module.SetEmpresa(7);
        QCOMPARE(currentCompany(module.DBXConnection), 7.0);
        QCOMPARE(module.DBXConnection.param(TGlobal_Library::DefaultCompany), QStringLiteral("1"));
        module.DBXConnection.close();
        module.DBXConnection.open();
        QCOMPARE(currentCompany(module.DBXConnection), 1.0);
    }

    void setEmpresaOnClosedConnectionFails()
    {
        TGlobal_Library module;
        QVERIFY(test::thrownMessage<db::DbError>([&] { module.SetEmpresa(7); }));
    }

    // The set-up stops at the role: neither the national-language step nor the company runs,
    // and the error names neither the statement nor the password.
    void wrongRolePasswordStopsSetUp_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << QStringLiteral("errada-123");
        QTest::newRow("quotes and blanks") << QStringLiteral("pa\"ss word\"\"");
        QTest::newRow("looks like SQL") << QStringLiteral("x\" ; DROP TABLE T --");
    }

    void wrongRolePasswordStopsSetUp()
    {
        QFETCH(QString, password);
        const test::RolePasswordScope wrong(password);
        TGlobal_Library module;
        // A connection without the after-connect step, so its session can be inspected.
        db::Connection connection;
        setConnectionParams(connection);
        connection.setParam(TGlobal_Library::DefaultCompany, QStringLiteral("5"));
        connection.open();
        const auto error = test::thrown<db::DbError>([&] { module.DBXConnectionAfterConnect(connection); });
        QVERIFY2(error, "the set-up went on with a wrong role password");
        const QString text =
            QString::fromUtf8(error->what()) + error->message() + error->driverText() + error->statement();
        QVERIFY2(text.contains(QStringLiteral("ORA-01979")), qPrintable(text));
        QVERIFY2(!text.contains(password), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("IDENTIFIED"), Qt::CaseInsensitive), qPrintable(text));
        QVERIFY(!connection.embeddedSession()->roleEnabled());
        QCOMPARE(numberText(connection), QStringLiteral("1.5"));
        QCOMPARE(currentCompany(connection), 0.0);

        // Through the connection itself: the error leaves open() and the session closes.
        setConnectionParams(module.DBXConnection);
        QVERIFY(test::thrownMessage<db::DbError>([&] { module.DBXConnection.open(); }));
        QVERIFY(!module.DBXConnection.isOpen());
    }

    // The refusal reads the same whatever the wrong password is, even a word of the message,
    // and says where the password was read.
    void roleRefusalSameForEveryPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("the role's name") << QStringLiteral("KEPLO_USER");
        QTest::newRow("a word of the refusal") << QStringLiteral("atribuição");
        QTest::newRow("the error code") << QStringLiteral("ORA-01979");
    }

    void roleRefusalSameForEveryPassword()
    {
        QFETCH(QString, password);
        const auto refusal = [this](const QString &wrong) {
            const test::RolePasswordScope scope(wrong);
            TGlobal_Library module;
            setConnectionParams(module.DBXConnection);
            return test::thrownMessage<db::DbError>([&] { module.DBXConnection.open(); }).value_or(QString());
        };
        const QString expected = refusal(QStringLiteral("outra-qualquer-99"));
        QVERIFY2(expected.contains(QStringLiteral("ORA-01979")), qPrintable(expected));
        QVERIFY2(expected.contains(QStringLiteral("R13_ROLE_PASSWORD")), qPrintable(expected));
        QCOMPARE(refusal(password), expected);
    }

    void workerCopiesMainParameters()
    {
        TGlobal_Library module;
        setConnectionParams(module.DBXConnection);
        module.DBXConnection.setParam(TGlobal_Library::DefaultCompany, QStringLiteral("3"));
        module.SQLconectionThreads.setParam(QStringLiteral("Placeholder"), QStringLiteral("x"));
        module.SQLconectionThreads.open();
        const db::ConnectionParams &worker = module.SQLconectionThreads.params();
        QCOMPARE(worker.value(db::ConnectionParams::Database), database->databaseName());
        QCOMPARE(worker.value(db::ConnectionParams::Password), suitedb::test::kPassword);
        QCOMPARE(worker.value(TGlobal_Library::DefaultCompany), QStringLiteral("3"));
        QCOMPARE(worker.value(QStringLiteral("EnableBCD")), QStringLiteral("False"));
        QVERIFY(!worker.contains(QStringLiteral("Placeholder")));
        QVERIFY(!module.DBXConnection.params().contains(QStringLiteral("EnableBCD")));
        QVERIFY(!module.DBXConnection.isOpen());
    }
};

QTEST_MAIN(tst_GlobalLibrary)
#include "tst_globallibrary.moc"
