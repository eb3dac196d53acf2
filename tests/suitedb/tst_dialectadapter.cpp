#include "suitedb/DialectAdapter.h"
#include "suitedb/EmbeddedSession.h"
#include "support/Exceptions.h"

#include <QtTest>

using r13::suitedb::adaptToSqlite;

// The adapter's table of cases: every Oracle form our statements use, shown beside what the
// embedded database runs.
class tst_DialectAdapter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rewrites_data();
    void rewrites();
    void rejectsUnknownForms_data();
    void rejectsUnknownForms();
    void setRoleNeverEchoesThePassword();
};

void tst_DialectAdapter::rewrites_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("sqlite");

    QTest::newRow("call block with argument") << "BEGIN KEPLO.PKG_KEPLO.SET_EMPRESA(:empresa); END;"
                                              << "SELECT KEPLO_PKG_KEPLO_SET_EMPRESA(:empresa)";
    QTest::newRow("call block without arguments") << "BEGIN KEPLO.SET_NLS_PARAMETERS; END;"
                                                  << "SELECT KEPLO_SET_NLS_PARAMETERS()";
    QTest::newRow("set role, quoted password with doubled quotes")
        << "SET ROLE KEPLO_USER IDENTIFIED BY \"a\"\"b' c\""
        << "SELECT R13_SET_ROLE(X'4b45504c4f5f55534552', X'612262272063')";
    QTest::newRow("set role, plain password") << "set role keplo_user identified by demo"
                                              << "SELECT R13_SET_ROLE(X'4b45504c4f5f55534552', X'64656d6f')";
    QTest::newRow("delete without from") << "DELETE KEPLO.CLAUSULA_IN WHERE CHAVE = :Chave"
                                         << "DELETE FROM KEPLO_CLAUSULA_IN WHERE CHAVE = :Chave";
    QTest::newRow("delete with from") << "delete from keplo.clausula_in"
                                      << "DELETE FROM KEPLO_CLAUSULA_IN";
    QTest::newRow("insert into work table")
        << "INSERT INTO KEPLO.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )"
        << "INSERT INTO KEPLO_CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )";
    QTest::newRow("schema tables in a comma list")
        << "select p.id_tabela_pcp from keplo_pcp.tabela_pcp p, keplo_pcp.ordem_producao op"
        << "SELECT P.ID_TABELA_PCP FROM KEPLO_PCP_TABELA_PCP P, KEPLO_PCP_ORDEM_PRODUCAO OP";
    QTest::newRow("schema table in a join")
        << "SELECT 1 FROM KEPLO_FIS.EMPRESA E JOIN KEPLO_PEC.PARAMETROS PR ON 1=1"
        << "SELECT 1 FROM KEPLO_FIS_EMPRESA E JOIN KEPLO_PEC_PARAMETROS PR ON 1=1";
    QTest::newRow("schema.table.column")
        << "SELECT KEPLO_PEC.PARAMETROS.DATA_EMISSAO_RELATORIO FROM KEPLO_PEC.PARAMETROS"
        << "SELECT KEPLO_PEC_PARAMETROS.DATA_EMISSAO_RELATORIO FROM KEPLO_PEC_PARAMETROS";
    QTest::newRow("package function without parentheses")
        << "SELECT LOGOTIPO FROM KEPLO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = KEPLO.PKG_KEPLO.GET_EMPRESA"
        << "SELECT LOGOTIPO FROM KEPLO_FIS_EMPRESA\n WHERE CODIGO_EMPRESA = KEPLO_PKG_KEPLO_GET_EMPRESA()";
    QTest::newRow("package function, mixed case, inside decode")
        << "select decode(l.codigo_empresa, KEPLO.PKG_KEPLO.Get_Empresa, 1, 2) campo_ordem"
        << "SELECT DECODE(L.CODIGO_EMPRESA, KEPLO_PKG_KEPLO_GET_EMPRESA(), 1, 2) CAMPO_ORDEM";
    QTest::newRow("schema function with arguments")
        << "SELECT 1 FROM T WHERE KEPLO.PERMISSAO_EMPRESA( e.codigo_empresa) = 1"
        << "SELECT 1 FROM T WHERE KEPLO_PERMISSAO_EMPRESA( E.CODIGO_EMPRESA) = 1";
    QTest::newRow("three-part function with arguments")
        << "SELECT KEPLO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(R.ID, 'AB', LE.ID) FROM DUAL"
        << "SELECT KEPLO_PEC_PKG_DESTINO_ABATE_CONCATENA_DESTINO(R.ID, 'AB', LE.ID) FROM DUAL";
    QTest::newRow("sysdate with quoted alias") << "SELECT SYSDATE \"Data\" FROM DUAL"
                                               << "SELECT R13_SYSDATE() \"Data\" FROM DUAL";
    QTest::newRow("bare sysdate keeps its column name") << "select sysdate from dual"
                                                        << "SELECT R13_SYSDATE() AS SYSDATE FROM DUAL";
    QTest::newRow("sysdate in an expression") << "SELECT 1 FROM T WHERE D < SYSDATE - 1"
                                              << "SELECT 1 FROM T WHERE D < R13_SYSDATE() - 1";
    QTest::newRow("user inside trim") << "SELECT TRIM(USER) USUARIO FROM DUAL"
                                      << "SELECT TRIM(R13_USER()) USUARIO FROM DUAL";
    QTest::newRow("user as a qualified column stays") << "SELECT T.USER FROM T"
                                                      << "SELECT T.USER FROM T";
    QTest::newRow("concatenation chain")
        << "SELECT '('||LP.ID_LINHA_PRODUCAO||') '||LP.DESCRICAO X FROM DUAL"
        << "SELECT R13_CONCAT('(', LP.ID_LINHA_PRODUCAO, ') ', LP.DESCRICAO) X FROM DUAL";
    QTest::newRow("concatenation of calls and groups")
        << "SELECT NVL(A, B) || ' - ' || TO_CHAR(D, 'DD/MM/YYYY') || (C) FROM DUAL"
        << "SELECT R13_CONCAT(NVL(A, B), ' - ', TO_CHAR(D, 'DD/MM/YYYY'), (C)) FROM DUAL";
    QTest::newRow("concatenation inside case")
        << "SELECT CASE WHEN A IS NOT NULL THEN A || '-' || B ELSE C END"
        << "SELECT CASE WHEN A IS NOT NULL THEN R13_CONCAT(A, '-', B) ELSE C END";
    QTest::newRow("case as an operand")
        << "SELECT CASE WHEN X=1 THEN 'a'||'b' END || 'c'"
        << "SELECT R13_CONCAT(CASE WHEN X=1 THEN R13_CONCAT('a', 'b') END, 'c')";
    QTest::newRow("regression: a keyword before a parenthesised operand is no call")
        << "SELECT A FROM T WHERE (A)||'x' = 'y' AND (B || C) || 'z' = 'w'"
        << "SELECT A FROM T WHERE R13_CONCAT((A), 'x') = 'y' AND R13_CONCAT((R13_CONCAT(B, C)), 'z') = 'w'";
    QTest::newRow("regression: the concatenation never runs into the word before it")
        << "SELECT 1 FROM T WHERE X=1 AND'a'||'b'='ab'"
        << "SELECT 1 FROM T WHERE X=1 AND R13_CONCAT('a', 'b')='ab'";
    QTest::newRow("regression: the empty literal's NULL never runs into a word beside it")
        << "SELECT ''FROM DUAL WHERE X = 1 OR''IS NULL"
        << "SELECT NULL FROM DUAL WHERE X = 1 OR NULL IS NULL";
    QTest::newRow("regression: a parameter before a concatenation keeps its name")
        << "SELECT :R(1)||'x' FROM DUAL"
        << "SELECT :R R13_CONCAT((1), 'x') FROM DUAL";
    QTest::newRow("empty literal is null") << "SELECT NVL(X, '') FROM DUAL"
                                           << "SELECT NVL(X, NULL) FROM DUAL";
    QTest::newRow("literals, quoted names, comments and parameters untouched")
        << "select /*PRG#8429*/ 'keplo.x sysdate || ''a''' \"Código\", :filtrar_data_abate, :1 from dual -- "
           "user"
        << "SELECT /*PRG#8429*/ 'keplo.x sysdate || ''a''' \"Código\", :filtrar_data_abate, :1 FROM DUAL -- "
           "user";
    QTest::newRow("unquoted alias in capitals") << "select 0 sel, p.descricao from t p"
                                                << "SELECT 0 SEL, P.DESCRICAO FROM T P";
    QTest::newRow("minus") << "SELECT A FROM T MINUS SELECT A FROM U"
                           << "SELECT A FROM T EXCEPT SELECT A FROM U";
    QTest::newRow("to_date and date arithmetic")
        << "select 1 from t where pd.data_movimento between to_date('01/02/2024', 'DD/MM/YYYY') and "
           "to_date('05/02/2024','DD/MM/YYYY') + 0.99999"
        << "SELECT 1 FROM T WHERE PD.DATA_MOVIMENTO BETWEEN TO_DATE('01/02/2024', 'DD/MM/YYYY') AND "
           "TO_DATE('05/02/2024','DD/MM/YYYY') + 0.99999";
    QTest::newRow("cast to date")
        << "SELECT 1 FROM T WHERE PD.DATA_MOVIMENTO BETWEEN CAST(:DATA_INICIAL AS DATE) AND "
           "cast ( :data_final as date ) + 0.99999"
        << "SELECT 1 FROM T WHERE PD.DATA_MOVIMENTO BETWEEN R13_CAST_DATE(:DATA_INICIAL) AND "
           "R13_CAST_DATE( :data_final) + 0.99999";
    QTest::newRow("cast to date of an expression")
        << "SELECT CAST(TO_DATE('01/02/2024', 'DD/MM/YYYY') + 1 AS DATE) D FROM DUAL"
        << "SELECT R13_CAST_DATE(TO_DATE('01/02/2024', 'DD/MM/YYYY') + 1) D FROM DUAL";
    QTest::newRow("cast to another type untouched") << "SELECT CAST(X AS NUMBER) FROM DUAL"
                                                    << "SELECT CAST(X AS NUMBER) FROM DUAL";
    QTest::newRow("analytic window")
        << "SELECT COUNT(R.SEQUENCIA_ABATE) OVER (PARTITION BY DA.SIGLA, DA.DESCRICAO) Q"
        << "SELECT COUNT(R.SEQUENCIA_ABATE) OVER (PARTITION BY DA.SIGLA, DA.DESCRICAO) Q";
    QTest::newRow("scalar subquery checked for one row")
        << "SELECT 1 FROM DA WHERE DA.ID = (SELECT ID FROM T WHERE TIPO = 'P')"
        << "SELECT 1 FROM DA WHERE DA.ID = (SELECT R13_SCALAR(R13_SCALAR_VALUE) FROM (SELECT NULL AS "
           "R13_SCALAR_VALUE WHERE 0 UNION "
           "ALL SELECT * FROM (SELECT ID FROM T WHERE TIPO = 'P')))";
    QTest::newRow("in-list subquery untouched")
        << "SELECT 1 FROM OP WHERE OP.ID IN (SELECT NUMERO FROM KEPLO.CLAUSULA_IN WHERE CHAVE = 1)"
        << "SELECT 1 FROM OP WHERE OP.ID IN (SELECT NUMERO FROM KEPLO_CLAUSULA_IN WHERE CHAVE = 1)";
    QTest::newRow("exists subquery untouched")
        << "SELECT 1 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KEPLO_PCP.QUARTEIO Q)"
        << "SELECT 1 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KEPLO_PCP_QUARTEIO Q)";
    QTest::newRow("derived tables and unions untouched")
        << "SELECT * FROM (SELECT 1 A FROM DUAL UNION ALL SELECT 2 FROM DUAL) X, (SELECT 3 B FROM DUAL) Y "
           "ORDER BY A"
        << "SELECT * FROM (SELECT 1 A FROM DUAL UNION ALL SELECT 2 FROM DUAL) X, (SELECT 3 B FROM DUAL) Y "
           "ORDER BY A";
}

void tst_DialectAdapter::rewrites()
{
    QFETCH(QString, oracle);
    QFETCH(QString, sqlite);
    QString adapted;
    VERIFY_NO_THROW(adapted = adaptToSqlite(oracle));
    QCOMPARE(adapted, sqlite);
}

void tst_DialectAdapter::rejectsUnknownForms_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("named");

    QTest::newRow("outer join") << "SELECT 1 FROM A, B WHERE A.X = B.X(+)"
                                << "(+)";
    QTest::newRow("outer join with blanks") << "SELECT 1 FROM A, B WHERE A.X = B.X ( + )"
                                            << "(+)";
    QTest::newRow("connect by") << "SELECT 1 FROM T CONNECT BY PRIOR A = B"
                                << "CONNECT BY";
    QTest::newRow("rownum") << "SELECT * FROM T WHERE ROWNUM <= 1"
                            << "ROWNUM";
    QTest::newRow("merge") << "MERGE INTO T USING U ON (1=1)"
                           << "MERGE";
    QTest::newRow("database link") << "SELECT * FROM T@REMOTO"
                                   << "database link";
    QTest::newRow("block with two calls") << "BEGIN KEPLO.SET_NLS_PARAMETERS; KEPLO.SET_NLS_PARAMETERS; END;"
                                          << "bloco PL/SQL";
    QTest::newRow("block calling outside the suite") << "BEGIN DBMS_OUTPUT.PUT_LINE('x'); END;"
                                                     << "bloco PL/SQL";
    QTest::newRow("declare block") << "DECLARE X NUMBER; BEGIN NULL; END;"
                                   << "DECLARE";
    QTest::newRow("concatenation beside arithmetic") << "SELECT A || B + 1 FROM DUAL"
                                                     << "||";
    QTest::newRow("ddl") << "CREATE TABLE X (A NUMBER)"
                         << "CREATE";
    QTest::newRow("alternative quoting") << "SELECT q'[x]' FROM DUAL"
                                         << "q'";
    QTest::newRow("unterminated literal") << "SELECT 'abc FROM DUAL"
                                          << "ORA-01756";
    QTest::newRow("unbalanced parenthesis") << "SELECT (1 FROM DUAL"
                                            << "ORA-00907";
}

void tst_DialectAdapter::rejectsUnknownForms()
{
    QFETCH(QString, oracle);
    QFETCH(QString, named);
    QString adapted;
    const auto message =
        r13::test::thrownMessage<r13::suitedb::SuiteDbError>([&] { adapted = adaptToSqlite(oracle); });
    QVERIFY2(message, qPrintable(QStringLiteral("accepted and gave: ") + adapted));
    QVERIFY2(message->contains(named), qPrintable(*message));
}

void tst_DialectAdapter::setRoleNeverEchoesThePassword()
{
    for (const char *statement :
         {"SET ROLE KEPLO_USER IDENTIFIED BY \"segredo", "SET ROLE KEPLO_USER IDENTIFIED segredo",
          "SET ROLE KEPLO_USER IDENTIFIED BY segredo extra"}) {
        const auto message = r13::test::thrownMessage<r13::suitedb::SuiteDbError>(
            [&] { adaptToSqlite(QString::fromUtf8(statement)); });
        QVERIFY2(message, statement);
        QVERIFY2(!message->contains(QLatin1String("segredo")), qPrintable(*message));
    }
}

QTEST_GUILESS_MAIN(tst_DialectAdapter)
#include "tst_dialectadapter.moc"
