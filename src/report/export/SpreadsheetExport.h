#pragma once

#include "report/export/ExportTable.h"
#include "reporting/output/SafeFileWriter.h"

#include <memory>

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

// The same workbook built a row at a time: rows go to scratch files as they come, so a table is
// never held whole. Nothing reaches `path` before commit(); a workbook dropped without it leaves
// the target as it was and its scratch files go.
class XlsxWorkbook {
public:
    explicit XlsxWorkbook(const QString &path, int rowsPerSheet = kXlsxRowsPerSheet);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook &) = delete;
    XlsxWorkbook &operator=(const XlsxWorkbook &) = delete;

    // A table's sheet, its name and columns from `heading` (its rows and notes are not read).
    void beginTable(const ExportTable &heading);
    void addRow(const ExportRow &row);
    void endTable(const QStringList &notes);
    void addTable(const ExportTable &table);
    // Finishes the workbook and writes it to the target.
    void commit();

private:
    struct State;
    std::unique_ptr<State> m;
};

// Whether this build can write .xlsx (it needs libxlsxwriter).
bool canWriteXlsx();

// A CSV file as a Brazilian spreadsheet opens it: UTF-8 with a byte-order mark, ";" between
// fields, CRLF line ends, fields quoted when needed with quotes doubled, numbers with the decimal
// comma and no thousands separator, dates "dd/mm/yyyy", times "hh:mm:ss". Notes are not written.
void writeCsv(const QString &path, const ExportTable &table);

// The same file written a row at a time. The target is opened at once (one that cannot be written
// fails before any row is read) and replaced only by commit().
class CsvFile {
public:
    CsvFile(const QString &path, const QList<ExportColumn> &columns);
    ~CsvFile();
    CsvFile(const CsvFile &) = delete;
    CsvFile &operator=(const CsvFile &) = delete;

    void addRow(const ExportRow &row);
    // `run` may take the last step, to the disk, to a thread of its own.
    void commit(const reporting::SafeFileWriter::CommitRunner &run = {});

private:
    void flushText();
    void write(const QByteArray &bytes);

    std::shared_ptr<reporting::SafeFileWriter> m_file;
    QList<ExportColumn> m_columns;
    QString m_text; // lines not yet written
    bool m_failed = false;
};

// The CSV text of `table` (what writeCsv writes, without the byte-order mark).
QString csvText(const ExportTable &table);

} // namespace r13::report
