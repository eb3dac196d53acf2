/*
 * Exercises the life of TGlobal_Library and the set-up that runs when its main connection opens:
 * enabling the role, setting the national-language format and selecting the default company. The
 * tests set parameters, open the connection and then inspect the embedded session for the role,
 * the decimal sign and the current company. Failures must leave the connection closed and give a
 * reason without revealing the role password. SetEmpresa() and the worker connection, which takes
 * its parameters from the main one, are covered too. The database and the correct role password
 * are shared by all tests, and each builds its own module.
 */
#include "db/DbError.h"
#include "db/Query.h"
#include "session/CompanyCheck.h"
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

    // Leaves the default company unset, so a test that needs one adds it before opening.
    void setConnectionParams(db::Connection &connection) const
    {
        connection.setParam(db::ConnectionParams::Database, database->databaseName());
        connection.setParam(db::ConnectionParams::UserName, suitedb::test::kUser);
        connection.setParam(db::ConnectionParams::Password, suitedb::test::kPassword);
    }

    static double currentCompany(const db::Connection &connection)
    {
        // Without a session the answer is -1, which stays distinct from 0, the value of a session
        // where no company is selected.
        return connection.embeddedSession() ? connection.embeddedSession()->company() : -1;
    }

    // SET_NLS_PARAMETERS gives the session the decimal comma in number-to-text.
    static QString numberText(db::Connection &connection)
    {
        // The number is turned into text by the server, so the result depends on the session's
        // settings: "1,5" after the set-up and "1.5" without it.
        db::Query query(connection, {QStringLiteral("SELECT TO_CHAR(1.5) \"T\" FROM DUAL")});
        query.open();
        return query.field(0).asString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        database = std::make_unique<test::SessionDatabase>();
        QVERIFY(database->isValid());
        // The correct password is in force for the whole run; tests that need a wrong one override
        // it within a narrower scope.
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
        // Constructing the module publishes it in the global pointer, which is how code without a
        // reference to it finds the connection.
        QCOMPARE(session::Global_Library, &module);
        QVERIFY(!module.DBXConnection.isOpen());
        QVERIFY(!module.SQLconectionThreads.isOpen());
        QCOMPARE(module.DBXConnection.mapRules().size(), 5);
    }

    void globalClearedWhenDestroyed()
    {
        {
            // The inner block ends the module's life before the check, which shows that the
            // destructor clears the pointer instead of leaving it dangling.
            TGlobal_Library module;
            QVERIFY(session::Global_Library);
        }
        QCOMPARE(session::Global_Library, nullptr);
    }

    // No company named selects 0, as the host's text may leave it out; any other text must name a
    // company the user may reach, or the connection is refused with the reason and stays closed.
    void setUpSelectsDefaultCompany_data()
    {
        // The column present separates a parameter that was never set from one set to empty text.
        // In refused rows the company is -1 and is not compared, because the test returns earlier.
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("company");
        QTest::addColumn<QString>("refusal"); // empty: connects
        const QString notACode = QStringLiteral("não é um código de empresa");
        QTest::newRow("absent") << false << QString() << 0.0 << QString();
        QTest::newRow("empty") << true << QString() << 0.0 << QString();
        QTest::newRow("blanks") << true << QStringLiteral("  ") << 0.0 << QString();
        QTest::newRow("whole") << true << QStringLiteral("2") << 2.0 << QString();
        QTest::newRow("blanks around") << true << QStringLiteral(" 2 ") << 2.0 << QString();
        // The text is read with a decimal comma, so "1,0" is the whole number 1 and is accepted,
        // whereas "1,5" is a number but not a code.
        QTest::newRow("whole with decimal comma") << true << QStringLiteral("1,0") << 1.0 << QString();
        QTest::newRow("not a number") << true << QStringLiteral("abc") << -1.0 << notACode;
        QTest::newRow("digits then letters") << true << QStringLiteral("7a") << -1.0 << notACode;
        QTest::newRow("statement") << true << QStringLiteral("1; DROP TABLE X") << -1.0
                                   << QStringLiteral("\"1; DROP TABLE X\"");
        QTest::newRow("decimal comma") << true << QStringLiteral("1,5") << -1.0 << notACode;
        QTest::newRow("decimal point is no number") << true << QStringLiteral("1.5") << -1.0 << notACode;
        // Number parsers often accept words such as inf and NaN; here they must be turned away
        // like any other text.
        QTest::newRow("infinity") << true << QStringLiteral("inf") << -1.0 << notACode;
        QTest::newRow("NaN") << true << QStringLiteral("NaN") << -1.0 << notACode;
        // A zero that was written out is looked up as a company and refused, although leaving the
        // parameter out or blank results in company 0.
        QTest::newRow("zero") << true << QStringLiteral("0") << -1.0
                              << QStringLiteral("A empresa 0 não existe");
        QTest::newRow("no such company")
            << true << QStringLiteral("99999") << -1.0 << QStringLiteral("A empresa 99999 não existe");
        QTest::newRow("negative") << true << QStringLiteral("-1") << -1.0
                                  << QStringLiteral("A empresa -1 não existe");
        QTest::newRow("no right to it")
            << true << QStringLiteral("3") << -1.0
            << QStringLiteral("O usuário não tem acesso à empresa 3 (Frigorífico Três)");
    }

    void setUpSelectsDefaultCompany()
    {
        QFETCH(bool, present);
        QFETCH(QString, value);
        QFETCH(double, company);
        QFETCH(QString, refusal);
        TGlobal_Library module;
        setConnectionParams(module.DBXConnection);
        if (present)
            module.DBXConnection.setParam(TGlobal_Library::DefaultCompany, value);
        const auto refused =
            test::thrownMessage<session::CompanyRefused>([&] { module.DBXConnection.open(); });
        if (!refusal.isEmpty()) {
            // If nothing was thrown, the failure text reads "connected", which tells a missing
            // refusal from one with the wrong wording.
            QVERIFY2(refused && refused->contains(refusal),
                     qPrintable(refused.value_or(QStringLiteral("connected"))));
            QVERIFY(!module.DBXConnection.isOpen());
            // Returns here because a refused connection is closed, and the checks below need its
            // session.
            return;
        }
        QVERIFY2(!refused, qPrintable(refused.value_or(QString())));
        // One check for each step of the set-up: the role, the number format and then the company.
        QVERIFY(module.DBXConnection.embeddedSession()->roleEnabled());
        QCOMPARE(numberText(module.DBXConnection), QStringLiteral("1,5"));
        QCOMPARE(currentCompany(module.DBXConnection), company);
    }

    // Refused, SetEmpresa leaves the session's company as it was.
    void setEmpresaRefuses_data()
    {
        QTest::addColumn<double>("codigo");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no right to it") << 3.0 << QStringLiteral("O usuário não tem acesso à empresa 3");
        QTest::newRow("no such company") << 99999.0 << QStringLiteral("A empresa 99999 não existe");
        QTest::newRow("negative") << -1.0 << QStringLiteral("A empresa -1 não existe");
        QTest::newRow("zero") << 0.0 << QStringLiteral("A empresa 0 não existe");
        // The code is shown with a decimal comma in the message, so 1.5 appears as 1,5. Fractions
        // and NaN are rejected as invalid codes, not as companies that do not exist.
        QTest::newRow("fraction") << 1.5 << QStringLiteral("O código de empresa 1,5 não é válido");
        QTest::newRow("NaN") << qQNaN() << QStringLiteral("não é válido");
    }

    void setEmpresaRefuses()
    {
        QFETCH(double, codigo);
        QFETCH(QString, refusal);
        TGlobal_Library module;
        setConnectionParams(module.DBXConnection);
        module.DBXConnection.setParam(TGlobal_Library::DefaultCompany, QStringLiteral("1"));
        module.DBXConnection.open();
        // Moves away from the default company 1 first, so the final check can tell a session left
        // alone, at 2, from one that fell back to its default, 1.
        module.SetEmpresa(2);
        const auto refused = test::thrownMessage<session::CompanyRefused>([&] { module.SetEmpresa(codigo); });
        QVERIFY2(refused && refused->contains(refusal),
                 qPrintable(refused.value_or(QStringLiteral("selected"))));
        QCOMPARE(currentCompany(module.DBXConnection), 2.0);
    }

    void setEmpresaLastsUntilReconnect()
    {
        TGlobal_Library module;
        setConnectionParams(module.DBXConnection);
        module.DBXConnection.setParam(TGlobal_Library::DefaultCompany, QStringLiteral("1"));
        module.DBXConnection.open();
        module.SetEmpresa(2);
        QCOMPARE(currentCompany(module.DBXConnection), 2.0);
        // SetEmpresa() changes the session and not the stored parameter, which is why reopening
        // goes back to company 1.
        QCOMPARE(module.DBXConnection.param(TGlobal_Library::DefaultCompany), QStringLiteral("1"));
        module.DBXConnection.close();
        module.DBXConnection.open();
        QCOMPARE(currentCompany(module.DBXConnection), 1.0);
    }

    void setEmpresaOnClosedConnectionFails()
    {
        TGlobal_Library module;
        // No parameters are needed: the connection was never opened, and the call must report that
        // as a database error.
        QVERIFY(test::thrownMessage<db::DbError>([&] { module.SetEmpresa(7); }));
    }

    // The set-up stops at the role: neither the national-language step nor the company runs,
    // and the error names neither the statement nor the password.
    void wrongRolePasswordStopsSetUp_data()
    {
        QTest::addColumn<QString>("password");
        // Quotes, blanks and text that resembles a statement are used because the password ends up
        // inside the command that enables the role.
        QTest::newRow("plain") << QStringLiteral("errada-123");
        QTest::newRow("quotes and blanks") << QStringLiteral("pa\"ss word\"\"");
        QTest::newRow("looks like SQL") << QStringLiteral("x\" ; DROP TABLE T --");
    }

    void wrongRolePasswordStopsSetUp()
    {
        QFETCH(QString, password);
        // Overrides the password set in initTestCase() until the end of this test, when the
        // destructor puts the earlier one back.
        const test::RolePasswordScope wrong(password);
        TGlobal_Library module;
        // A connection without the after-connect step, so its session can be inspected.
        db::Connection connection;
        setConnectionParams(connection);
        // Company 5 is not among those the fixture adds, so a set-up that wrongly went on would
        // show up in the company check below or in a different error.
        connection.setParam(TGlobal_Library::DefaultCompany, QStringLiteral("5"));
        connection.open();
        // Calls the handler directly on the plain connection. That connection stays open after the
        // error, so the state left behind can be examined.
        const auto error = test::thrown<db::DbError>([&] { module.DBXConnectionAfterConnect(connection); });
        QVERIFY2(error, "the set-up went on with a wrong role password");
        // Gathers all four texts that the error exposes, so a password or statement leaking
        // through any one of them is found by the searches below.
        const QString text =
            QString::fromUtf8(error->what()) + error->message() + error->driverText() + error->statement();
        QVERIFY2(text.contains(QStringLiteral("ORA-01979")), qPrintable(text));
        QVERIFY2(!text.contains(password), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("IDENTIFIED"), Qt::CaseInsensitive), qPrintable(text));
        // The role is off, the number still has its decimal point and no company is selected, so
        // none of the three steps took effect.
        QVERIFY(!connection.embeddedSession()->roleEnabled());
        QCOMPARE(numberText(connection), QStringLiteral("1.5"));
        QCOMPARE(currentCompany(connection), 0.0);

        // Through the connection itself: the error leaves open() and the session closes.
        setConnectionParams(module.DBXConnection);
        // The same failure by the normal route, where open() itself must pass the error on and not
        // leave a half-prepared session open.
        QVERIFY(test::thrownMessage<db::DbError>([&] { module.DBXConnection.open(); }));
        QVERIFY(!module.DBXConnection.isOpen());
    }

    // The refusal reads the same whatever the wrong password is, even a word of the message,
    // and says where the password was read.
    void roleRefusalSameForEveryPassword_data()
    {
        // These passwords occur in the refusal itself. If the message were cleaned by cutting out
        // the password, they would leave visible gaps and so give away what had been typed.
        QTest::addColumn<QString>("password");
        QTest::newRow("the role's name") << QStringLiteral("KEPLO_USER");
        QTest::newRow("a word of the refusal") << QStringLiteral("atribuição");
        QTest::newRow("the error code") << QStringLiteral("ORA-01979");
    }

    void roleRefusalSameForEveryPassword()
    {
        QFETCH(QString, password);
        // Connects once with the given password and returns the error text, or empty text if it
        // connected. The scope is declared before the module, so the module is destroyed while the
        // wrong password is still set.
        const auto refusal = [this](const QString &wrong) {
            const test::RolePasswordScope scope(wrong);
            TGlobal_Library module;
            setConnectionParams(module.DBXConnection);
            return test::thrownMessage<db::DbError>([&] { module.DBXConnection.open(); }).value_or(QString());
        };
        // The reference comes from a password unrelated to the message. It is checked first for
        // the error code and the setting's name, so two empty texts could not pass as equal.
        const QString expected = refusal(QStringLiteral("outra-qualquer-99"));
        QVERIFY2(expected.contains(QStringLiteral("ORA-01979")), qPrintable(expected));
        QVERIFY2(expected.contains(QStringLiteral("R13_ROLE_PASSWORD")), qPrintable(expected));
        QCOMPARE(refusal(password), expected);
    }

    void workerCopiesMainParameters()
    {
        TGlobal_Library module;
        setConnectionParams(module.DBXConnection);
        // The user may not reach company 3, yet the worker opens without a refusal: the company is
        // copied as a parameter but not checked on this connection.
        module.DBXConnection.setParam(TGlobal_Library::DefaultCompany, QStringLiteral("3"));
        // Set before opening to show that the worker's parameters are replaced by the main
        // connection's and not merged with them; it must be gone afterwards.
        module.SQLconectionThreads.setParam(QStringLiteral("Placeholder"), QStringLiteral("x"));
        module.SQLconectionThreads.open();
        const db::ConnectionParams &worker = module.SQLconectionThreads.params();
        QCOMPARE(worker.value(db::ConnectionParams::Database), database->databaseName());
        QCOMPARE(worker.value(db::ConnectionParams::Password), suitedb::test::kPassword);
        QCOMPARE(worker.value(TGlobal_Library::DefaultCompany), QStringLiteral("3"));
        // EnableBCD is added to the worker's copy alone; the main connection's own parameters must
        // not gain it.
        QCOMPARE(worker.value(QStringLiteral("EnableBCD")), QStringLiteral("False"));
        QVERIFY(!worker.contains(QStringLiteral("Placeholder")));
        QVERIFY(!module.DBXConnection.params().contains(QStringLiteral("EnableBCD")));
        // The parameters are taken from the main connection without opening it, so the worker can
        // connect on its own.
        QVERIFY(!module.DBXConnection.isOpen());
    }
};

QTEST_MAIN(tst_GlobalLibrary)
#include "tst_globallibrary.moc"
