#pragma once

#include "db/ClientDataSet.h"
#include "db/Query.h"
#include "report/layout/DataSetRowSource.h"
#include "report/layout/RelatorioParametros.h"

namespace r13::db {
class Connection;
}

namespace r13::report {

// The deboning map's two data chains on one connection: the report rows (Q_Relatorio ->
// cds_Relatorio -> ppBDEPipeline1) and the legend rows (Q_Legenda -> cdsLegenda ->
// ppBDEPipeline2). The connection must outlive this object.
class DeboningMapData {
public:
    explicit DeboningMapData(db::Connection &connection);
    DeboningMapData(const DeboningMapData &) = delete;
    DeboningMapData &operator=(const DeboningMapData &) = delete;

    // A preview or print request: closes both chains, binds the report statement's eleven
    // parameters and loads every report row. Throws DbError; the data then stays closed. The
    // chosen orders must already be in KEPLO.CLAUSULA_IN under key 1.
    void openReport(const RelatorioParametros &parametros);
    // Closes the legend, binds its parameters (numbers as floating point, slaughter dates as
    // dates) and loads its rows; returns the legend's pipeline. Throws DbError.
    reporting::RowSource *openLegend(const RelatorioParametros &parametros);

    // Whether the footer prints the emission date for `codigoEmpresa` (the chosen line's
    // company): its parameters row says 1. No row or an empty value is false. Throws DbError.
    static bool readPrintsIssueDate(db::Connection &connection, double codigoEmpresa);
    // The header's line and inspection texts of line `idLinhaProducao`, for a request without
    // rows (RelatorioParametros::linhaProducaoSemDados, sifSemDados); empty for a line that is
    // gone. Throws DbError.
    static void readLineHeader(db::Connection &connection, RelatorioParametros &parametros);

    // Each also writes the request's orders to KEPLO.CLAUSULA_IN under key 1 just ahead of the
    // statement, as one unit: another request's orders written in between can never be read.
    static void bindReport(db::Query &query, const RelatorioParametros &parametros);
    // The eight of them that choose the line, the dates and the orders, with the same types.
    static void bindLineDatesOrders(db::Query &query, const RelatorioParametros &parametros);
    static void bindLegend(db::Query &query, const RelatorioParametros &parametros);

    db::Query Q_Relatorio;
    db::ClientDataSet cds_Relatorio;
    DataSetRowSource ppBDEPipeline1;
    db::Query Q_Legenda;
    db::ClientDataSet cdsLegenda;
    DataSetRowSource ppBDEPipeline2;
};

} // namespace r13::report
