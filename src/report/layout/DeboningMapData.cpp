#include "report/layout/DeboningMapData.h"

#include "report/statements/ReportStatements.h"

namespace r13::report {

namespace {

std::vector<db::SqlStatement> orderList(const RelatorioParametros &p)
{
    // A caller that wrote the work table itself hands no orders: its rows stay.
    if (p.filtrarOP == 0 || p.ordensOP.isEmpty())
        return {};
    const auto int32 = [](qint32 value) { return db::BoundValue{db::BindKind::Int32, value}; };
    std::vector<db::SqlStatement> statements{
        {QStringLiteral("DELETE FROM KEPLO.CLAUSULA_IN WHERE CHAVE = :CHAVE"),
         {{QStringLiteral("CHAVE"), int32(1)}}}};
    for (const qint32 order : p.ordensOP)
        statements.push_back(
            {QStringLiteral("INSERT INTO KEPLO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:CHAVE, :NUMERO)"),
             {{QStringLiteral("CHAVE"), int32(1)}, {QStringLiteral("NUMERO"), int32(order)}}});
    return statements;
}

} // namespace

DeboningMapData::DeboningMapData(db::Connection &connection)
    : Q_Relatorio(connection, reportSql()), cds_Relatorio(Q_Relatorio), ppBDEPipeline1(cds_Relatorio),
      Q_Legenda(connection, legendSql()), cdsLegenda(Q_Legenda), ppBDEPipeline2(cdsLegenda)
{
}

void DeboningMapData::openReport(const RelatorioParametros &parametros)
{
    Q_Relatorio.close();
    Q_Legenda.close();
    cds_Relatorio.close();
    cdsLegenda.close();
    bindReport(Q_Relatorio, parametros);
    cds_Relatorio.open();
}

reporting::RowSource *DeboningMapData::openLegend(const RelatorioParametros &parametros)
{
    cdsLegenda.close();
    bindLegend(Q_Legenda, parametros);
    cdsLegenda.open();
    return &ppBDEPipeline2;
}

void DeboningMapData::bindReport(db::Query &query, const RelatorioParametros &p)
{
    bindLineDatesOrders(query, p);
    query.bindInt32(QStringLiteral("REFERENCIA_RASTREABILIDADE"), p.referencia_rastreabilidade);
    query.bindDouble(QStringLiteral("ID_DESTINO_ABATE"), p.idDestinoAbate);
    query.bindDouble(QStringLiteral("IMPRIME_CARCACA_SEQUESTRO"), p.cbCamarasSequestro ? 1.0 : 0.0);
}

void DeboningMapData::bindLineDatesOrders(db::Query &query, const RelatorioParametros &p)
{
    query.clearBindings();
    query.setPrelude(orderList(p));
    query.bindDouble(QStringLiteral("ID_LINHA_PRODUCAO"), p.idLinhaProducao);
    query.bindInt32(QStringLiteral("FILTRAR_DATA_DESOSSA"), p.filtrarDataDesossa);
    query.bindDateTime(QStringLiteral("DATA_INICIAL"), p.dataDesossaInicial);
    query.bindDateTime(QStringLiteral("DATA_FINAL"), p.dataDesossaFinal);
    query.bindInt32(QStringLiteral("FILTRAR_DATA_ABATE"), p.filtrarDataAbate);
    query.bindDate(QStringLiteral("DATA_ABATE"), p.dataAbate);
    query.bindDate(QStringLiteral("DATA_ABATE_FINAL"), p.dataAbateFinal);
    query.bindInt32(QStringLiteral("FILTRAROP"), p.filtrarOP);
}

void DeboningMapData::bindLegend(db::Query &query, const RelatorioParametros &p)
{
    query.clearBindings();
    query.setPrelude(orderList(p));
    query.bindDouble(QStringLiteral("ID_LINHA_PRODUCAO"), p.idLinhaProducao);
    query.bindDouble(QStringLiteral("REFERENCIA_RASTREABILIDADE"), p.referencia_rastreabilidade);
    query.bindDouble(QStringLiteral("ID_DESTINO_ABATE"), p.idDestinoAbate);
    query.bindDouble(QStringLiteral("IMPRIME_CARCACA_SEQUESTRO"), p.cbCamarasSequestro ? 1.0 : 0.0);
    query.bindDouble(QStringLiteral("FILTRAR_DATA_DESOSSA"), p.filtrarDataDesossa);
    query.bindDateTime(QStringLiteral("DATA_INICIAL"), p.dataDesossaInicial);
    query.bindDateTime(QStringLiteral("DATA_FINAL"), p.dataDesossaFinal);
    query.bindDouble(QStringLiteral("FILTRAR_DATA_ABATE"), p.filtrarDataAbate);
    query.bindDate(QStringLiteral("DATA_ABATE"), p.dataAbate);
    query.bindDate(QStringLiteral("DATA_ABATE_FINAL"), p.dataAbateFinal);
    query.bindDouble(QStringLiteral("FILTRAROP"), p.filtrarOP);
}

bool DeboningMapData::readPrintsIssueDate(db::Connection &connection, double codigoEmpresa)
{
    db::Query query(connection, issueDateSql());
    query.bindDouble(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    query.open();
    if (query.isEmpty())
        return false;
    const db::Field &flag = query.fieldByName(QStringLiteral("DATA_EMISSAO_RELATORIO"));
    return !flag.isNull() && flag.asDouble() == 1.0;
}

void DeboningMapData::readLineHeader(db::Connection &connection, RelatorioParametros &parametros)
{
    db::Query query(connection, lineHeaderSql());
    query.bindDouble(QStringLiteral("ID_LINHA_PRODUCAO"), parametros.idLinhaProducao);
    query.open();
    if (query.isEmpty())
        return;
    parametros.linhaProducaoSemDados = query.fieldByName(QStringLiteral("LINHA_PRODUCAO")).asString();
    parametros.sifSemDados = query.fieldByName(QStringLiteral("SIF")).asString();
}

} // namespace r13::report
