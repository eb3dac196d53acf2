#pragma once

#include "report/layout/RelatorioParametros.h"

#include <QList>
#include <QString>

namespace r13::db {
class Connection;
}
namespace r13::reporting {
class RowSource;
}

namespace r13::report {

// Why the legend's totals leave out a report row. The legend counts only carcasses it can place
// by its own rules, so a reader comparing its "Total Geral" with the report's needs the reasons.
enum class LegendGapReason {
    FamiliaSemReferencia = 1,  // the order's family has no traceability reference
    EmpresaSemParametros = 2,  // the company has no slaughter parameters row
    EnderecoDoLado = 3,        // the address is on the quarter only; the legend reads the carcass's
    HabilitacaoDaCarcaca = 4,  // the legend's qualification (the carcass's, not the side's) is filtered out
    SequestroPeloEndereco = 5, // the legend's address is in a sequestration chamber that is left out
    PesadoPorPeca = 6,         // lots weighed piece by piece have no legend branch
    SemSequencia = 7,          // no slaughter sequence: the weight counts, the piece does not
};

struct LegendGap {
    LegendGapReason reason;
    qint64 pecas = 0;
    double peso = 0; // kilograms
};

struct PiecesAndWeight {
    qint64 pecas = 0;
    double peso = 0; // kilograms
};

// The report's "Total Geral": every row, weights summed (an empty weight adds 0).
PiecesAndWeight reportTotals(const reporting::RowSource &rows);
// The legend's "Total Geral" pair: its QUANTIDADE_CLASSIFICACAO and PESO_CLASSIFICACAO summed.
PiecesAndWeight legendTotals(const reporting::RowSource &legend);

// The line printed under the legend, or an empty text when both totals agree. Reasons count
// pieces; whatever they do not explain is named as such, never hidden.
QString legendGapLine(const PiecesAndWeight &report, const PiecesAndWeight &legend,
                      const QList<LegendGap> &reasons);

// The reasons for a request, counted by the database with the report's filters. The chosen orders
// must already be in KEPLO.CLAUSULA_IN under key 1. Throws DbError.
QList<LegendGap> queryLegendGaps(db::Connection &connection, const RelatorioParametros &parametros);

} // namespace r13::report
