/*
 * Checks where the role password is read from, how r13.ini is parsed and how the password is
 * placed in the SET ROLE statement. The tests of value() and origin() write r13.ini into a fresh
 * temporary folder, set the environment variable and then build a RolePasswordSetting on that
 * folder. Rows therefore share only the process environment, which init and cleanup clear around
 * each of them. The statement tests need neither file nor environment: they compare
 * roleStatement's text and then undo its quoting to get the password back.
 */
#include "session/RolePasswordSetting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using r13::session::RolePasswordSetting;
using r13::session::roleStatement;

// QtTest calls the private slots in turn. A slot whose name ends in _data fills the table for the
// slot it is named after, which then runs once per row.
class tst_RolePassword : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void valueBySource_data();
    void valueBySource();
    void originTellsWhereToCorrect_data();
    void originTellsWhereToCorrect();
    void libraryFolderIsWhereThisCodeWasLinked();
    void statementQuotesEveryPassword_data();
    void statementQuotesEveryPassword();
};

// Runs before each row, so a variable inherited from the shell that started the test can't win
// over the r13.ini a row writes.
void tst_RolePassword::init()
{
    qunsetenv(RolePasswordSetting::environmentVariable);
}

void tst_RolePassword::cleanup()
{
    qunsetenv(RolePasswordSetting::environmentVariable);
}

// Values must be streamed in column order and with the column's type. A bare string literal is
// stored as a QString, so the QByteArray columns need the explicit QByteArray(...).
void tst_RolePassword::valueBySource_data()
{
    QTest::addColumn<bool>("envSet");
    QTest::addColumn<QByteArray>("envValue");
    QTest::addColumn<QByteArray>("ini"); // empty: no r13.ini at all
    QTest::addColumn<QString>("expected");

    const QByteArray plainIni("[database]\nRolePassword=DoIni42\n");
    QTest::newRow("environment wins over the file")
        << true << QByteArray("DoAmbiente") << plainIni << "DoAmbiente";
    QTest::newRow("file when environment unset") << false << QByteArray() << plainIni << "DoIni42";
    QTest::newRow("empty environment falls back to file") << true << QByteArray() << plainIni << "DoIni42";
    // The surrounding quotes are not part of the password: the file holds "a,b;c d" and the value
    // is a,b;c d.
    QTest::newRow("quoted value keeps comma and semicolon")
        << false << QByteArray() << QByteArray("[database]\nRolePassword=\"a,b;c d\"\n") << "a,b;c d";
    // A comma doesn't split the value into a list, as it would in the INI format of QSettings.
    QTest::newRow("unquoted commas kept")
        << false << QByteArray() << QByteArray("[database]\nRolePassword=a,b\n") << "a,b";
    // The bytes C3 A7 and C3 A3 must come out as the two letters ç and ã, so the file is decoded
    // as UTF-8 and not byte by byte.
    QTest::newRow("UTF-8 file") << false << QByteArray()
                                << QByteArray("[database]\nRolePassword=Senha\xC3\xA7\xC3\xA3o\n")
                                << "Senhação";
    // Written as it is: no escapes, no comments after the value.
    QTest::newRow("backslashes kept")
        << false << QByteArray() << QByteArray("[database]\nRolePassword=a\\b\\\\c\\\"d\\n\n")
        << "a\\b\\\\c\\\"d\\n";
    QTest::newRow("unquoted semicolon kept")
        << false << QByteArray() << QByteArray("[database]\nRolePassword=pa;ss #1\n") << "pa;ss #1";
    // Blanks go first, then the quotes: what remains after trimming is " x " with its quotes, and
    // removing those leaves the inner blanks.
    QTest::newRow("blanks around dropped, quotes keep them")
        << false << QByteArray() << QByteArray("[database]\n  RolePassword =  \" x \"\t\n") << " x ";
    // Just the outer pair is removed, so "a"b" gives a"b and nothing ends at the middle quote.
    QTest::newRow("inner quotes kept")
        << false << QByteArray() << QByteArray("[database]\nRolePassword=\"a\"b\"\n") << "a\"b";
    // The first line that fits wins: outra is in another section and comentada is commented out,
    // then rolepassword matches in spite of its case and segunda comes too late. The section name
    // also matches despite its blanks and capital.
    QTest::newRow("Windows lines, BOM, comments, other keys")
        << false << QByteArray()
        << QByteArray("\xEF\xBB\xBF; senha da atribuição\r\n[General]\r\nRolePassword=outra\r\n"
                      "[ Database ]\r\n# RolePassword=comentada\r\nUser=x\r\nrolepassword=C:\\r13\r\n"
                      "RolePassword=segunda\r\n")
        << "C:\\r13";
    // This row and the next two expect the same empty string, so value() doesn't tell an empty key
    // from a missing one or a missing file.
    QTest::newRow("empty value") << false << QByteArray() << QByteArray("[database]\nRolePassword=\n") << "";
    QTest::newRow("key in another section")
        << false << QByteArray() << QByteArray("[General]\nRolePassword=errada\n") << "";
    QTest::newRow("no file, no environment") << false << QByteArray() << QByteArray() << "";
}

void tst_RolePassword::valueBySource()
{
    QFETCH(bool, envSet);
    QFETCH(QByteArray, envValue);
    QFETCH(QByteArray, ini);
    QFETCH(QString, expected);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    // The file object ends with this block, which flushes and closes r13.ini before the setting
    // looks for it.
    if (!ini.isEmpty()) {
        QFile file(temp.filePath(QStringLiteral("r13.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(ini), ini.size());
    }
    // envSet is separate from envValue so that a row can tell a variable that is unset from one
    // set to nothing.
    if (envSet)
        qputenv(RolePasswordSetting::environmentVariable, envValue);

    const RolePasswordSetting setting(temp.path());
    // Holds for rows without a file too: the path is reported whether or not r13.ini exists.
    QCOMPARE(setting.iniFilePath(), QDir(temp.path()).absoluteFilePath(QStringLiteral("r13.ini")));
    QCOMPARE(setting.value(), expected);
}

void tst_RolePassword::originTellsWhereToCorrect_data()
{
    QTest::addColumn<QByteArray>("envValue");
    QTest::addColumn<bool>("iniFile");
    QTest::addColumn<QString>("mentions");

    // The file is present here as well, so the text has to name the source that won.
    QTest::newRow("environment") << QByteArray("Segredo\\1") << true << "R13_ROLE_PASSWORD";
    QTest::newRow("file") << QByteArray() << true << "exatamente como escrita";
    QTest::newRow("nowhere") << QByteArray() << false << "Nenhuma senha da atribuição configurada";
}

// A refused role password comes with where it was read and how, never with its value.
void tst_RolePassword::originTellsWhereToCorrect()
{
    QFETCH(QByteArray, envValue);
    QFETCH(bool, iniFile);
    QFETCH(QString, mentions);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    if (iniFile) {
        QFile file(temp.filePath(QStringLiteral("r13.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[database]\nRolePassword=Segredo\\2\n");
    }
    // Set in all rows, to an empty value in two of them, which counts as not configured.
    qputenv(RolePasswordSetting::environmentVariable, envValue);
    const RolePasswordSetting setting(temp.path());
    const QString origin = setting.origin();
    QVERIFY2(origin.contains(mentions), qPrintable(origin));
    // Both the environment and the file value start with Segredo, so one search catches a leak
    // from either.
    QVERIFY2(!origin.contains(QStringLiteral("Segredo")), qPrintable(origin));
    // Also covers the row with no file: the message still names the path where r13.ini is looked
    // for.
    if (envValue.isEmpty())
        QVERIFY2(origin.contains(QDir::toNativeSeparators(setting.iniFilePath())), qPrintable(origin));
}

void tst_RolePassword::libraryFolderIsWhereThisCodeWasLinked()
{
    // The setting's code is linked statically into this test program.
    QCOMPARE(QFileInfo(RolePasswordSetting::libraryFolder()).canonicalFilePath(),
             QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath());
    QCOMPARE(RolePasswordSetting().iniFilePath(),
             QDir(RolePasswordSetting::libraryFolder()).absoluteFilePath(QStringLiteral("r13.ini")));
}

void tst_RolePassword::statementQuotesEveryPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("statement");

    QTest::newRow("plain") << "Keplo2024"
                           << "SET ROLE KEPLO_USER IDENTIFIED BY \"Keplo2024\"";
    QTest::newRow("empty") << ""
                           << "SET ROLE KEPLO_USER IDENTIFIED BY \"\"";
    // The quote after x is doubled, so the identifier doesn't close there and the rest of the text
    // stays inside it.
    QTest::newRow("closing quote and injection")
        << "x\"; DROP TABLE KEPLO.CLAUSULA_IN; --"
        << "SET ROLE KEPLO_USER IDENTIFIED BY \"x\"\"; DROP TABLE KEPLO.CLAUSULA_IN; --\"";
    // Two quotes become four, and the enclosing pair makes six.
    QTest::newRow("only quotes") << "\"\""
                                 << "SET ROLE KEPLO_USER IDENTIFIED BY \"\"\"\"\"\"";
    QTest::newRow("semicolon and newline") << "a;\nGRANT DBA TO x"
                                           << "SET ROLE KEPLO_USER IDENTIFIED BY \"a;\nGRANT DBA TO x\"";
    QTest::newRow("single quote") << "it's"
                                  << "SET ROLE KEPLO_USER IDENTIFIED BY \"it's\"";
}

void tst_RolePassword::statementQuotesEveryPassword()
{
    QFETCH(QString, password);
    QFETCH(QString, statement);

    const QString built = roleStatement(password);
    QCOMPARE(built, statement);
    // Whatever the password, exactly one quoted identifier closes at the very end.
    const QString prefix = QStringLiteral("SET ROLE KEPLO_USER IDENTIFIED BY \"");
    QVERIFY(built.startsWith(prefix));
    QString inside = built.mid(prefix.size());
    QVERIFY(inside.endsWith(QLatin1Char('"')));
    inside.chop(1);
    // Must come before the next line, because replace changes inside in place. An odd count would
    // mean a quote that isn't doubled and so closes the identifier early.
    QCOMPARE(inside.count(QLatin1Char('"')) % 2, 0);
    QCOMPARE(inside.replace(QStringLiteral("\"\""), QStringLiteral("\"")), password);
}

QTEST_GUILESS_MAIN(tst_RolePassword)
#include "tst_rolepassword.moc"
