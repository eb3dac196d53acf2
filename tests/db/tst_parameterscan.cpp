#include "db/SqlParameters.h"

#include <QTest>

using r13::db::distinctParameterNames;
using r13::db::findParameters;

class tst_ParameterScan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void names_data();
    void names();
    void offsetsCoverColonAndName();
    void distinctNamesIgnoreCase();
};

void tst_ParameterScan::names_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("plain") << "SELECT * FROM T WHERE A = :A AND B = :b" << QStringList{"A", "b"};
    QTest::newRow("numbered") << "SELECT X FROM T WHERE K = :1" << QStringList{"1"};
    QTest::newRow("repeated") << "WHERE (:F = 1 AND D BETWEEN :I AND :F2) OR (:f = 0)"
                              << QStringList{"F", "I", "F2", "f"};
    QTest::newRow("at end of text") << "VALUES ( :CHAVE , :DADOS )" << QStringList{"CHAVE", "DADOS"};
    QTest::newRow("string literal") << "SELECT 'a :X b', ':Y' FROM T WHERE Z = :Z" << QStringList{"Z"};
    QTest::newRow("doubled quote in literal") << "SELECT 'it''s :X' FROM T WHERE Z = :Z" << QStringList{"Z"};
    QTest::newRow("time format literal") << "TO_CHAR(PD.DATA_MOVIMENTO, 'HH24:MI:SS')" << QStringList{};
    QTest::newRow("quoted identifier") << "SELECT \"A:B\" FROM T WHERE Z = :Z" << QStringList{"Z"};
    QTest::newRow("line comment") << "SELECT 1 -- :X\nFROM T WHERE Z = :Z" << QStringList{"Z"};
    QTest::newRow("block comment") << "/* :X */ SELECT 1 /* Clausula :Y */ WHERE Z = :Z" << QStringList{"Z"};
    QTest::newRow("unterminated comment") << "SELECT :A /* :B" << QStringList{"A"};
    QTest::newRow("cast") << "SELECT A::TEXT FROM T WHERE Z = :Z" << QStringList{"Z"};
    QTest::newRow("assignment") << "BEGIN X := :V; END;" << QStringList{"V"};
    QTest::newRow("q-quote with a lone quote inside")
        << "SELECT q'[it's :X]' FROM T WHERE Z = :Z" << QStringList{"Z"};
    QTest::newRow("word ending in q") << "SELECT seq':X' FROM T WHERE Z = :Z" << QStringList{"Z"};
    QTest::newRow("lone colon") << "SELECT ': ' || : FROM T" << QStringList{};
    QTest::newRow("PL/SQL call") << "BEGIN KEPLO.PKG_KEPLO.SET_EMPRESA(:empresa); END;"
                                 << QStringList{"empresa"};
}

void tst_ParameterScan::names()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, expected);
    QStringList got;
    for (const auto &p : findParameters(sql))
        got.append(p.name);
    QCOMPARE(got, expected);
}

void tst_ParameterScan::offsetsCoverColonAndName()
{
    const QString sql = QStringLiteral("A = :ID_LINHA AND B = :1");
    for (const auto &p : findParameters(sql))
        QCOMPARE(sql.mid(p.offset, p.length), QLatin1Char(':') + p.name);
}

void tst_ParameterScan::distinctNamesIgnoreCase()
{
    const auto occurrences = findParameters(
        QStringLiteral(":filtrar_data_abate = 1 OR :FILTRAR_DATA_ABATE = 0 AND :Data_Abate < 2"));
    QCOMPARE(distinctParameterNames(occurrences), (QStringList{"FILTRAR_DATA_ABATE", "DATA_ABATE"}));
}

QTEST_GUILESS_MAIN(tst_ParameterScan)
#include "tst_parameterscan.moc"
