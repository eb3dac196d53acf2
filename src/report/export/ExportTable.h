#pragma once

#include "report/layout/RelatorioParametros.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

namespace r13::reporting {
class RowSource;
}

namespace r13::report {

// The deboning map as a table for spreadsheets: the printed columns in the printed order, one row
// per printed detail line and, where the paper prints them, the order, date and overall totals.
// The writers decide how each kind looks in their format.
enum class CellKind {
    Text,
    Integer, // whole numbers: chamber, lot, sequence, inspection code, counts
    Weight,  // kilograms, three decimals as printed
    Date,    // a QDate
    Time,    // a QTime (time of day)
};

struct ExportColumn {
    QString header;
    CellKind kind = CellKind::Text;
};

struct ExportRow {
    QVector<QVariant> cells; // one per column; a null QVariant is an empty cell
    bool total = false;      // a totals line (printed bold)
};

struct ExportTable {
    QString name; // the sheet's name
    QList<ExportColumn> columns;
    QList<ExportRow> rows;
    QStringList notes; // lines printed under the table (the legend's reconciliation)
};

// Takes the rows of a table one at a time, in order; what it throws stops the rows.
using ExportRowSink = std::function<void(const ExportRow &row)>;

// The report rows as printed with the window's print options (weight and time columns shown or
// not), grouped by entry date and order with their totals, and the overall total last.
ExportTable reportTable(const reporting::RowSource &rows, const RelatorioParametros &parametros);
// The same table in parts: its name and columns, then its rows handed to `sink` as they are made,
// none kept (a year of quarters is too much to hold twice).
ExportTable reportTableHeading(const RelatorioParametros &parametros);
void reportRows(const reporting::RowSource &rows, const RelatorioParametros &parametros,
                const ExportRowSink &sink);

// The legend as printed: one row per qualification, pieces and (when shown) weight per kind of
// quarter and overall, blank for zero in the three kinds, and its totals line; `gapLine` (the text
// under the paper's legend) goes into the notes when not empty.
ExportTable legendTable(const reporting::RowSource &legend, const RelatorioParametros &parametros,
                        const QString &gapLine);

} // namespace r13::report
