#include "SuiteFixture.h"

#include <QtTest>

using namespace r13::suitedb;
using namespace r13::suitedb::test;

// Oracle's semantics as the report's statements see them, run through adapter and session.
class tst_OracleSemantics : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void values_data();
    void values();
    void errors_data();
    void errors();
    void unquotedColumnNamesComeBackInCapitals();
    void datesIgnoreTheLocalTimeZone_data();
    void datesIgnoreTheLocalTimeZone();

private:
    QTemporaryDir m_dir;
    Connection m_connection;
};

void tst_OracleSemantics::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_connection = connectWithRole(createFixture(m_dir));
}

void tst_OracleSemantics::values_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QVariant>("expected");
    const QVariant null;

    QTest::newRow("null in || counts as empty") << "SELECT NULL || 'a' || NULL V FROM DUAL" << QVariant("a");
    QTest::newRow("|| of nulls only is null") << "SELECT NULL || NULL V FROM DUAL" << null;
    QTest::newRow("empty text is null")
        << "SELECT CASE WHEN '' IS NULL THEN 'nulo' END V FROM DUAL" << QVariant("nulo");
    QTest::newRow("empty concatenation is null")
        << "SELECT NVL('' || '', 'vazio') V FROM DUAL" << QVariant("vazio");
    QTest::newRow("|| of a whole number")
        << "SELECT '(' || 12 || ') ' || 'LINHA' V FROM DUAL" << QVariant("(12) LINHA");
    QTest::newRow("decode matches null with null")
        << "SELECT DECODE(NULL, NULL, 'igual', 'diferente') V FROM DUAL" << QVariant("igual");
    QTest::newRow("decode matches 1 with 1.0")
        << "SELECT DECODE(1, 1.0, 'um', 'outro') V FROM DUAL" << QVariant("um");
    QTest::newRow("decode without default")
        << "SELECT DECODE(4, 1, 'TRASEIRO', 2, 'PA', 3, 'DIANTEIRO') V FROM DUAL" << null;
    QTest::newRow("nvl") << "SELECT NVL(NULL, 7) V FROM DUAL" << QVariant(7);
    QTest::newRow("date plus one day")
        << "SELECT TO_CHAR(TO_DATE('28/02/2024','DD/MM/YYYY') + 1, 'DD/MM/YYYY') V FROM DUAL"
        << QVariant("29/02/2024");
    QTest::newRow("end of day by 0.99999") << "SELECT TO_CHAR(TO_DATE('10/03/2024','DD/MM/YYYY') + 0.99999, "
                                              "'DD/MM/YYYY HH24:MI:SS') V FROM DUAL"
                                           << QVariant("10/03/2024 23:59:59");
    QTest::newRow("day numbers from 30/12/1899")
        << "SELECT TO_DATE('31/12/1899', 'DD/MM/YYYY') V FROM DUAL" << QVariant(1.0);
    QTest::newRow("time of day") << "SELECT TO_CHAR(TO_DATE('01/01/2024 06:30:15','DD/MM/YYYY HH24:MI:SS'), "
                                    "'HH24:MI:SS') V FROM DUAL"
                                 << QVariant("06:30:15");
    // An Oracle DATE keeps the time of day to the second: CAST drops a date-time's milliseconds
    // only, so a bound date-time still meets the row of its second.
    QTest::newRow("cast to date keeps the time of day")
        << "SELECT TO_CHAR(CAST(TO_DATE('10/03/2024 06:05:04','DD/MM/YYYY HH24:MI:SS') AS DATE), "
           "'DD/MM/YYYY HH24:MI:SS') V FROM DUAL"
        << QVariant("10/03/2024 06:05:04");
    QTest::newRow("cast to date drops milliseconds")
        << "SELECT CASE WHEN CAST(TO_DATE('10/03/2024 06:05:04','DD/MM/YYYY HH24:MI:SS') + 0.4 / 86400 AS "
           "DATE) "
           "= TO_DATE('10/03/2024 06:05:04','DD/MM/YYYY HH24:MI:SS') THEN 1 ELSE 0 END V FROM DUAL"
        << QVariant(1);
    QTest::newRow("cast to date in a range")
        << "SELECT COUNT(*) V FROM (SELECT TO_DATE('10/03/2024 06:05:04','DD/MM/YYYY HH24:MI:SS') D FROM "
           "DUAL) "
           "WHERE D BETWEEN CAST(D + 0.2 / 86400 AS DATE) AND CAST(D + 0.3 / 86400 AS DATE) + 0.99999"
        << QVariant(1);
    QTest::newRow("cast of null to date") << "SELECT CAST(NULL AS DATE) V FROM DUAL" << null;
    QTest::newRow("scalar subquery without rows is null")
        << "SELECT (SELECT DUMMY FROM DUAL WHERE 1 = 0) V FROM DUAL" << null;
    QTest::newRow("scalar subquery with one row")
        << "SELECT (SELECT DUMMY FROM DUAL) V FROM DUAL" << QVariant("X");
    QTest::newRow("like is case-sensitive")
        << "SELECT CASE WHEN 'abc' LIKE 'A%' THEN 1 ELSE 0 END V FROM DUAL" << QVariant(0);
    QTest::newRow("like matches") << "SELECT CASE WHEN 'ACÉM' LIKE '%CÉ_' THEN 1 ELSE 0 END V FROM DUAL"
                                  << QVariant(1);
    QTest::newRow("upper folds accents") << "SELECT UPPER('acém') V FROM DUAL" << QVariant("ACÉM");
    QTest::newRow("substr of a short text")
        << "SELECT SUBSTR('UE, CHL', 1, 100) V FROM DUAL" << QVariant("UE, CHL");
    QTest::newRow("trim of blanks is null") << "SELECT TRIM('   ') V FROM DUAL" << null;
    QTest::newRow("analytic sum over partition")
        << "SELECT MAX(V) V FROM (SELECT SUM(N) OVER (PARTITION BY G) V FROM "
           "(SELECT 1 G, 2 N FROM DUAL UNION ALL SELECT 1 G, 3 N FROM DUAL UNION ALL SELECT 2 G, 9 N FROM "
           "DUAL)) "
           "WHERE V < 9"
        << QVariant(5);
    QTest::newRow("analytic count over partition")
        << "SELECT MAX(C) V FROM (SELECT COUNT(N) OVER (PARTITION BY G) C FROM "
           "(SELECT 1 G, 2 N FROM DUAL UNION ALL SELECT 1 G, NULL N FROM DUAL UNION ALL SELECT 1 G, 3 N FROM "
           "DUAL))"
        << QVariant(2);
    QTest::newRow("user") << "SELECT TRIM(USER) V FROM DUAL" << QVariant("TESTE");
}

void tst_OracleSemantics::values()
{
    QFETCH(QString, oracle);
    QFETCH(QVariant, expected);
    const Result result = run(m_connection.db.get(), oracle);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QVariant actual = result.value();
    if (expected.isNull())
        QVERIFY2(actual.isNull(), qPrintable(actual.toString()));
    else if (expected.userType() == QMetaType::Double || expected.userType() == QMetaType::Int)
        QCOMPARE(actual.toDouble(), expected.toDouble());
    else
        QCOMPARE(actual.toString(), expected.toString());
}

void tst_OracleSemantics::errors_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("code");
    QTest::newRow("scalar subquery with two rows")
        << "SELECT (SELECT DUMMY FROM DUAL UNION ALL SELECT DUMMY FROM DUAL) V FROM DUAL"
        << "ORA-01427";
    QTest::newRow("scalar subquery with two rows in where")
        << "SELECT 1 FROM DUAL WHERE 'X' = (SELECT 'X' FROM DUAL UNION ALL SELECT 'Y' FROM DUAL)"
        << "ORA-01427";
    QTest::newRow("to_date with a month out of range")
        << "SELECT TO_DATE('10/13/2024', 'DD/MM/YYYY') FROM DUAL"
        << "ORA-01843";
    QTest::newRow("to_date with text") << "SELECT TO_DATE('ab/03/2024', 'DD/MM/YYYY') FROM DUAL"
                                       << "ORA-01858";
    QTest::newRow("to_date with 31 February") << "SELECT TO_DATE('31/02/2024', 'DD/MM/YYYY') FROM DUAL"
                                              << "ORA-01847";
    // SQLite would otherwise read an unknown quoted name as a text value.
    QTest::newRow("unknown quoted column") << "SELECT 1 FROM DUAL WHERE \"NAO_EXISTE\" LIKE '%%'"
                                           << "NAO_EXISTE";
    QTest::newRow("to_char with an unknown format") << "SELECT TO_CHAR(1, 'FM999') FROM DUAL"
                                                    << "ORA-01821";
    QTest::newRow("regression: to_char of a day number beyond the year 9999 does not overflow")
        << "SELECT TO_CHAR(1e300, 'DD/MM/YYYY') FROM DUAL"
        << "ORA-01841";
    QTest::newRow("regression: to_char of a day number before the year 1 does not overflow")
        << "SELECT TO_CHAR(-1e19, 'DD/MM/YYYY') FROM DUAL"
        << "ORA-01841";
}

void tst_OracleSemantics::errors()
{
    QFETCH(QString, oracle);
    QFETCH(QString, code);
    const Result result = run(m_connection.db.get(), oracle);
    QVERIFY2(!result.ok(), "the statement succeeded");
    QVERIFY2(result.error.contains(code), qPrintable(result.error));
}

void tst_OracleSemantics::unquotedColumnNamesComeBackInCapitals()
{
    const Result result =
        run(m_connection.db.get(),
            QStringLiteral("select 0 sel, dummy, dummy as codigo, sysdate, 1 \"Data\" from dual"));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.columns, QStringList({"SEL", "DUMMY", "CODIGO", "SYSDATE", "Data"}));
}

// A day number is the server's wall clock: a time that the local zone skips (Brazil's summer
// time began at midnight) must neither move nor fail.
void tst_OracleSemantics::datesIgnoreTheLocalTimeZone_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("midnight skipped in São Paulo") << "04/11/2018 00:30:15";
    QTest::newRow("hour repeated in São Paulo") << "17/02/2018 23:30:00";
    QTest::newRow("ordinary day") << "10/03/2024 06:05:04";
}

void tst_OracleSemantics::datesIgnoreTheLocalTimeZone()
{
    QFETCH(QString, text);
    const QByteArray previous = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    const Result result =
        run(m_connection.db.get(), QStringLiteral("SELECT TO_CHAR(TO_DATE('%1', 'DD/MM/YYYY HH24:MI:SS'), "
                                                  "'DD/MM/YYYY HH24:MI:SS') V FROM DUAL")
                                       .arg(text));
    if (previous.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", previous);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.value().toString(), text);
}

QTEST_GUILESS_MAIN(tst_OracleSemantics)
#include "tst_oraclesemantics.moc"
