#pragma once

#include "report/export/ExportTable.h"

#include <QString>
#include <QVariant>

// How the spreadsheet writers read a cell of an export table; shared by the .xlsx and CSV files.
namespace r13::report::cells {

int decimalsOf(CellKind kind);
// A number that is not text ("12" written as text stays text).
bool isNumber(const QVariant &value);
// Neither empty, nor a date, a time or a number.
bool isText(const QVariant &value);
// The cell as text, the way the paper prints it.
QString cellText(const QVariant &value, CellKind kind);
// A database text that a spreadsheet would take for a formula gets the apostrophe that marks a
// cell as text.
QString neutralised(const QString &text);

} // namespace r13::report::cells
