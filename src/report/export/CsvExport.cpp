/*
 * Turns an export table into semicolon-separated text, either as one string or streamed to a file.
 * For a file, the byte order mark goes out first and the heading opens the text buffer; rows
 * collect there and are flushed as UTF-8 once it is large enough. The last partial buffer leaves
 * in commit(), so rows added without a commit may never reach the file.
 */
#include "report/export/ExportCells.h"
#include "report/export/SpreadsheetExport.h"
#include "reporting/output/SafeFileWriter.h"

namespace r13::report {

namespace {

// Text gathered before it is written: a line at a time would mean a write per row.
constexpr qsizetype BufferedCharacters = 1 << 16;

// Quotes a field holding the separator, a quote or a line break, doubling inner quotes: a"b;c
// becomes "a""b;c".
QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString headerLine(const QList<ExportColumn> &columns)
{
    QStringList fields;
    for (const ExportColumn &c : columns)
        fields << csvField(c.header);
    return fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
}

QString rowLine(const QList<ExportColumn> &columns, const ExportRow &row)
{
    QStringList fields;
    for (int i = 0; i < columns.size(); ++i) {
        // value() gives a null cell past the end of a short row, so each line keeps one field per
        // column.
        const QVariant value = row.cells.value(i);
        const QString text = cells::cellText(value, columns.at(i).kind);
        // Neutralised before quoting: afterwards the first character could be a quote, hiding a
        // leading "=".
        fields << csvField(cells::isText(value) ? cells::neutralised(text) : text);
    }
    return fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
}

} // namespace

QString csvText(const ExportTable &table)
{
    QString out = headerLine(table.columns);
    for (const ExportRow &row : table.rows)
        out += rowLine(table.columns, row);
    return out;
}

CsvFile::CsvFile(const QString &path, const QList<ExportColumn> &columns)
    : m_file(std::make_shared<reporting::SafeFileWriter>(path)), m_columns(columns)
{
    write(QByteArray("\xEF\xBB\xBF"));
    m_text = headerLine(m_columns);
}

CsvFile::~CsvFile() = default;

void CsvFile::addRow(const ExportRow &row)
{
    m_text += rowLine(m_columns, row);
    if (m_text.size() >= BufferedCharacters)
        flushText();
}

void CsvFile::commit(const reporting::SafeFileWriter::CommitRunner &run)
{
    flushText();
    reporting::SafeFileWriter::commitWith(m_file, run);
}

void CsvFile::flushText()
{
    write(m_text.toUtf8());
    m_text.clear();
}

void CsvFile::write(const QByteArray &bytes)
{
    // After a short write the file fails on commit with the first reason; the rest is not tried.
    if (m_failed)
        return;
    if (m_file->device()->write(bytes) != bytes.size()) {
        m_failed = true;
        // Taken at once, while the device still holds the error of this write.
        m_file->fail(m_file->device()->errorString());
    }
}

void writeCsv(const QString &path, const ExportTable &table)
{
    CsvFile file(path, table.columns);
    for (const ExportRow &row : table.rows)
        file.addRow(row);
    file.commit();
}

} // namespace r13::report
