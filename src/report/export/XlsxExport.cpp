#include "db/DayNumber.h"
#include "platform/DiskFull.h"
#include "platform/ScratchFile.h"
#include "platform/StderrCapture.h"
#include "report/export/ExportCells.h"
#include "report/export/SpreadsheetExport.h"
#include "reporting/model/ReportError.h"
#include "reporting/output/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#ifdef R13_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

namespace r13::report {

void writeXlsx(const QString &path, const QList<ExportTable> &sheets, int rowsPerSheet)
{
    XlsxWorkbook book(path, rowsPerSheet);
    for (const ExportTable &table : sheets)
        book.addTable(table);
    book.commit();
}

void XlsxWorkbook::addTable(const ExportTable &table)
{
    beginTable(table);
    for (const ExportRow &row : table.rows)
        addRow(row);
    endTable(table.notes);
}

#ifdef R13_HAVE_XLSXWRITER

namespace {

// A workbook dropped half-way is freed without being written: closing it would pack every row
// written so far into a file nobody reads.
struct WorkbookFree {
    void operator()(lxw_workbook *book) const { lxw_workbook_free(book); }
};

[[noreturn]] void xlsxFailed(const QString &path, const QString &reason)
{
    throw reporting::ReportError(
        QStringLiteral("Não foi possível gravar a planilha \"%1\": %2").arg(path, reason));
}

// Puts back what others wrote to standard error while the library ran, without the library's own
// lines: its failures are told in the user's words.
void dropLibraryLines(platform::StderrCapture &capture)
{
    const QList<QByteArray> lines = QByteArray::fromStdString(capture.restore()).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (line.startsWith("[ERROR]") || line.startsWith("[WARNING]") ||
            (line.isEmpty() && i == lines.size() - 1))
            continue;
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fputc('\n', stderr);
    }
}

// Why packing the workbook in the scratch folder failed, for the user: mostly a full disk there.
[[noreturn]] void closeFailed(const QString &path, const QString &scratchFolder, lxw_error error,
                              bool diskFull)
{
    const QString kept = QFileInfo::exists(path) ? QStringLiteral(" O arquivo anterior foi mantido.")
                                                 : QStringLiteral(" Nenhum arquivo foi gravado.");
    const QString folder = QDir::toNativeSeparators(scratchFolder);
    if (!diskFull) {
        const QStorageInfo volume(scratchFolder);
        diskFull = volume.isValid() && volume.bytesAvailable() >= 0 && volume.bytesAvailable() < 1024 * 1024;
    }
    if (diskFull)
        xlsxFailed(path, QStringLiteral("o disco da pasta temporária \"%1\" está cheio. Libere espaço nesse "
                                        "disco e tente de novo.%2")
                             .arg(folder, kept));
    xlsxFailed(path, QStringLiteral("a planilha não pôde ser montada na pasta temporária \"%1\" (%2).%3")
                         .arg(folder, QString::fromUtf8(lxw_strerror(error)), kept));
}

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
    f.text = nullptr;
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

lxw_error writeCell(lxw_worksheet *sheet, lxw_row_t r, lxw_col_t c, const QVariant &value, CellKind kind,
                    bool total, const Formats &f)
{
    if (value.isNull())
        return LXW_NO_ERROR;
    if (value.userType() == QMetaType::QDate)
        return worksheet_write_number(sheet, r, c, db::toDayNumber(value.toDate()),
                                      total ? f.totalDate : f.date);
    if (value.userType() == QMetaType::QTime)
        return worksheet_write_number(sheet, r, c, value.toTime().msecsSinceStartOfDay() / 86400000.0,
                                      f.time);
    if (cells::isNumber(value)) {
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
    TableWriter(const QString &path, lxw_workbook *book, const ExportTable &heading, const Formats &f,
                int rowsPerSheet)
        : m_path(path), m_book(book), m_name(heading.name), m_columns(heading.columns), m_f(f),
          m_rowsPerSheet(lxw_row_t(std::max(rowsPerSheet, 2)))
    {
        startSheet();
    }

    void add(const ExportRow &line)
    {
        const lxw_row_t r = nextRow();
        for (int c = 0; c < m_columns.size(); ++c) {
            const QVariant value = line.cells.value(c);
            const CellKind kind = m_columns.at(c).kind;
            check(writeCell(m_sheet, r, lxw_col_t(c), value, kind, line.total, m_f), r, lxw_col_t(c), value);
            m_widths[c] = std::max<int>(m_widths[c], int(cells::cellText(value, kind).size()) + 2);
        }
    }

    void end(const QStringList &notes)
    {
        if (!notes.isEmpty() && m_row < m_rowsPerSheet)
            ++m_row; // an empty row before the notes, unless a new sheet starts anyway
        for (const QString &note : notes) {
            const lxw_row_t r = nextRow();
            check(worksheet_write_string(m_sheet, r, 0, cellString(note).constData(), m_f.note), r, 0, note);
        }
        finishSheet();
    }

private:
    QString sheetName() const
    {
        if (m_sheets == 1)
            return m_name.left(31);
        const QString suffix = QStringLiteral(" (%1)").arg(m_sheets);
        return m_name.left(31 - suffix.size()) + suffix;
    }

    void startSheet()
    {
        ++m_sheets;
        m_sheetName = sheetName();
        m_sheet = workbook_add_worksheet(m_book, cellString(m_sheetName).constData());
        if (!m_sheet)
            throw reporting::ReportError(QStringLiteral("Nome de planilha inválido: %1").arg(m_sheetName));
        m_widths = QVector<int>(m_columns.size(), 6);
        for (int c = 0; c < m_columns.size(); ++c) {
            const QString &header = m_columns.at(c).header;
            check(
                worksheet_write_string(m_sheet, 0, lxw_col_t(c), cellString(header).constData(), m_f.header),
                0, lxw_col_t(c), header);
            m_widths[c] = std::max<int>(m_widths[c], int(header.size()) + 2);
        }
        worksheet_freeze_panes(m_sheet, 1, 0);
        m_row = 1;
    }

    void finishSheet()
    {
        for (int c = 0; c < m_columns.size(); ++c) {
            const lxw_error error =
                worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), std::min(m_widths[c], 70), nullptr);
            if (error != LXW_NO_ERROR)
                xlsxFailed(m_path, QString::fromUtf8(lxw_strerror(error)));
        }
    }

    lxw_row_t nextRow()
    {
        if (m_row >= m_rowsPerSheet) {
            finishSheet();
            startSheet();
        }
        return m_row++;
    }

    void check(lxw_error error, lxw_row_t r, lxw_col_t c, const QVariant &value) const
    {
        if (error == LXW_NO_ERROR)
            return;
        char cell[LXW_MAX_CELL_NAME_LENGTH];
        lxw_rowcol_to_cell(cell, r, c);
        const QString where =
            QStringLiteral("célula %1 da aba \"%2\"").arg(QString::fromLatin1(cell), m_sheetName);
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
    const QString m_name;
    const QList<ExportColumn> m_columns;
    const Formats &m_f;
    const lxw_row_t m_rowsPerSheet;
    lxw_worksheet *m_sheet = nullptr;
    QString m_sheetName;
    int m_sheets = 0;
    lxw_row_t m_row = 0;
    QVector<int> m_widths;
};

} // namespace

// The library writes only to a file name of its own: the workbook goes to a private temporary
// folder and its bytes reach the target through the same whole-or-nothing writer as every file.
// Rows go to disk as they are written (constant memory), into that same private folder, and the
// library removes its scratch files as it closes them. A run killed half-way leaves that folder;
// the next export removes it.
struct XlsxWorkbook::State {
    QString path;
    int rowsPerSheet = kXlsxRowsPerSheet;
    // Declared before the workbook, so the workbook goes first and its scratch files with it.
    std::optional<platform::ScratchFile> scratchFolder;
    QString scratch;
    QByteArray tmp;
    std::unique_ptr<lxw_workbook, WorkbookFree> book;
    Formats formats{};
    std::unique_ptr<TableWriter> table;
};

XlsxWorkbook::XlsxWorkbook(const QString &path, int rowsPerSheet) : m(std::make_unique<State>())
{
    m->path = path;
    m->rowsPerSheet = rowsPerSheet;
    try {
        m->scratchFolder.emplace(QDir::tempPath(), QStringLiteral("r13-planilha"), QString(),
                                 platform::ScratchFile::Kind::Folder);
    } catch (const std::runtime_error &error) {
        xlsxFailed(path, QString::fromStdString(error.what()));
    }
    const QDir work(m->scratchFolder->path());
    m->scratch = work.filePath(QStringLiteral("planilha.xlsx"));
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    m->tmp = work.path().toLocal8Bit();
    options.tmpdir = m->tmp.data();
    m->book.reset(workbook_new_opt(m->scratch.toLocal8Bit().constData(), &options));
    if (!m->book)
        xlsxFailed(path, QStringLiteral("a biblioteca de planilhas não abriu o arquivo."));
    m->formats = makeFormats(m->book.get(), path);
}

XlsxWorkbook::~XlsxWorkbook() = default;

void XlsxWorkbook::beginTable(const ExportTable &heading)
{
    m->table = std::make_unique<TableWriter>(m->path, m->book.get(), heading, m->formats, m->rowsPerSheet);
}

void XlsxWorkbook::addRow(const ExportRow &row)
{
    m->table->add(row);
}

void XlsxWorkbook::endTable(const QStringList &notes)
{
    m->table->end(notes);
    m->table.reset();
}

void XlsxWorkbook::commit()
{
    reporting::SafeFileWriter file(m->path);
    platform::StderrCapture libraryLines;
    const lxw_error error = workbook_close(m->book.release());
    const bool diskFull = error != LXW_NO_ERROR && platform::lastErrorIsDiskFull();
    dropLibraryLines(libraryLines);
    if (error != LXW_NO_ERROR)
        closeFailed(m->path, m->scratchFolder->path(), error, diskFull);
    QFile written(m->scratch);
    if (!written.open(QIODevice::ReadOnly))
        xlsxFailed(m->path, written.errorString());
    const QByteArray bytes = written.readAll();
    if (file.device()->write(bytes) != bytes.size())
        file.fail(file.device()->errorString());
    file.commit();
}

bool canWriteXlsx()
{
    return true;
}

#else

struct XlsxWorkbook::State {};

XlsxWorkbook::XlsxWorkbook(const QString &, int)
{
    throw reporting::ReportError(
        QStringLiteral("Esta instalação não grava planilhas .xlsx; use a exportação em CSV."));
}

XlsxWorkbook::~XlsxWorkbook() = default;
void XlsxWorkbook::beginTable(const ExportTable &) {}
void XlsxWorkbook::addRow(const ExportRow &) {}
void XlsxWorkbook::endTable(const QStringList &) {}
void XlsxWorkbook::commit() {}

bool canWriteXlsx()
{
    return false;
}

#endif

} // namespace r13::report
