#include "report/statements/ReportStatements.h"

#include "formats/DateTexts.h"

namespace r13::report {

namespace {

// Conditions every branch of the report and legend statements shares, written with the
// branch's own aliases.
struct BranchFilter {
    QString lineId;        // column compared with :ID_LINHA_PRODUCAO
    QString slaughterDate; // R.DATA_ABATE or LE.DATA_ABATE
    QString kind;          // expression of the quarter's kind
    bool sequestration = true;
    const CountDateFilters *dates = nullptr; // as the report writes them when null
};

// A date condition as the report writes it (the flag chooses at run time), or, for a flag known
// to be 1, the range alone, which lets a database reach the range through an index.
QString dateCondition(const QString &flag, const QString &range, bool knownOn)
{
    if (knownOn)
        return QStringLiteral("   AND %1 = 1 AND %2\n").arg(flag, range);
    return QStringLiteral("   AND (((%1 = 1) AND (%2)) OR (%1 = 0))\n").arg(flag, range);
}

const QString kOrdersCondition = QStringLiteral("   AND (((:FILTRAROP = 1) AND (OP.ID_TABELA_PCP IN (SELECT "
                                                "NUMERO FROM KEPLO.CLAUSULA_IN WHERE CHAVE = 1)))"
                                                " OR (:FILTRAROP = 0))\n");

// Bound date-times reach the server as DATE, the columns' type: compared as TIMESTAMP, the
// server would convert the column instead and could not use its date indexes.
QString deboningCondition(const CountDateFilters *dates)
{
    return dateCondition(
        QStringLiteral(":filtrar_data_desossa"),
        QStringLiteral("PD.DATA_MOVIMENTO BETWEEN CAST(:DATA_INICIAL AS DATE) AND CAST(:DATA_FINAL AS DATE)"),
        dates && dates->deboning);
}

QString slaughterCondition(const QString &column, const CountDateFilters *dates)
{
    return dateCondition(
        QStringLiteral(":filtrar_data_abate"),
        column + QStringLiteral(
                     " BETWEEN CAST(:DATA_ABATE AS DATE) AND CAST(:DATA_ABATE_FINAL AS DATE) + 0.99999"),
        dates && dates->slaughter);
}

QString sharedConditions(const BranchFilter &f)
{
    QString sql =
        QStringLiteral(
            "   AND %1 = :ID_LINHA_PRODUCAO\n"
            "   AND DA.ID_DESTINO_ABATE = DECODE(:ID_DESTINO_ABATE, 0, DA.ID_DESTINO_ABATE, "
            ":ID_DESTINO_ABATE)\n"
            "%2"
            "%4"
            "   AND %3 = DECODE(:REFERENCIA_RASTREABILIDADE, 0, %3, :REFERENCIA_RASTREABILIDADE)\n")
            .arg(f.lineId, deboningCondition(f.dates) + slaughterCondition(f.slaughterDate, f.dates), f.kind,
                 kOrdersCondition);
    if (f.sequestration)
        sql +=
            QStringLiteral("   AND ((:IMPRIME_CARCACA_SEQUESTRO = 1) OR (:IMPRIME_CARCACA_SEQUESTRO = 0 AND "
                           "NVL(CA.TIPO_CAMARA, 'X') <> 'S'))\n");
    return sql;
}

// Side-dependent choice between a side-1 and a side-2 value, for companies that classify by side.
QString bySide(const QString &side, const QString &sideA, const QString &sideB, const QString &otherwise)
{
    return QStringLiteral(
               "DECODE(NVL(PR.UTILIZA_DESCLASSIFICACAO_BANDA, 0), 1, DECODE(%1, 1, %2, 2, %3), %4)")
        .arg(side, sideA, sideB, otherwise);
}

QString sideCode(const QString &side, const QString &parameters = QStringLiteral("PR"))
{
    return QStringLiteral(
               "DECODE(NVL(%2.UTILIZA_DESCLASSIFICACAO_BANDA, 0), 1, DECODE(%1, 1, 'A', 2, 'B'), 'AB')")
        .arg(side, parameters);
}

QString sifText(const QString &line)
{
    return QStringLiteral(
               "'Serviço de Inspeção Federal - ' || CASE WHEN %1.SIF IS NOT NULL AND %1.LOCAL_PRODUCAO IS "
               "NOT NULL THEN %1.SIF || ' - ' || %1.LOCAL_PRODUCAO ELSE EMP.SIF || ' - ' || "
               "NVL(%1.LOCAL_PRODUCAO, (EMP.CIDADE || '-' || EMP.UF)) END")
        .arg(line);
}

QString lineText(const QString &line)
{
    return QStringLiteral("'(' || %1.ID_LINHA_PRODUCAO || ') ' || %1.DESCRICAO").arg(line);
}

const QString kQuarterName = QStringLiteral(
    "DECODE(F.REFERENCIA_RASTREABILIDADE, 1, 'TRASEIRO', 2, 'PONTA DE AGULHA', 3, 'DIANTEIRO')");
const QString kReceivedKind = QStringLiteral("DECODE(PRD.TIPO_PECA, 4, 1, PRD.TIPO_PECA)");

// The quarter record of a deboning weighing, and the condition that there is none.
const QString kQuarterOfWeighing = QStringLiteral(
    "  JOIN KEPLO_PCP.QUARTEIO Q ON Q.ID_REGISTRO_ABATE = PD.ID_REGISTRO_ABATE AND Q.ID_LOTE_ENTRADA = "
    "PD.ID_LOTE_ENTRADA\n");
const QString kWithoutQuarterRecord =
    QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM KEPLO_PCP.QUARTEIO QX WHERE QX.ID_REGISTRO_ABATE = "
                   "PD.ID_REGISTRO_ABATE AND QX.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA)\n");

// FROM and WHERE of a carcass branch; `extraJoins` go in before the conditions.
QString carcassFrom(bool quartered, const QString &extraJoins = QString(),
                    const CountDateFilters *dates = nullptr)
{
    const QString side = quartered ? QStringLiteral("Q.BANDA") : QStringLiteral("PD.BANDA");
    const QString addressFallback =
        quartered ? QStringLiteral("NVL(R.ID_ENDERECO_ALMOXARIFADO, Q.ID_ENDERECO_ALMOXARIFADO)")
                  : QStringLiteral("NVL(R.ID_ENDERECO_ALMOXARIFADO, PD.ID_ENDERECO_ALMOXARIFADO)");
    QString sql =
        QStringLiteral("  FROM KEPLO_PEC.PESAGEM_DESOSSA PD\n"
                       "  JOIN KEPLO_PEC.REGISTRO_ABATE R ON R.ID_REGISTRO_ABATE = PD.ID_REGISTRO_ABATE\n");
    if (quartered)
        sql += kQuarterOfWeighing;
    sql +=
        QStringLiteral(
            "  JOIN KEPLO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA\n"
            "  JOIN KEPLO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO\n"
            "  JOIN KEPLO_PCP.TABELA_PCP PCP ON PCP.ID_TABELA_PCP = OP.ID_TABELA_PCP\n"
            "  JOIN KEPLO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = PCP.ID_LINHA_PRODUCAO\n"
            "  JOIN KEPLO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = LP.CODIGO_EMPRESA AND EMP.CODIGO_EMPRESA = "
            "R.CODIGO_EMPRESA\n"
            "  JOIN KEPLO_PCP.FAMILIA F ON F.ID_FAMILIA = PCP.ID_FAMILIA\n"
            "  JOIN KEPLO_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE\n"
            "  JOIN KEPLO_PEC.CARCACA_PESAGEM C ON C.ID_CARCACA_PESAGEM = R.ID_CARCACA_PESAGEM\n"
            "  LEFT JOIN KEPLO_PEC.PARAMETROS PR ON PR.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA\n"
            "  LEFT JOIN KEPLO_PEC.DIA DIA ON DIA.ID_DIA = R.ID_DIA\n"
            "  JOIN KEPLO_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = NVL(%1, %2)\n"
            "  LEFT JOIN KEPLO_MAT.CAMARA CA ON CA.ID_CAMARA = EA.ID_CAMARA\n"
            "  JOIN KEPLO_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = NVL(LE.PROCEDENCIA, NVL(%3, "
            "L.ID_DESTINO_ABATE))\n")
            .arg(bySide(side, QStringLiteral("R.ID_ENDERECO_ALMOXARIFADO"),
                        QStringLiteral("R.ID_ENDERECO_ALMOXARIFADO_B"),
                        QStringLiteral("R.ID_ENDERECO_ALMOXARIFADO")),
                 addressFallback,
                 bySide(side, QStringLiteral("R.PROCEDENCIA_FINAL"), QStringLiteral("R.PROCEDENCIA_FINAL_B"),
                        QStringLiteral("R.PROCEDENCIA_FINAL")));
    sql += extraJoins;
    sql += QStringLiteral(" WHERE 1 = 1\n");
    if (!quartered)
        sql += kWithoutQuarterRecord;
    sql += sharedConditions({QStringLiteral("LP.ID_LINHA_PRODUCAO"), QStringLiteral("R.DATA_ABATE"),
                             QStringLiteral("NVL(F.REFERENCIA_RASTREABILIDADE, 0)"), true, dates});
    return sql;
}

// The carcass branches (quartered, or weighed at deboning without a quarter record).
QString carcassBranch(bool quartered)
{
    const QString side = quartered ? QStringLiteral("Q.BANDA") : QStringLiteral("PD.BANDA");
    QString sql = QStringLiteral("SELECT OP.DATA DATA_ENTRADA,\n"
                                 "       %1 DESCRICAO,\n"
                                 "       PCP.ID_TABELA_PCP OP,\n"
                                 "       PCP.ID_TABELA_PCP || ' ' || PCP.DESCRICAO || ' - Abate: ' || "
                                 "TO_CHAR(R.DATA_ABATE, 'DD/MM/YYYY') OP_DESCRICAO,\n"
                                 "       %2 LINHA_PRODUCAO_OP,\n"
                                 "       %3 SIF,\n")
                      .arg(kQuarterName, lineText(QStringLiteral("LP")), sifText(QStringLiteral("LP")));
    sql +=
        QStringLiteral("       F.REFERENCIA_RASTREABILIDADE REFERENCIA_RASTREABILIDADE,\n"
                       "       R.DATA_ABATE DATA_ABATE,\n"
                       "       R.SEQUENCIA_ABATE SEQUENCIA_ABATE,\n"
                       "       DECODE(%1, 1, 'A', 2, 'B') BANDA,\n"
                       "       R.ID_ENDERECO_ALMOXARIFADO ID_ENDERECO_ALMOXARIFADO,\n"
                       "       CA.NUMERO_CAMARA CAMARA,\n"
                       "       CA.NUMERO_CAMARA || ' - ' || CA.DESCRICAO DESCRICAO_CAMARA,\n"
                       "       L.SEQUENCIA LOTE,\n"
                       "       NVL(DIA.NUMERO_DIA, R.NUMERO_BRINCO) NUMERO_DIA,\n"
                       "       PD.PESO PESO,\n"
                       "       DA.CLASSIFICACAO_RASTREABILIDADE CLASSIFICACAO_RASTREABILIDADE,\n"
                       "       DA.SIGLA || CASE WHEN R.CLASSIFICACAO_CHILE_A IS NOT NULL OR "
                       "R.CLASSIFICACAO_CHILE_B IS NOT "
                       "NULL THEN '-' || DECODE(%1, 1, R.CLASSIFICACAO_CHILE_A, 2, R.CLASSIFICACAO_CHILE_B) "
                       "END DESTINO,\n"
                       "       LP.ID_LINHA_PRODUCAO ID_LINHA_PRODUCAO,\n"
                       "       %2 LINHA_PRODUCAO,\n"
                       "       KEPLO_PEC.PKG_ORDEM_COMPRA_GADO.TOTAL_ABATIDO_RASTREADO(:ID_LINHA_PRODUCAO, "
                       "R.DATA_ABATE) "
                       "TOTAL_ABATIDO,\n"
                       "       TRIM(USER) USUARIO,\n"
                       "       NULL ID_LOTE_ENTRADA,\n"
                       "       EMP.SIF CODIGO_SIF,\n"
                       "       SUBSTR(KEPLO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(R.ID_REGISTRO_ABATE, %3, "
                       "LE.ID_LOTE_ENTRADA), 1, 100) STATUS,\n"
                       "       TO_CHAR(PD.DATA_MOVIMENTO, 'HH24:MI:SS') HORARIO_DESOSSA,\n"
                       "       PD.DATA_MOVIMENTO DATA_MOVIMENTO,\n"
                       "       R.CLASSIFICACAO_CHILE_A CLASSIFICACAO_CHILE_A,\n"
                       "       R.CLASSIFICACAO_CHILE_B CLASSIFICACAO_CHILE_B\n")
            .arg(side, lineText(QStringLiteral("LP")), sideCode(side));
    sql += carcassFrom(quartered);
    return sql;
}

// Lots whose quarters are weighed piece by piece: no carcass, the internal-market piece destination.
QString pieceLotBranch(const CountDateFilters *dates = nullptr)
{
    QString sql = QStringLiteral("SELECT DISTINCT OP.DATA DATA_ENTRADA,\n"
                                 "       %1 DESCRICAO,\n"
                                 "       PCP.ID_TABELA_PCP OP,\n"
                                 "       PCP.ID_TABELA_PCP || ' ' || PCP.DESCRICAO || ' - Abate: ' || "
                                 "TO_CHAR(LE.DATA_ABATE, 'DD/MM/YYYY') OP_DESCRICAO,\n"
                                 "       %2 LINHA_PRODUCAO_OP,\n"
                                 "       %3 SIF,\n")
                      .arg(kQuarterName, lineText(QStringLiteral("LP2")), sifText(QStringLiteral("LP2")));
    sql += QStringLiteral(
               "       F.REFERENCIA_RASTREABILIDADE REFERENCIA_RASTREABILIDADE,\n"
               "       LE.DATA_ABATE DATA_ABATE,\n"
               "       NULL SEQUENCIA_ABATE,\n"
               "       DECODE(Q.BANDA, 1, 'A', 2, 'B') BANDA,\n"
               "       LE.ID_ENDERECO_ALMOXARIFADO ID_ENDERECO_ALMOXARIFADO,\n"
               "       CA.NUMERO_CAMARA CAMARA,\n"
               "       CA.NUMERO_CAMARA || ' - ' || CA.DESCRICAO DESCRICAO_CAMARA,\n"
               "       NULL LOTE,\n"
               "       NULL NUMERO_DIA,\n"
               "       PD.PESO PESO,\n"
               "       DA.CLASSIFICACAO_RASTREABILIDADE CLASSIFICACAO_RASTREABILIDADE,\n"
               "       DA.SIGLA DESTINO,\n"
               "       LP2.ID_LINHA_PRODUCAO ID_LINHA_PRODUCAO,\n"
               "       %1 LINHA_PRODUCAO,\n"
               "       KEPLO_PEC.PKG_ORDEM_COMPRA_GADO.TOTAL_ABATIDO_RASTREADO(:ID_LINHA_PRODUCAO, "
               "LE.DATA_ABATE) TOTAL_ABATIDO,\n"
               "       TRIM(USER) USUARIO,\n"
               "       LE.ID_LOTE_ENTRADA ID_LOTE_ENTRADA,\n"
               "       EMP.SIF CODIGO_SIF,\n"
               "       SUBSTR(KEPLO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(Q.ID_REGISTRO_ABATE, %2, "
               "LE.ID_LOTE_ENTRADA), 1, 100) STATUS,\n"
               "       TO_CHAR(PD.DATA_MOVIMENTO, 'HH24:MI:SS') HORARIO_DESOSSA,\n"
               "       PD.DATA_MOVIMENTO DATA_MOVIMENTO,\n"
               "       NULL CLASSIFICACAO_CHILE_A,\n"
               "       NULL CLASSIFICACAO_CHILE_B\n"
               "  FROM KEPLO_PEC.PESAGEM_DESOSSA PD\n"
               "  JOIN KEPLO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA\n"
               "  JOIN KEPLO_PCP.QUARTEIO Q ON Q.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA\n"
               "  JOIN KEPLO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO\n"
               "  JOIN KEPLO_PCP.TABELA_PCP PCP ON PCP.ID_TABELA_PCP = OP.ID_TABELA_PCP\n"
               "  JOIN KEPLO_PCP.LINHA_PRODUCAO LP2 ON LP2.ID_LINHA_PRODUCAO = PCP.ID_LINHA_PRODUCAO\n"
               "  JOIN KEPLO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = LP2.CODIGO_EMPRESA\n"
               "  JOIN KEPLO_PCP.FAMILIA F ON F.ID_FAMILIA = PCP.ID_FAMILIA\n"
               "  LEFT JOIN KEPLO_PEC.PARAMETROS PR ON PR.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA\n"
               "  LEFT JOIN KEPLO_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = "
               "LE.ID_ENDERECO_ALMOXARIFADO\n"
               "  LEFT JOIN KEPLO_MAT.CAMARA CA ON CA.ID_CAMARA = EA.ID_CAMARA\n"
               "  JOIN KEPLO_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = (SELECT DI.ID_DESTINO_ABATE "
               "FROM KEPLO_PEC.DESTINO_ABATE DI WHERE DI.TIPO_DESTINO = 'P' AND DI.MERCADO_INTERNO = 1)\n"
               " WHERE Q.FORMA_PESAGEM = 'P'\n"
               "   AND LE.ID_ITEM_RECEPCAO_PRODUTO IS NULL\n")
               .arg(lineText(QStringLiteral("LP2")), sideCode(QStringLiteral("Q.BANDA")));
    sql += sharedConditions({QStringLiteral("LP2.ID_LINHA_PRODUCAO"), QStringLiteral("LE.DATA_ABATE"),
                             QStringLiteral("NVL(F.REFERENCIA_RASTREABILIDADE, 0)"), true, dates});
    return sql;
}

// Joins of the product-reception branches; the parameters table is joined only when asked.
QString receptionJoins(bool withParameters)
{
    QString sql = QStringLiteral(
        "  FROM KEPLO_VEN.ITEM_RECEPCAO_PRODUTO IR\n"
        "  LEFT JOIN KEPLO_PCP.RECEPCAO_ITEM_RASTREADO RIR ON RIR.ID_RECEPCAO_ITEM_RASTREADO = "
        "IR.ID_RECEPCAO_ITEM_RASTREADO\n"
        "  JOIN KEPLO_VEN.RECEPCAO_PRODUTO RP ON RP.ID_RECEPCAO_PRODUTO = IR.ID_RECEPCAO_PRODUTO\n"
        "  JOIN KEPLO_VEN.ENTIDADE E ON E.ID_ENTIDADE = RP.ID_ENTIDADE\n"
        "  JOIN KEPLO_PCP.LOTE_ENTRADA LE ON LE.ID_ITEM_RECEPCAO_PRODUTO = IR.ID_ITEM_RECEPCAO_PRODUTO\n"
        "  JOIN KEPLO_PCP.QUARTEIO Q ON Q.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA\n"
        "  JOIN KEPLO_PEC.PESAGEM_DESOSSA PD ON PD.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA\n"
        "  JOIN KEPLO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO\n"
        "  JOIN KEPLO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP\n"
        "  JOIN KEPLO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO\n"
        "  JOIN KEPLO_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = RP.ID_DESTINO_ABATE\n"
        "  JOIN KEPLO_VEN.PRODUTO PRD ON PRD.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO\n"
        "  JOIN KEPLO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = LP.CODIGO_EMPRESA\n");
    if (withParameters)
        sql +=
            QStringLiteral("  LEFT JOIN KEPLO_PEC.PARAMETROS PR ON PR.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA\n");
    sql += QStringLiteral("  LEFT JOIN KEPLO_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = "
                          "LE.ID_ENDERECO_ALMOXARIFADO\n"
                          "  LEFT JOIN KEPLO_MAT.CAMARA CA ON CA.ID_CAMARA = EA.ID_CAMARA\n"
                          " WHERE 1 = 1\n");
    return sql;
}

QString receptionFrom(const CountDateFilters *dates = nullptr)
{
    return receptionJoins(true) +
           sharedConditions({QStringLiteral("LP.ID_LINHA_PRODUCAO"), QStringLiteral("LE.DATA_ABATE"),
                             QStringLiteral("NVL(%1, 1)").arg(kReceivedKind), true, dates});
}

QString receptionBranch()
{
    QString sql =
        QStringLiteral("SELECT OP.DATA DATA_ENTRADA,\n"
                       "       DECODE(PRD.TIPO_PECA, 1, 'TRASEIRO', 4, 'TRASEIRO', 2, 'PA', 3, 'DIANTEIRO', "
                       "PRD.CODIGO_PRODUTO || '-' || PRD.DESCRICAO) DESCRICAO,\n"
                       "       T.ID_TABELA_PCP OP,\n"
                       "       T.ID_TABELA_PCP || ' ' || T.DESCRICAO || ' - Abate: ' || "
                       "TO_CHAR(LE.DATA_ABATE, 'DD/MM/YYYY') OP_DESCRICAO,\n"
                       "       %1 LINHA_PRODUCAO_OP,\n"
                       "       %2 SIF,\n")
            .arg(lineText(QStringLiteral("LP")), sifText(QStringLiteral("LP")));
    sql +=
        QStringLiteral("       %1 REFERENCIA_RASTREABILIDADE,\n"
                       "       LE.DATA_ABATE DATA_ABATE,\n"
                       "       RIR.SEQUENCIA_ABATE SEQUENCIA_ABATE,\n"
                       "       DECODE(Q.BANDA, 1, 'A', 2, 'B') BANDA,\n"
                       "       LE.ID_ENDERECO_ALMOXARIFADO ID_ENDERECO_ALMOXARIFADO,\n"
                       "       CA.NUMERO_CAMARA CAMARA,\n"
                       "       CA.NUMERO_CAMARA || ' - ' || CA.DESCRICAO DESCRICAO_CAMARA,\n"
                       "       NULL LOTE,\n"
                       "       RIR.DIA NUMERO_DIA,\n"
                       "       PD.PESO PESO,\n"
                       "       DA.CLASSIFICACAO_RASTREABILIDADE CLASSIFICACAO_RASTREABILIDADE,\n"
                       "       DA.SIGLA DESTINO,\n"
                       "       LP.ID_LINHA_PRODUCAO ID_LINHA_PRODUCAO,\n"
                       "       %2 LINHA_PRODUCAO,\n"
                       "       KEPLO_PEC.PKG_ORDEM_COMPRA_GADO.TOTAL_ABATIDO_RASTREADO(:ID_LINHA_PRODUCAO, "
                       "LE.DATA_ABATE) TOTAL_ABATIDO,\n"
                       "       TRIM(USER) USUARIO,\n"
                       "       LE.ID_LOTE_ENTRADA ID_LOTE_ENTRADA,\n"
                       "       RIR.SIF CODIGO_SIF,\n"
                       "       SUBSTR(KEPLO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(Q.ID_REGISTRO_ABATE, %3, "
                       "LE.ID_LOTE_ENTRADA), 1, 100) STATUS,\n"
                       "       TO_CHAR(PD.DATA_MOVIMENTO, 'HH24:MI:SS') HORARIO_DESOSSA,\n"
                       "       PD.DATA_MOVIMENTO DATA_MOVIMENTO,\n"
                       "       NULL CLASSIFICACAO_CHILE_A,\n"
                       "       NULL CLASSIFICACAO_CHILE_B\n")
            .arg(kReceivedKind, lineText(QStringLiteral("LP")), sideCode(QStringLiteral("Q.BANDA")));
    sql += receptionFrom();
    return sql;
}

// Analytic totals per qualification and per qualification and kind, over one branch's rows.
QString legendColumns(const QString &countClassification, const QString &countKind, const QString &kind)
{
    const QString byClassification =
        QStringLiteral("PARTITION BY DA.CLASSIFICACAO_RASTREABILIDADE, DA.DESCRICAO");
    const QString byKind = byClassification + QStringLiteral(", ") + kind;
    return QStringLiteral("SELECT COUNT(%1) OVER (%3) QUANTIDADE_CLASSIFICACAO,\n"
                          "       SUM(PD.PESO) OVER (%3) PESO_CLASSIFICACAO,\n"
                          "       COUNT(%2) OVER (%4) QUANTIDADE_REFERENCIA,\n"
                          "       SUM(PD.PESO) OVER (%4) PESO_REFERENCIA,\n"
                          "       DA.CLASSIFICACAO_RASTREABILIDADE CLASSIFICACAO_RASTREABILIDADE,\n"
                          "       DA.SIGLA || ' - ' || DA.DESCRICAO DESCRICAO_DESTINO,\n"
                          "       %5 REFERENCIA_RASTREABILIDADE\n")
        .arg(countClassification, countKind, byClassification, byKind, kind);
}

// The storage address the legend gives a carcass's quarter (its own fallback, not the report's).
QString legendAddress(bool quartered)
{
    const QString side = quartered ? QStringLiteral("Q.BANDA") : QStringLiteral("PD.BANDA");
    return quartered ? QStringLiteral("NVL(%1, R.ID_ENDERECO_ALMOXARIFADO)")
                           .arg(bySide(
                               side, QStringLiteral("R.ID_ENDERECO_ALMOXARIFADO"),
                               QStringLiteral("R.ID_ENDERECO_ALMOXARIFADO_B"),
                               QStringLiteral("NVL(R.ID_ENDERECO_ALMOXARIFADO, Q.ID_ENDERECO_ALMOXARIFADO)")))
                     : QStringLiteral("NVL(%1, NVL(R.ID_ENDERECO_ALMOXARIFADO, PD.ID_ENDERECO_ALMOXARIFADO))")
                           .arg(bySide(side, QStringLiteral("R.ID_ENDERECO_ALMOXARIFADO"),
                                       QStringLiteral("R.ID_ENDERECO_ALMOXARIFADO_B"),
                                       QStringLiteral("R.ID_ENDERECO_ALMOXARIFADO")));
}

// Why a report row of a carcass branch is missing from the legend's carcass totals, first reason
// first (0: it is there). The codes are LegendGapReason's.
QString legendGapCarcassBranch(bool quartered)
{
    QString sql = QStringLiteral(
        "SELECT CASE WHEN F.REFERENCIA_RASTREABILIDADE IS NULL THEN 1\n"
        "            WHEN PRL.CODIGO_EMPRESA IS NULL THEN 2\n"
        "            WHEN EAL.ID_ENDERECO_ALMOXARIFADO IS NULL THEN 3\n"
        "            WHEN DAL.ID_DESTINO_ABATE IS NULL OR DAL.ID_DESTINO_ABATE <> DECODE(:ID_DESTINO_ABATE, "
        "0, "
        "DAL.ID_DESTINO_ABATE, :ID_DESTINO_ABATE) THEN 4\n"
        "            WHEN :IMPRIME_CARCACA_SEQUESTRO = 0 AND NVL(CAL.TIPO_CAMARA, 'X') = 'S' THEN 5\n"
        "            WHEN R.SEQUENCIA_ABATE IS NULL THEN 7\n"
        "            ELSE 0 END MOTIVO,\n"
        "       PD.PESO PESO\n");
    sql += carcassFrom(
        quartered,
        QStringLiteral(
            "  LEFT JOIN KEPLO_PEC.PARAMETROS PRL ON PRL.CODIGO_EMPRESA = R.CODIGO_EMPRESA\n"
            "  LEFT JOIN KEPLO_MAT.ENDERECO_ALMOXARIFADO EAL ON EAL.ID_ENDERECO_ALMOXARIFADO = %1\n"
            "  LEFT JOIN KEPLO_MAT.CAMARA CAL ON CAL.ID_CAMARA = EAL.ID_CAMARA\n"
            "  LEFT JOIN KEPLO_PEC.DESTINO_ABATE DAL ON DAL.ID_DESTINO_ABATE = NVL(LE.PROCEDENCIA, "
            "NVL(R.PROCEDENCIA_FINAL, L.ID_DESTINO_ABATE))\n")
            .arg(legendAddress(quartered)));
    return sql;
}

QString legendCarcassBranch(bool quartered)
{
    QString sql = legendColumns(QStringLiteral("R.SEQUENCIA_ABATE"), QStringLiteral("R.SEQUENCIA_ABATE"),
                                QStringLiteral("F.REFERENCIA_RASTREABILIDADE"));
    sql +=
        QStringLiteral("  FROM KEPLO_PEC.PESAGEM_DESOSSA PD\n"
                       "  JOIN KEPLO_PEC.REGISTRO_ABATE R ON R.ID_REGISTRO_ABATE = PD.ID_REGISTRO_ABATE\n");
    if (quartered)
        sql += kQuarterOfWeighing;
    const QString address = legendAddress(quartered);
    sql +=
        QStringLiteral(
            "  JOIN KEPLO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA\n"
            "  JOIN KEPLO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO\n"
            "  JOIN KEPLO_PCP.TABELA_PCP PCP ON PCP.ID_TABELA_PCP = OP.ID_TABELA_PCP\n"
            "  JOIN KEPLO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = PCP.ID_LINHA_PRODUCAO\n"
            "  JOIN KEPLO_PCP.LINHA_PRODUCAO LP2 ON LP2.ID_LINHA_PRODUCAO = PCP.ID_LINHA_PRODUCAO\n"
            "  JOIN KEPLO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = LP.CODIGO_EMPRESA AND EMP.CODIGO_EMPRESA = "
            "R.CODIGO_EMPRESA\n"
            "  JOIN KEPLO_PEC.PARAMETROS PR ON PR.CODIGO_EMPRESA = R.CODIGO_EMPRESA\n"
            "  JOIN KEPLO_PCP.FAMILIA F ON F.ID_FAMILIA = PCP.ID_FAMILIA\n"
            "  JOIN KEPLO_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE\n"
            "  JOIN KEPLO_PEC.CARCACA_PESAGEM C ON C.ID_CARCACA_PESAGEM = R.ID_CARCACA_PESAGEM\n"
            "  LEFT JOIN KEPLO_PEC.DIA DIA ON DIA.ID_DIA = R.ID_DIA\n"
            "  JOIN KEPLO_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = %1\n"
            "  LEFT JOIN KEPLO_MAT.CAMARA CA ON CA.ID_CAMARA = EA.ID_CAMARA\n"
            "  JOIN KEPLO_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = NVL(LE.PROCEDENCIA, "
            "NVL(R.PROCEDENCIA_FINAL, L.ID_DESTINO_ABATE))\n"
            " WHERE 1 = 1\n")
            .arg(address);
    if (!quartered)
        sql += kWithoutQuarterRecord;
    sql += sharedConditions({QStringLiteral("LP.ID_LINHA_PRODUCAO"), QStringLiteral("R.DATA_ABATE"),
                             QStringLiteral("F.REFERENCIA_RASTREABILIDADE"), true});
    return sql;
}

// Exactly one of the two reception branches contributes, by the sequestration option.
QString legendReceptionBranch(bool includeSequestration)
{
    QString sql = legendColumns(QStringLiteral("LE.ID_LOTE_ENTRADA"),
                                QStringLiteral("NVL(RIR.SEQUENCIA_ABATE, 1)"), kReceivedKind);
    sql += receptionJoins(false);
    sql += sharedConditions({QStringLiteral("LP.ID_LINHA_PRODUCAO"), QStringLiteral("LE.DATA_ABATE"),
                             QStringLiteral("NVL(%1, 1)").arg(kReceivedKind), false});
    sql += includeSequestration ? QStringLiteral("   AND :IMPRIME_CARCACA_SEQUESTRO = 1\n")
                                : QStringLiteral("   AND NVL(CA.TIPO_CAMARA, 'X') <> 'S'\n"
                                                 "   AND :IMPRIME_CARCACA_SEQUESTRO = 0\n");
    return sql;
}

QString unionAll(const QStringList &branches)
{
    return branches.join(QStringLiteral("UNION ALL\n"));
}

QStringList toLines(const QString &sql)
{
    QStringList lines = sql.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

QStringList productionLineSql()
{
    return toLines(QStringLiteral(
        "select /*PRG#8429*/ *\n"
        "  from (select l.id_linha_producao, l.codigo_empresa, l.descricao,\n"
        "               decode(l.codigo_empresa, KEPLO.PKG_KEPLO.Get_Empresa, 1, 2) campo_ordem\n"
        "          from keplo_pcp.linha_producao l\n"
        "          join keplo_fis.empresa e on l.codigo_empresa = e.codigo_empresa\n"
        "         where l.Ativa = 1\n"
        "           and l.tipo_processo in ('M', 'D')\n"
        "           and KEPLO.PERMISSAO_EMPRESA(e.codigo_empresa) = 1)\n"
        " order by campo_ordem, descricao\n"));
}

QStringList familySql()
{
    return toLines(QStringLiteral("select *\n"
                                  "  from (select codigo_familia \"Código\", descricao \"Descrição\", ativo\n"
                                  "          from keplo_pcp.familia\n"
                                  "         where referencia_rastreabilidade in (1, 2, 3)\n"
                                  "        union\n"
                                  "        select 0 \"Código\", '<Todas>' \"Descrição\", 0 ativo from dual)\n"
                                  " order by 1\n"));
}

QString qualificationLookupSql()
{
    return QStringLiteral(
        "SELECT ID_DESTINO_ABATE \"Código\", SIGLA || ' - ' || DESCRICAO \"Descrição\", ATIVO\n"
        "  FROM KEPLO_PEC.DESTINO_ABATE\n"
        "UNION\n"
        "SELECT 0 \"Código\", '< Todos >' \"Descrição\", 0 ATIVO FROM DUAL");
}

QString productionOrderLookupSql(const QDate &from, const QDate &to)
{
    return QStringLiteral(
               "select 0 sel, p.id_tabela_pcp \"Ordem Produção\", p.descricao \"Descrição\",\n"
               "       p.data_abertura \"Data Abertura\"\n"
               "  from keplo_pcp.tabela_pcp p, keplo_pcp.linha_producao lp\n"
               " where lp.id_linha_producao = p.id_linha_producao\n"
               "   and lp.tipo_processo = 'D'\n"
               "   and p.id_tabela_pcp in (select op.id_tabela_pcp\n"
               "                             from keplo_pcp.ordem_producao op\n"
               "                            where op.id_ordem_producao in (select pd.id_ordem_producao\n"
               "                                  from keplo_pec.pesagem_desossa pd\n"
               "                                 where pd.data_movimento between to_date('%1', "
               "'DD/MM/YYYY') and to_date('%2','DD/MM/YYYY') + 0.99999))\n"
               " order by p.id_tabela_pcp")
        .arg(formats::formatFixedDate(from), formats::formatFixedDate(to));
}

QStringList reportSql()
{
    QString sql = QStringLiteral("SELECT * FROM (\n");
    sql += carcassBranch(true);
    sql += QStringLiteral("UNION ALL\n");
    sql += carcassBranch(false);
    sql += QStringLiteral("UNION ALL\n");
    sql += pieceLotBranch();
    sql += QStringLiteral("UNION ALL\n");
    sql += receptionBranch();
    // Slaughter registrations carry the time of day; ordering by it would scatter an order's
    // quarters, whose header and totals go by the slaughter day.
    sql += QStringLiteral(
        ")\n"
        "ORDER BY DATA_ENTRADA NULLS LAST, TRUNC(DATA_ABATE) NULLS LAST, DESCRICAO NULLS LAST,\n"
        "         OP NULLS LAST, CODIGO_SIF NULLS LAST, DATA_MOVIMENTO NULLS LAST,\n"
        "         SEQUENCIA_ABATE NULLS LAST, BANDA NULLS LAST\n");
    return toLines(sql);
}

QStringList legendSql()
{
    QString inner = legendCarcassBranch(true);
    inner += QStringLiteral("UNION ALL\n");
    inner += legendCarcassBranch(false);
    inner += QStringLiteral("UNION ALL\n");
    inner += legendReceptionBranch(true);
    inner += QStringLiteral("UNION ALL\n");
    inner += legendReceptionBranch(false);

    QString sql = QStringLiteral(
        "SELECT SUM(QUANTIDADE_TRASEIRO) QUANTIDADE_TRASEIRO, SUM(QUANTIDADE_DIANTEIRO) "
        "QUANTIDADE_DIANTEIRO,\n"
        "       SUM(QUANTIDADE_PA) QUANTIDADE_PA, SUM(PESO_TRASEIRO) PESO_TRASEIRO,\n"
        "       SUM(PESO_DIANTEIRO) PESO_DIANTEIRO, SUM(PESO_PA) PESO_PA,\n"
        "       PESO_CLASSIFICACAO, QUANTIDADE_CLASSIFICACAO, CLASSIFICACAO_RASTREABILIDADE, "
        "DESCRICAO_DESTINO\n"
        "  FROM (SELECT DECODE(REFERENCIA_RASTREABILIDADE, 1, QUANTIDADE_REFERENCIA, 0) "
        "QUANTIDADE_TRASEIRO,\n"
        "               DECODE(REFERENCIA_RASTREABILIDADE, 3, QUANTIDADE_REFERENCIA, 0) "
        "QUANTIDADE_DIANTEIRO,\n"
        "               DECODE(REFERENCIA_RASTREABILIDADE, 2, QUANTIDADE_REFERENCIA, 0) QUANTIDADE_PA,\n"
        "               DECODE(REFERENCIA_RASTREABILIDADE, 1, PESO_REFERENCIA, 0) PESO_TRASEIRO,\n"
        "               DECODE(REFERENCIA_RASTREABILIDADE, 3, PESO_REFERENCIA, 0) PESO_DIANTEIRO,\n"
        "               DECODE(REFERENCIA_RASTREABILIDADE, 2, PESO_REFERENCIA, 0) PESO_PA,\n"
        "               PESO_CLASSIFICACAO, QUANTIDADE_CLASSIFICACAO, QUANTIDADE_REFERENCIA, "
        "PESO_REFERENCIA,\n"
        "               CLASSIFICACAO_RASTREABILIDADE, DESCRICAO_DESTINO, REFERENCIA_RASTREABILIDADE\n"
        "          FROM (\n");
    sql += inner;
    sql += QStringLiteral(
        "               )\n"
        "         GROUP BY QUANTIDADE_CLASSIFICACAO, PESO_CLASSIFICACAO, QUANTIDADE_REFERENCIA, "
        "PESO_REFERENCIA,\n"
        "                  CLASSIFICACAO_RASTREABILIDADE, DESCRICAO_DESTINO, REFERENCIA_RASTREABILIDADE)\n"
        " GROUP BY DESCRICAO_DESTINO, CLASSIFICACAO_RASTREABILIDADE, PESO_CLASSIFICACAO, "
        "QUANTIDADE_CLASSIFICACAO\n"
        " ORDER BY DESCRICAO_DESTINO\n");
    return toLines(sql);
}

QStringList reportCountSql(const CountDateFilters &dates, bool withLots)
{
    QStringList branches{QStringLiteral("SELECT COUNT(*) N\n") + carcassFrom(true, QString(), &dates),
                         QStringLiteral("SELECT COUNT(*) N\n") + carcassFrom(false, QString(), &dates)};
    // The piece-lot branch keeps its DISTINCT, so it is counted over its own rows.
    if (withLots)
        branches << QStringLiteral("SELECT COUNT(*) N FROM (\n%1) PL\n").arg(pieceLotBranch(&dates))
                 << QStringLiteral("SELECT COUNT(*) N\n") + receptionFrom(&dates);
    return toLines(QStringLiteral("SELECT SUM(N) N FROM (\n%1) CONTAGEM\n").arg(unionAll(branches)));
}

QStringList reportMaximumCountSql(const CountDateFilters &dates)
{
    // Every other join of the report reaches one row by its key or none, so leaving it out can
    // only add rows. Carcasses: a weighing once per quarter record of its carcass and lot, or once
    // without one. Lots: every pair of a lot's weighings and its piece-weighed or received
    // quarter records, counted per lot so that no database multiplies them row by row.
    const QString lineOfWeighing =
        QStringLiteral("  JOIN KEPLO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO\n"
                       "  JOIN KEPLO_PCP.TABELA_PCP PCP ON PCP.ID_TABELA_PCP = OP.ID_TABELA_PCP\n");
    QString carcasses =
        QStringLiteral("SELECT COUNT(*) N, 0 LOTES\n"
                       "  FROM KEPLO_PCP.LINHA_PRODUCAO LP\n"
                       "  JOIN KEPLO_PEC.REGISTRO_ABATE R ON R.CODIGO_EMPRESA = LP.CODIGO_EMPRESA\n"
                       "  JOIN KEPLO_PEC.PESAGEM_DESOSSA PD ON PD.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE\n");
    carcasses += lineOfWeighing;
    carcasses +=
        QStringLiteral("  LEFT JOIN KEPLO_PCP.QUARTEIO Q ON Q.ID_REGISTRO_ABATE = PD.ID_REGISTRO_ABATE AND "
                       "Q.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA\n"
                       " WHERE LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO\n"
                       "   AND PCP.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO\n");
    carcasses += deboningCondition(&dates) + slaughterCondition(QStringLiteral("R.DATA_ABATE"), &dates) +
                 kOrdersCondition;
    QString lots = QStringLiteral("SELECT SUM(PARES) N, SUM(PARES) LOTES\n"
                                  "  FROM (SELECT CASE WHEN QUARTOS = 0 THEN 0 ELSE QUARTOS * (\n"
                                  "         SELECT COUNT(*)\n"
                                  "           FROM KEPLO_PEC.PESAGEM_DESOSSA PD\n");
    lots += lineOfWeighing;
    lots += QStringLiteral("          WHERE PD.ID_LOTE_ENTRADA = QL.ID_LOTE_ENTRADA\n"
                           "            AND PCP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO\n");
    lots += deboningCondition(&dates) + kOrdersCondition;
    lots += QStringLiteral(
        "         ) END PARES\n"
        "          FROM (SELECT LE.ID_LOTE_ENTRADA,\n"
        "                       (SELECT COUNT(*) FROM KEPLO_PCP.QUARTEIO Q WHERE Q.ID_LOTE_ENTRADA = "
        "LE.ID_LOTE_ENTRADA\n"
        "                           AND (Q.FORMA_PESAGEM = 'P' OR LE.ID_ITEM_RECEPCAO_PRODUTO IS NOT NULL)) "
        "QUARTOS\n"
        "                  FROM KEPLO_PCP.LOTE_ENTRADA LE\n"
        "                 WHERE 1 = 1\n");
    lots += slaughterCondition(QStringLiteral("LE.DATA_ABATE"), &dates);
    lots += QStringLiteral(") QL) PL\n");
    return toLines(QStringLiteral("SELECT SUM(N) N, SUM(LOTES) LOTES FROM (\n%1) MAXIMO\n")
                       .arg(unionAll({carcasses, lots})));
}

QStringList legendDifferenceSql()
{
    // Lots weighed piece by piece have no legend branch at all.
    return toLines(
        QStringLiteral(
            "SELECT MOTIVO, COUNT(*) PECAS, SUM(PESO) PESO FROM (\n%1) WHERE MOTIVO > 0 GROUP BY MOTIVO "
            "ORDER BY MOTIVO\n")
            .arg(unionAll({legendGapCarcassBranch(true), legendGapCarcassBranch(false),
                           QStringLiteral("SELECT 6 MOTIVO, PESO FROM (\n%1) PL\n").arg(pieceLotBranch())})));
}

QStringList issueDateSql()
{
    return {QStringLiteral("select data_emissao_relatorio"), QStringLiteral("  from keplo_pec.parametros"),
            QStringLiteral("  where codigo_empresa = :codigo_empresa")};
}

QStringList lineHeaderSql()
{
    return toLines(QStringLiteral("SELECT %1 LINHA_PRODUCAO,\n"
                                  "       %2 SIF\n"
                                  "  FROM KEPLO_PCP.LINHA_PRODUCAO LP\n"
                                  "  JOIN KEPLO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = LP.CODIGO_EMPRESA\n"
                                  " WHERE LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO\n")
                       .arg(lineText(QStringLiteral("LP")), sifText(QStringLiteral("LP"))));
}

} // namespace r13::report
