/*
 * Writes export tables as CSV text or as an .xlsx workbook. Both ways go through a SafeFileWriter
 * that is committed last, after the content has been handed over. A workbook is first built by the
 * library in a scratch folder, table by table and row by row, then closed, read back and copied to
 * the target. Library failures turn into a ReportError naming the target, and often the cell.
 * Without the library at build time, canWriteXlsx() answers false and writeXlsx() throws.
 */
#include "report/export/SpreadsheetExport.h"

#include "db/DayNumber.h"
#include "formats/DateTexts.h"
#include "platform/ScratchFile.h"
#include "reporting/model/ReportError.h"
#include "reporting/output/SafeFileWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#ifdef R13_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

namespace r13::report {

namespace {

// Weights get three decimals; the other kinds print as whole numbers, so a count of 12.0 reads
// "12".
int decimalsOf(CellKind kind)
{
    return kind == CellKind::Weight ? 3 : 0;
}

bool isNumber(const QVariant &value)
{
    bool ok = false;
    value.toDouble(&ok);
    return ok && value.userType() != QMetaType::QString;
}

// The cell as text, the way the paper prints it.
QString cellText(const QVariant &value, CellKind kind)
{
    if (value.isNull())
        return QString();
    if (value.userType() == QMetaType::QDate)
        return formats::formatDate(value.toDate());
    if (value.userType() == QMetaType::QTime)
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    if (isNumber(value)) {
        const int decimals = decimalsOf(kind);
        // In the C locale there are no thousands separators, so replacing the dot touches the
        // decimal point alone: 890.1 as a weight becomes "890,100".
        QString text = QLocale::c().toString(value.toDouble(), 'f', decimals);
        return text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return value.toString();
}

// Needs digits on both sides of a single comma or point, with an optional sign: "+3,5" matches,
// "-12-3" and "1.234,5" do not.
bool isPlainNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?$"));
    return number.match(text).hasMatch();
}

// A database text that a spreadsheet would take for a formula (starting with "=", "+", "-", "@",
// a tab or a carriage return) gets the apostrophe that marks a cell as text. A plain number
// written as text ("-12") computes nothing and stays as it is.
QString neutralised(const QString &text)
{
    static const QString starts = QStringLiteral("=+-@\t\r");
    if (text.isEmpty() || !starts.contains(text.front()) || isPlainNumber(text))
        return text;
    return QLatin1Char('\'') + text;
}

// What is left after nulls, dates, times and numbers. Just these values can start a formula, so a
// real negative number is not given an apostrophe.
bool isText(const QVariant &value)
{
    return !value.isNull() && value.userType() != QMetaType::QDate && value.userType() != QMetaType::QTime &&
           !isNumber(value);
}

// A field without separator, quote or line break stays bare; otherwise it is wrapped and its
// quotes doubled, so 5" becomes "5""" in the file.
QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString csvText(const ExportTable &table)
{
    QString out;
    QStringList fields;
    for (const ExportColumn &c : table.columns)
        fields << csvField(c.header);
    out += fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    for (const ExportRow &row : table.rows) {
        fields.clear();
        // Runs over the columns and not the cells: a short row is padded with empty fields and
        // extra cells are left out.
        for (int i = 0; i < table.columns.size(); ++i) {
            const QVariant value = row.cells.value(i);
            const QString text = cellText(value, table.columns.at(i).kind);
            // The apostrophe goes in before the quoting, so "=A1;B2" is seen to start with "=" and
            // ends up as "'=A1;B2" inside its quotes.
            fields << csvField(isText(value) ? neutralised(text) : text);
        }
        out += fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return out;
}

void writeCsv(const QString &path, const ExportTable &table)
{
    reporting::SafeFileWriter file(path);
    // The UTF-8 byte order mark, by which spreadsheets recognise the encoding and read accented
    // headings correctly.
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += csvText(table).toUtf8();
    if (file.device()->write(bytes) != bytes.size())
        file.fail(file.device()->errorString());
    file.commit();
}

#ifdef R13_HAVE_XLSXWRITER

namespace {

// Closes the workbook when an exception leaves writeXlsx() early. The result of the close is
// dropped, because another error is already on its way.
struct WorkbookCloser {
    void operator()(lxw_workbook *book) const { workbook_close(book); }
};

// Marked noreturn, so code after a failed check can rely on the checked pointer.
[[noreturn]] void xlsxFailed(const QString &path, const QString &reason)
{
    throw reporting::ReportError(
        QStringLiteral("Não foi possível gravar a planilha \"%1\": %2").arg(path, reason));
}

// The pointers belong to the workbook and are valid until it is closed; nothing here frees them.
struct Formats {
    lxw_format *header, *text, *integer, *weight, *date, *time;
    lxw_format *totalText, *totalInteger, *totalWeight, *totalDate, *note;
};

const QString outOfMemory = QStringLiteral("falta memória para montar a planilha.");

lxw_format *addFormat(lxw_workbook *book, const QString &path)
{
    lxw_format *format = workbook_add_format(book);
    if (!format)
        xlsxFailed(path, outOfMemory);
    return format;
}

// A null picture leaves the default number format, as the bold text of total lines needs.
lxw_format *numberFormat(lxw_workbook *book, const QString &path, const char *picture, bool bold)
{
    lxw_format *format = addFormat(book, path);
    if (picture)
        format_set_num_format(format, picture);
    if (bold)
        format_set_bold(format);
    return format;
}

Formats makeFormats(lxw_workbook *book, const QString &path)
{
    Formats f{};
    f.header = addFormat(book, path);
    format_set_bold(f.header);
    format_set_bg_color(f.header, 0xD9D9D9);
    format_set_bottom(f.header, LXW_BORDER_THIN);
    // A null format is the library's default cell style.
    f.text = nullptr;
    // Detail integers are codes as well as counts, so they show no thousands grouping; the
    // integers of total lines do.
    f.integer = numberFormat(book, path, "0", false);
    f.weight = numberFormat(book, path, "#,##0.000", false);
    f.date = numberFormat(book, path, "dd/mm/yyyy", false);
    f.time = numberFormat(book, path, "hh:mm:ss", false);
    f.totalText = numberFormat(book, path, nullptr, true);
    f.totalInteger = numberFormat(book, path, "#,##0", true);
    f.totalWeight = numberFormat(book, path, "#,##0.000", true);
    f.totalDate = numberFormat(book, path, "dd/mm/yyyy", true);
    f.note = addFormat(book, path);
    format_set_italic(f.note);
    return f;
}

// A cell's text as the library takes it: a C string, which would end at an embedded NUL and lose
// what follows, so a NUL becomes the replacement character.
QByteArray cellString(QString text)
{
    text.replace(QChar(0), QChar(0xFFFD));
    return text.toUtf8();
}

// The type of the value picks the branch and the kind matters only for numbers, so text found in
// an integer or time column is still written, as text. A null writes no cell at all.
lxw_error writeCell(lxw_worksheet *sheet, lxw_row_t r, lxw_col_t c, const QVariant &value, CellKind kind,
                    bool total, const Formats &f)
{
    if (value.isNull())
        return LXW_NO_ERROR;
    if (value.userType() == QMetaType::QDate)
        return worksheet_write_number(sheet, r, c, db::toDayNumber(value.toDate()),
                                      total ? f.totalDate : f.date);
    // A spreadsheet time is a fraction of a day: 06:00:00 is 21,600,000 ms of 86,400,000, hence
    // 0.25.
    if (value.userType() == QMetaType::QTime)
        return worksheet_write_number(sheet, r, c, value.toTime().msecsSinceStartOfDay() / 86400000.0,
                                      f.time);
    if (isNumber(value)) {
        lxw_format *format = kind == CellKind::Weight ? (total ? f.totalWeight : f.weight)
                             : total                  ? f.totalInteger
                                                      : f.integer;
        // Rounded to the printed decimals: sums of weights carry binary noise (890.1000000000003).
        const double number =
            kind == CellKind::Weight ? std::round(value.toDouble() * 1000.0) / 1000.0 : value.toDouble();
        return worksheet_write_number(sheet, r, c, number, format);
    }
    return worksheet_write_string(sheet, r, c, cellString(value.toString()).constData(),
                                  total ? f.totalText : f.text);
}

// One table on as many sheets as its rows need: a sheet holds `rowsPerSheet` rows, its header
// included; the rows go on in "Name (2)", "Name (3)"... each with the header again, so the totals
// and the notes come after the last row, on the last sheet. Every call of the library is checked.
class TableWriter {
public:
    // At least 2 rows, so that a sheet has room for its header and one more line; without the
    // minimum, a negative number would become a huge unsigned limit. The table and the formats are
    // kept by reference and must outlive the writer.
    TableWriter(const QString &path, lxw_workbook *book, const ExportTable &table, const Formats &f,
                int rowsPerSheet)
        : m_path(path), m_book(book), m_table(table), m_f(f),
          m_rowsPerSheet(lxw_row_t(std::max(rowsPerSheet, 2)))
    {
    }

    // Rows are written strictly downwards, which the constant-memory mode needs: an earlier row
    // cannot be reached again. With rowsPerSheet 3 and five rows, the sheets take two, two and
    // one.
    void write()
    {
        startSheet();
        for (const ExportRow &row : m_table.rows) {
            const lxw_row_t r = nextRow();
            for (int c = 0; c < m_table.columns.size(); ++c) {
                const QVariant value = row.cells.value(c);
                const CellKind kind = m_table.columns.at(c).kind;
                check(writeCell(m_sheet, r, lxw_col_t(c), value, kind, row.total, m_f), r, lxw_col_t(c),
                      value);
                // The width follows the printed text plus two characters of margin: 890.1 as a
                // weight is measured as "890,100", giving 9.
                m_widths[c] = std::max<int>(m_widths[c], int(cellText(value, kind).size()) + 2);
            }
        }
        if (!m_table.notes.isEmpty() && m_row < m_rowsPerSheet)
            ++m_row; // an empty row before the notes, unless a new sheet starts anyway
        for (const QString &note : m_table.notes) {
            const lxw_row_t r = nextRow();
            check(worksheet_write_string(m_sheet, r, 0, cellString(note).constData(), m_f.note), r, 0, note);
        }
        finishSheet();
    }

private:
    // A sheet name may have 31 characters at most, so the name is shortened and not the suffix: "
    // (2)" leaves 27 for it, " (10)" leaves 26.
    QString sheetName() const
    {
        if (m_sheets == 1)
            return m_table.name.left(31);
        const QString suffix = QStringLiteral(" (%1)").arg(m_sheets);
        return m_table.name.left(31 - suffix.size()) + suffix;
    }

    void startSheet()
    {
        ++m_sheets;
        m_name = sheetName();
        m_sheet = workbook_add_worksheet(m_book, cellString(m_name).constData());
        // The library gives no sheet for a name it refuses, such as one with a forbidden character
        // or one already used in the workbook.
        if (!m_sheet)
            throw reporting::ReportError(QStringLiteral("Nome de planilha inválido: %1").arg(m_name));
        // Widths are measured anew for each sheet, starting from a minimum of 6.
        m_widths = QVector<int>(m_table.columns.size(), 6);
        for (int c = 0; c < m_table.columns.size(); ++c) {
            const QString &header = m_table.columns.at(c).header;
            check(
                worksheet_write_string(m_sheet, 0, lxw_col_t(c), cellString(header).constData(), m_f.header),
                0, lxw_col_t(c), header);
            m_widths[c] = std::max<int>(m_widths[c], int(header.size()) + 2);
        }
        // Keeps the header row in view while scrolling.
        worksheet_freeze_panes(m_sheet, 1, 0);
        m_row = 1;
    }

    // Has to run before startSheet() replaces m_sheet and m_widths, since the widths are known
    // only once the sheet's rows are written. They stop at 70, so one long text does not push the
    // other columns out of view.
    void finishSheet()
    {
        for (int c = 0; c < m_table.columns.size(); ++c) {
            const lxw_error error =
                worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), std::min(m_widths[c], 70), nullptr);
            if (error != LXW_NO_ERROR)
                xlsxFailed(m_path, QString::fromUtf8(lxw_strerror(error)));
        }
    }

    // Gives the row to write and moves on, changing sheets when the current one is full. With a
    // limit of 3, rows 0 to 2 are used, m_row is 3, and the next call opens a sheet and returns 1,
    // just below its header.
    lxw_row_t nextRow()
    {
        if (m_row >= m_rowsPerSheet) {
            finishSheet();
            startSheet();
        }
        return m_row++;
    }

    // Names the cell as the user sees it: row 4, column 1 is B5. The value serves to tell the
    // length of a text that is too long.
    void check(lxw_error error, lxw_row_t r, lxw_col_t c, const QVariant &value) const
    {
        if (error == LXW_NO_ERROR)
            return;
        char cell[LXW_MAX_CELL_NAME_LENGTH];
        lxw_rowcol_to_cell(cell, r, c);
        const QString where =
            QStringLiteral("célula %1 da aba \"%2\"").arg(QString::fromLatin1(cell), m_name);
        if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
            xlsxFailed(m_path,
                       QStringLiteral("o texto da %1 tem %2 caracteres, e uma célula de planilha guarda no "
                                      "máximo 32.767. A exportação em CSV grava o texto inteiro.")
                           .arg(where)
                           .arg(value.toString().size()));
        if (error == LXW_ERROR_MEMORY_MALLOC_FAILED)
            xlsxFailed(m_path, outOfMemory);
        xlsxFailed(m_path, QStringLiteral("%1: %2").arg(where, QString::fromUtf8(lxw_strerror(error))));
    }

    const QString m_path;
    lxw_workbook *m_book;
    const ExportTable &m_table;
    const Formats &m_f;
    const lxw_row_t m_rowsPerSheet;
    lxw_worksheet *m_sheet = nullptr;
    QString m_name;
    int m_sheets = 0;
    // The next free row, counted from 0, so it is also the number of rows used on this sheet.
    lxw_row_t m_row = 0;
    QVector<int> m_widths;
};

} // namespace

// Fixed when the program is built, so it can be asked before offering the format.
bool canWriteXlsx()
{
    return true;
}

// The library writes only to a file name of its own: the workbook goes to a private temporary
// folder and its bytes reach the target through the same whole-or-nothing writer as every file.
// Rows go to disk as they are written (constant memory), into that same private folder, and the
// library removes its scratch files as it closes them. A run killed half-way leaves that folder;
// the next export removes it.
void writeXlsx(const QString &path, const QList<ExportTable> &sheets, int rowsPerSheet)
{
    reporting::SafeFileWriter file(path);
    // Optional so that it can be built inside the try and still live until the finished workbook
    // has been read back.
    std::optional<platform::ScratchFile> scratchFolder;
    try {
        scratchFolder.emplace(QDir::tempPath(), QStringLiteral("r13-planilha"), QString(),
                              platform::ScratchFile::Kind::Folder);
    } catch (const std::runtime_error &error) {
        xlsxFailed(path, QString::fromStdString(error.what()));
    }
    const QDir work(scratchFolder->path());
    const QString scratch = work.filePath(QStringLiteral("planilha.xlsx"));
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        const QByteArray tmp = work.path().toLocal8Bit();
        // The option is declared as a plain char pointer, hence the cast.
        options.tmpdir = const_cast<char *>(tmp.constData());
        lxw_workbook *book = workbook_new_opt(scratch.toLocal8Bit().constData(), &options);
        if (!book)
            xlsxFailed(path, QStringLiteral("a biblioteca de planilhas não abriu o arquivo."));
        // From here until release(), an exception from the formats or the tables still closes the
        // workbook.
        std::unique_ptr<lxw_workbook, WorkbookCloser> owner(book);
        const Formats formats = makeFormats(book, path);
        // The tables share one workbook, so their names must differ, counting the names of
        // continuation sheets.
        for (const ExportTable &table : sheets)
            TableWriter(path, book, table, formats, rowsPerSheet).write();
        // The library assembles the file as it closes, so errors such as a full disk can first
        // appear here. release() comes first because a workbook may be closed just once.
        const lxw_error error = workbook_close(owner.release());
        if (error != LXW_NO_ERROR)
            xlsxFailed(path, QString::fromUtf8(lxw_strerror(error)));
    }
    // Opened only after the close, when the file is complete.
    QFile written(scratch);
    if (!written.open(QIODevice::ReadOnly))
        xlsxFailed(path, written.errorString());
    // The finished workbook is held in memory once, even though its rows were not.
    const QByteArray bytes = written.readAll();
    if (file.device()->write(bytes) != bytes.size())
        file.fail(file.device()->errorString());
    file.commit();
}

#else

bool canWriteXlsx()
{
    return false;
}

// Throws instead of returning quietly, so a caller that did not ask canWriteXlsx() cannot take the
// export for done.
void writeXlsx(const QString &, const QList<ExportTable> &, int)
{
    throw reporting::ReportError(
        QStringLiteral("Esta instalação não grava planilhas .xlsx; use a exportação em CSV."));
}

#endif

} // namespace r13::report
