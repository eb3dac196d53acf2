#include "search/SearchStatement.h"

#include <QtTest>

using namespace r13::search;

class tst_SearchStatement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void predicate_data();
    void predicate();
    void wordLongerThanALiteralRefused_data();
    void wordLongerThanALiteralRefused();
    void caseRuleKeepsAccents_data();
    void caseRuleKeepsAccents();
    void quotesInColumnNamesAreDoubled();
    void familyLookupStatement();
    void searchReplacesOnlyTheWhereClause();
    void titleClickKeepsTheWhereLine();
    void orderFieldIsQuoted();
    void activeCondition_data();
    void activeCondition();
};

void tst_SearchStatement::predicate_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");
    QTest::newRow("contendo") << "Contendo"
                              << "boi"
                              << "LIKE '%boi%' ";
    QTest::newRow("contendo empty") << "Contendo"
                                    << ""
                                    << "LIKE '%%' ";
    QTest::newRow("iniciado") << "Iniciado"
                              << "12"
                              << "LIKE '12%' ";
    QTest::newRow("finalizado") << "Finalizado"
                                << "12"
                                << "LIKE '%12' ";
    QTest::newRow("equals") << "="
                            << "10"
                            << "= '10' ";
    QTest::newRow("less or equal") << "<="
                                   << "10"
                                   << "<= '10' ";
    QTest::newRow("different") << "<>"
                               << "x"
                               << "<> 'x' ";
    QTest::newRow("quote stays literal") << "="
                                         << "O'Brien"
                                         << "= 'O''Brien' ";
    QTest::newRow("injection attempt") << "Contendo"
                                       << "x' OR 1=1 --"
                                       << "LIKE '%x'' OR 1=1 --%' ";
    QTest::newRow("blanks and controls trimmed") << "="
                                                 << " \t\x01 abc \r\n"
                                                 << "= 'abc' ";
    QTest::newRow("inner blanks kept") << "="
                                       << "a  b"
                                       << "= 'a  b' ";
    QTest::newRow("like wildcards keep their meaning") << "Iniciado"
                                                       << "1_%"
                                                       << "LIKE '1_%%' ";
    // '' is NULL to the database: "= ''" would find nothing.
    for (const char *op : {"=", "<", "<=", ">", ">=", "<>"})
        QTest::addRow("empty word with %s", op) << op << " \t"
                                                << "IS NOT NULL ";
    QTest::newRow("quotes count once in the limit")
        << "=" << QString(3999, QLatin1Char('\'')) << "= '" + QString(7998, QLatin1Char('\'')) + "' ";
    QTest::newRow("longest literal") << "=" << QString(2000, QChar(0xe7))
                                     << "= '" + QString(2000, QChar(0xe7)) + "' ";
}

void tst_SearchStatement::predicate()
{
    QFETCH(QString, op);
    QFETCH(QString, word);
    QFETCH(QString, expected);
    QCOMPARE(predicado(op, word), expected);
}

void tst_SearchStatement::wordLongerThanALiteralRefused_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("word");
    QTest::newRow("4001 letters") << "=" << QString(4001, QLatin1Char('a'));
    QTest::newRow("2001 two-byte letters") << "<>" << QString(2001, QChar(0xe7));
    QTest::newRow("wildcards count") << "Contendo" << QString(3999, QLatin1Char('a'));
}

// A pasted text longer than a literal fails on the server (ORA-01704) with a message the user
// cannot act on.
void tst_SearchStatement::wordLongerThanALiteralRefused()
{
    QFETCH(QString, op);
    QFETCH(QString, word);
    try {
        predicado(op, word);
        QFAIL("accepted");
    } catch (const SearchWordError &error) {
        QVERIFY2(
            QString::fromUtf8(error.what()).startsWith(QStringLiteral("O texto da pesquisa é longo demais")),
            error.what());
    }
}

void tst_SearchStatement::caseRuleKeepsAccents_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");
    QTest::newRow("upper leaves lower-case accents") << int(CaseOption::Upper) << "ção"
                                                     << "çãO";
    QTest::newRow("upper keeps capitals") << int(CaseOption::Upper) << "ÇÃO"
                                          << "ÇÃO";
    QTest::newRow("lower leaves capital accents") << int(CaseOption::Lower) << "AÇÃO"
                                                  << "aÇÃo";
    QTest::newRow("exact keeps everything") << int(CaseOption::Exact) << "Ação"
                                            << "Ação";
}

void tst_SearchStatement::caseRuleKeepsAccents()
{
    QFETCH(int, option);
    QFETCH(QString, word);
    QFETCH(QString, expected);
    QCOMPARE(searchValue(CaseOption(option), word), expected);
}

void tst_SearchStatement::quotesInColumnNamesAreDoubled()
{
    QCOMPARE(columnExpression(CaseOption::Upper, QStringLiteral("Descrição")),
             QStringLiteral("Upper(\"Descrição\")"));
    QCOMPARE(columnExpression(CaseOption::Exact, QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    QCOMPARE(whereLine(CaseOption::Lower, QStringLiteral("NOME"), QStringLiteral("Iniciado"),
                       QStringLiteral("AB")),
             QStringLiteral("WHERE Lower(\"NOME\") LIKE 'ab%' "));
}

void tst_SearchStatement::familyLookupStatement()
{
    QStringList lines = reportBaseStatement(QStringLiteral("select 1"));
    replaceWhereClause(lines, whereLine(CaseOption::Upper, QStringLiteral("Descrição"),
                                        QStringLiteral("Contendo"), QString()));
    lines << QStringLiteral(" AND ATIVO = 1 ");
    const QStringList expected{QStringLiteral("SELECT T.*  FROM ("),
                               QStringLiteral("select 1"),
                               QStringLiteral(") T "),
                               kWhereMarker,
                               QStringLiteral("WHERE Upper(\"Descrição\") LIKE '%%' "),
                               kOrderByMarker,
                               QStringLiteral(" AND ATIVO = 1 ")};
    QCOMPARE(lines, expected);
}

void tst_SearchStatement::searchReplacesOnlyTheWhereClause()
{
    QStringList lines = selectionStatement(QStringLiteral("select 1"), QStringLiteral("COD"));
    replaceWhereClause(lines, QStringLiteral("WHERE a"));
    replaceWhereClause(lines, QStringLiteral("WHERE b"));
    const QStringList expected{QStringLiteral("SELECT * FROM ("),
                               QStringLiteral("select 1"),
                               QStringLiteral(")"),
                               kWhereMarker,
                               QStringLiteral("WHERE b"),
                               kOrderByMarker,
                               QStringLiteral("ORDER BY \"COD\"")};
    QCOMPARE(lines, expected);
}

void tst_SearchStatement::titleClickKeepsTheWhereLine()
{
    QStringList lines = selectionStatement(QStringLiteral("select 1"), QString());
    replaceWhereClause(lines, QStringLiteral("WHERE a"));
    replaceOrderClause(lines, QStringLiteral("Descrição"));
    replaceOrderClause(lines, QStringLiteral("Código"));
    replaceWhereClause(lines, QStringLiteral("WHERE b"));
    QCOMPARE(lines.mid(3), (QStringList{kWhereMarker, QStringLiteral("WHERE b"), kOrderByMarker,
                                        QStringLiteral("ORDER BY \"Código\"")}));
}

void tst_SearchStatement::orderFieldIsQuoted()
{
    QCOMPARE(selectionStatement(QStringLiteral("s"), QStringLiteral("  x\" desc --  ")).constLast(),
             QStringLiteral("ORDER BY \"x\"\" desc --\""));
    QCOMPARE(selectionStatement(QStringLiteral("s"), QStringLiteral("   ")).size(), 5);
}

void tst_SearchStatement::activeCondition_data()
{
    QTest::addColumn<bool>("ativos");
    QTest::addColumn<bool>("inativos");
    QTest::addColumn<QString>("expected");
    QTest::newRow("active only") << true << false << " AND ATIVO = 1 ";
    QTest::newRow("inactive only") << false << true << " AND ATIVO = 0 ";
    QTest::newRow("both: no condition") << true << true << "";
}

void tst_SearchStatement::activeCondition()
{
    QFETCH(bool, ativos);
    QFETCH(bool, inativos);
    QFETCH(QString, expected);
    QCOMPARE(r13::search::activeCondition(QStringLiteral("ATIVO"), ativos, inativos), expected);
}

QTEST_APPLESS_MAIN(tst_SearchStatement)
#include "tst_searchstatement.moc"
