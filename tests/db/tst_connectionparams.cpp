/*
 * Checks the text side of connecting, without opening a database: the list of name=value lines,
 * the options handed to an Oracle driver, and the masking of passwords in messages and statements.
 * The larger checks are tables, where a _data function feeds rows to the test of the same name, so
 * a new case is usually a new row. For the options, each row runs from server, user, password and
 * available drivers to either separate credentials or a single ODBC connection string.
 */
#include "db/ConnectionParams.h"
#include "db/DbError.h"
#include "db/OracleConnectOptions.h"

#include <QTest>

using namespace r13::db;

class tst_ConnectionParams : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookup_data();
    void lookup();
    void setReplacesFirstLineOnly();
    void removeTakesEveryLineOfTheName();
    void redactedLinesHidePassword();
    void oracleOptions_data();
    void oracleOptions();
    void redact_data();
    void redact();
    void errorTextHasStatementButNoRolePassword();
};

void tst_ConnectionParams::lookup_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("present");

    QTest::newRow("exact") << QStringList{"Database=ORCL"} << "Database"
                           << "ORCL" << true;
    QTest::newRow("case-insensitive name") << QStringList{"DEFAULT COMPANY=7"} << "default company"
                                           << "7" << true;
    // The list may hold a name twice. Lookup takes the first match, so a gives 1 although A=2
    // follows.
    QTest::newRow("first line counts") << QStringList{"a=1", "A=2"} << "a"
                                       << "1" << true;
    // The line is split at its first = and nothing is trimmed: the name is X, and the value keeps
    // the second = and both outer blanks.
    QTest::newRow("value keeps spaces and =") << QStringList{"X= a=b "} << "X"
                                              << " a=b " << true;
    // The stored name here ends in a blank, so asking for it without that blank finds nothing.
    QTest::newRow("space before = is part of the name") << QStringList{"SERVER NAME = ORCL"} << "SERVER NAME"
                                                        << "" << false;
    QTest::newRow("line without =") << QStringList{"Database"} << "Database"
                                    << "" << false;
    // value() gives empty text in this row and in the one before; only contains() tells an empty
    // value from an absent one.
    QTest::newRow("empty value present") << QStringList{"Password="} << "Password"
                                         << "" << true;
}

void tst_ConnectionParams::lookup()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, present);
    const ConnectionParams params(lines);
    // QString compares null and empty as equal, so the rows with an empty value do not settle
    // which of the two is returned.
    QCOMPARE(params.value(name), value);
    QCOMPARE(params.contains(name), present);
}

void tst_ConnectionParams::setReplacesFirstLineOnly()
{
    ConnectionParams params(QStringList{"Other=x", "default company=1", "DEFAULT COMPANY=2"});
    // The replaced line keeps its place but takes the spelling passed in: default company=1
    // becomes DEFAULT COMPANY=9. The later line keeps 2 and stays hidden behind the first one in
    // lookups.
    params.setValue(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("9"));
    QCOMPARE(params.lines(), (QStringList{"Other=x", "DEFAULT COMPANY=9", "DEFAULT COMPANY=2"}));
    // A name that is not in the list yet goes in as a new last line.
    params.setValue(QStringLiteral("New"), QStringLiteral("v"));
    QCOMPARE(params.lines().last(), QStringLiteral("New=v"));
}

void tst_ConnectionParams::removeTakesEveryLineOfTheName()
{
    ConnectionParams params(QStringList{"A=1", "DEFAULT COMPANY=1", "B=2", "Default Company=2"});
    // Unlike setValue, this has to take both lines. If only the first went, the hidden 2 would
    // become the current value.
    params.remove(QStringLiteral("DEFAULT COMPANY"));
    QCOMPARE(params.lines(), (QStringList{"A=1", "B=2"}));
    QVERIFY(!params.contains(QStringLiteral("DEFAULT COMPANY")));
}

void tst_ConnectionParams::redactedLinesHidePassword()
{
    const ConnectionParams params(QStringList{"User_Name=scott", "PASSWORD=tiger123"});
    // The mask does not follow the length of the password: eight characters become four asterisks.
    QCOMPARE(params.redactedLines(), (QStringList{"User_Name=scott", "PASSWORD=****"}));
}

void tst_ConnectionParams::oracleOptions_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    // The available drivers are an input, so the rows give the same result whatever is installed
    // on the machine.
    QTest::addColumn<QStringList>("drivers");
    QTest::addColumn<QString>("odbcDriver");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("databaseName");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("driverPassword"); // what goes to QSqlDatabase::setPassword

    const QStringList odbc{QStringLiteral("QODBC")};
    // QOCI wins although QODBC is listed too. It takes server, user and password as separate
    // values, so they pass through unchanged.
    QTest::newRow("QOCI when installed")
        << "PLANTA"
        << "SCOTT"
        << "tiger" << QStringList{"QSQLITE", "QOCI", "QODBC"} << "Oracle in instantclient"
        << "QOCI"
        << "PLANTA"
        << "SCOTT"
        << "tiger";
    // With ODBC everything travels in one connection string placed in databaseName, so the
    // separate user and password stay empty.
    QTest::newRow("QODBC otherwise") << "PLANTA"
                                     << "SCOTT"
                                     << "tiger" << QStringList{"QSQLITE", "QODBC"}
                                     << "Oracle in instantclient"
                                     << "QODBC"
                                     << "DRIVER={Oracle in instantclient};DBQ=PLANTA;UID=SCOTT;PWD=tiger"
                                     << ""
                                     << "";
    // A colon or a slash does not call for braces, so DBQ holds the server as typed. The driver
    // name is in braces in every ODBC row.
    QTest::newRow("easy connect kept") << "srv:1521/orcl"
                                       << "u"
                                       << "p" << odbc << "Ora"
                                       << "QODBC"
                                       << "DRIVER={Ora};DBQ=srv:1521/orcl;UID=u;PWD=p"
                                       << ""
                                       << "";
    // Without braces the semicolon would end DBQ and the rest would be read as a UID attribute of
    // its own. In braces, the whole text is one server name.
    QTest::newRow("attributes in server are quoted") << "X;UID=SYS"
                                                     << "u"
                                                     << "p" << odbc << "Ora"
                                                     << "QODBC"
                                                     << "DRIVER={Ora};DBQ={X;UID=SYS};UID=u;PWD=p"
                                                     << ""
                                                     << "";
    // Inside braces a closing brace is written twice, so a}b becomes {a}}b}. The user has no
    // brace, but its semicolon is enough to get it quoted.
    QTest::newRow("braces doubled") << "a}b"
                                    << "u;PWD=x"
                                    << "p" << odbc << "O}r"
                                    << "QODBC"
                                    << "DRIVER={O}}r};DBQ={a}}b};UID={u;PWD=x};PWD=p"
                                    << ""
                                    << "";
    // The same rule protects the password: both semicolons, even the one at its very end, stay
    // inside the braces and start no new attribute.
    QTest::newRow("password adding attributes") << "P"
                                                << "u"
                                                << "x;UID=other;" << odbc << "Ora"
                                                << "QODBC"
                                                << "DRIVER={Ora};DBQ=P;UID=u;PWD={x;UID=other;}"
                                                << ""
                                                << "";
    // The two closing braces of the password become four, and the enclosing one makes five. The
    // opening brace is not doubled.
    QTest::newRow("password with braces") << "P"
                                          << "u"
                                          << "{weird}}" << odbc << "Ora"
                                          << "QODBC"
                                          << "DRIVER={Ora};DBQ=P;UID=u;PWD={{weird}}}}}"
                                          << ""
                                          << "";
    // Blanks at the ends are enough to call for braces, which mark exactly where the value starts
    // and stops.
    QTest::newRow("password with blanks at its ends") << "P"
                                                      << "u"
                                                      << " a b " << odbc << "Ora"
                                                      << "QODBC"
                                                      << "DRIVER={Ora};DBQ=P;UID=u;PWD={ a b }"
                                                      << ""
                                                      << "";
    // Empty UID and PWD are dropped as whole attributes, while DBQ stays with nothing after its
    // equals sign.
    QTest::newRow("empty user and password left out") << ""
                                                      << ""
                                                      << "" << odbc << "Ora"
                                                      << "QODBC"
                                                      << "DRIVER={Ora};DBQ="
                                                      << ""
                                                      << "";
}

void tst_ConnectionParams::oracleOptions()
{
    QFETCH(QString, server);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QStringList, drivers);
    QFETCH(QString, odbcDriver);
    QFETCH(QString, driver);
    QFETCH(QString, databaseName);
    QFETCH(QString, userName);
    QFETCH(QString, driverPassword);
    const OracleConnectOptions options = oracleConnectOptions(server, user, password, drivers, odbcDriver);
    QCOMPARE(options.driver, driver);
    QCOMPARE(options.databaseName, databaseName);
    QCOMPARE(options.userName, userName);
    QCOMPARE(options.password, driverPassword);
    // Holds for both drivers: the password belongs in options.password or in databaseName, and not
    // in the extra connect options.
    QVERIFY(!options.connectOptions.contains(QStringLiteral("PWD"), Qt::CaseInsensitive));
}

void tst_ConnectionParams::redact_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("role password") << "SET ROLE KEPLO_USER IDENTIFIED BY segredo"
                                   << "SET ROLE KEPLO_USER IDENTIFIED BY ****";
    // Neither lower case nor the run of blanks may prevent the match, and those blanks are kept.
    // The mask covers the quoted text with its inner blank and stops before the semicolon.
    QTest::newRow("quoted, lower case") << "set role r identified   by \"a b\";"
                                        << "set role r identified   by ****;";
    // An unbraced value ends at the semicolon, so the attribute after it survives.
    QTest::newRow("ODBC password") << "falhou: DRIVER={Ora};DBQ=P;UID=u;PWD=tiger99;X=1"
                                   << "falhou: DRIVER={Ora};DBQ=P;UID=u;PWD=****;X=1";
    // The semicolon inside the braces does not end the value, and }} is an escaped brace, so the
    // value runs up to the single } after c. The blanks around = are accepted and kept.
    QTest::newRow("braced ODBC password") << "DBQ=P;pwd = {a;b}}c};UID=u"
                                          << "DBQ=P;pwd = ****;UID=u";
    // Without a closing brace the end of the value is unknown, so masking goes on to the end of
    // the text and does not stop at the semicolon.
    QTest::newRow("unclosed brace runs to the end") << "PWD={a;b"
                                                    << "PWD=****";
    // On a line of this kind the value ends at the line break, so its semicolon and blank are
    // masked with it. The CRLF and the next line remain.
    QTest::newRow("connection text line") << "USER NAME=u\r\nPASSWORD=a;b c\r\nDEFAULT COMPANY=1"
                                          << "USER NAME=u\r\nPASSWORD=****\r\nDEFAULT COMPANY=1";
    // Words of a message stay whatever the password is: masking them would name it.
    QTest::newRow("message words untouched") << "ORA-01017: nome do usuário/senha inválido; logon negado"
                                             << "ORA-01017: nome do usuário/senha inválido; logon negado";
}

void tst_ConnectionParams::redact()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // redact() is given the text and not the password, so it must find a secret by what stands
    // before it, such as IDENTIFIED BY or PWD=.
    QCOMPARE(DbError::redact(text), expected);
}

// The statement goes to the daily log, not to the message a person reads; neither names the
// role password.
void tst_ConnectionParams::errorTextHasStatementButNoRolePassword()
{
    // The statement is passed in with the password still readable, so DbError itself has to do the
    // masking and callers need not.
    const DbError e(QStringLiteral("ORA-01979: senha inválida"), QStringLiteral("ORA-01979"),
                    QStringLiteral("SET ROLE KEPLO_USER IDENTIFIED BY segredo"));
    // fromStdString decodes the bytes as UTF-8, so what() has to be UTF-8 for the accented word to
    // match.
    const QString what = QString::fromStdString(e.what());
    QVERIFY(what.contains(QStringLiteral("ORA-01979: senha inválida")));
    QVERIFY(!what.contains(QStringLiteral("SET ROLE KEPLO_USER")));
    QVERIFY(!what.contains(QStringLiteral("segredo")));
    // Finding the role name first shows that the statement was kept; an empty one would also pass
    // the password check below.
    QVERIFY(e.statement().contains(QStringLiteral("SET ROLE KEPLO_USER")));
    QVERIFY(!e.statement().contains(QStringLiteral("segredo")));
}

QTEST_GUILESS_MAIN(tst_ConnectionParams)
#include "tst_connectionparams.moc"
