#pragma once

#include "report/export/ExportTable.h"

namespace r13::report {

// Writes tables for spreadsheets. Each file is written whole or not at all: an error leaves the
// target as it was and throws reporting::ReportError with a Portuguese message.

// Rows of one sheet of an .xlsx workbook, its header included: the format's limit.
inline constexpr int kXlsxRowsPerSheet = 1048576;

// An .xlsx workbook, one sheet per table in order: bold header row frozen at the top, numbers as
// numbers with the printed decimals, dates as dates, columns as wide as their contents; notes
// follow the table after an empty row. A table with more rows than a sheet holds goes on in
// further sheets, "Relatório (2)", "Relatório (3)"..., each with the header, so its last rows (the
// totals) and its notes end the last one. `rowsPerSheet` is for tests. A text longer than a cell
// holds (32,767 characters) fails the workbook with a message; a NUL in a text becomes U+FFFD.
void writeXlsx(const QString &path, const QList<ExportTable> &sheets, int rowsPerSheet = kXlsxRowsPerSheet);

// Whether this build can write .xlsx (it needs libxlsxwriter).
bool canWriteXlsx();

// A CSV file as a Brazilian spreadsheet opens it: UTF-8 with a byte-order mark, ";" between
// fields, CRLF line ends, fields quoted when needed with quotes doubled, numbers with the decimal
// comma and no thousands separator, dates "dd/mm/yyyy", times "hh:mm:ss". Notes are not written.
void writeCsv(const QString &path, const ExportTable &table);

// The CSV text of `table` (what writeCsv writes, without the byte-order mark).
QString csvText(const ExportTable &table);

} // namespace r13::report
