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
        QString text = QLocale::c().toString(value.toDouble(), 'f', decimals);
        return text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return value.toString();
}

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
        for (int i = 0; i < table.columns.size(); ++i)
            fields << csvField(cellText(row.cells.value(i), table.columns.at(i).kind));
        out += fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return out;
}

void writeCsv(const QString &path, const ExportTable &table)
{
    reporting::SafeFileWriter file(path);
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += csvText(table).toUtf8();
    if (file.device()->write(bytes) != bytes.size())
        file.fail(file.device()->errorString());
    file.commit();
}

#ifdef R13_HAVE_XLSXWRITER

namespace {

struct WorkbookCloser {
    void operator()(lxw_workbook *book) const { workbook_close(book); }
};

[[noreturn]] void xlsxFailed(const QString &path, const QString &reason)
{
    throw reporting::ReportError(
        QStringLiteral("Não foi possível gravar a planilha \"%1\": %2").arg(path, reason));
}

struct Formats {
    lxw_format *header, *text, *integer, *weight, *date, *time;
    lxw_format *totalText, *totalInteger, *totalWeight, *totalDate, *note;
};

lxw_format *numberFormat(lxw_workbook *book, const char *picture, bool bold)
{
    lxw_format *format = workbook_add_format(book);
    if (picture)
        format_set_num_format(format, picture);
    if (bold)
        format_set_bold(format);
    return format;
}

Formats makeFormats(lxw_workbook *book)
{
    Formats f{};
    f.header = workbook_add_format(book);
    format_set_bold(f.header);
    format_set_bg_color(f.header, 0xD9D9D9);
    format_set_bottom(f.header, LXW_BORDER_THIN);
    f.text = nullptr;
    f.integer = numberFormat(book, "0", false);
    f.weight = numberFormat(book, "#,##0.000", false);
    f.date = numberFormat(book, "dd/mm/yyyy", false);
    f.time = numberFormat(book, "hh:mm:ss", false);
    f.totalText = numberFormat(book, nullptr, true);
    f.totalInteger = numberFormat(book, "#,##0", true);
    f.totalWeight = numberFormat(book, "#,##0.000", true);
    f.totalDate = numberFormat(book, "dd/mm/yyyy", true);
    f.note = workbook_add_format(book);
    format_set_italic(f.note);
    return f;
}

void writeCell(lxw_worksheet *sheet, lxw_row_t r, lxw_col_t c, const QVariant &value, CellKind kind,
               bool total, const Formats &f)
{
    if (value.isNull())
        return;
    if (value.userType() == QMetaType::QDate) {
        worksheet_write_number(sheet, r, c, db::toDayNumber(value.toDate()), total ? f.totalDate : f.date);
        return;
    }
    if (value.userType() == QMetaType::QTime) {
        worksheet_write_number(sheet, r, c, value.toTime().msecsSinceStartOfDay() / 86400000.0, f.time);
        return;
    }
    if (isNumber(value)) {
        lxw_format *format = kind == CellKind::Weight ? (total ? f.totalWeight : f.weight)
                             : total                  ? f.totalInteger
                                                      : f.integer;
        // Rounded to the printed decimals: sums of weights carry binary noise (890.1000000000003).
        const double number =
            kind == CellKind::Weight ? std::round(value.toDouble() * 1000.0) / 1000.0 : value.toDouble();
        worksheet_write_number(sheet, r, c, number, format);
        return;
    }
    worksheet_write_string(sheet, r, c, value.toString().toUtf8().constData(), total ? f.totalText : f.text);
}

void writeSheet(lxw_workbook *book, const ExportTable &table, const Formats &f)
{
    lxw_worksheet *sheet = workbook_add_worksheet(book, table.name.left(31).toUtf8().constData());
    if (!sheet)
        throw reporting::ReportError(QStringLiteral("Nome de planilha inválido: %1").arg(table.name));
    QVector<int> widths(table.columns.size(), 6);
    for (int c = 0; c < table.columns.size(); ++c) {
        worksheet_write_string(sheet, 0, lxw_col_t(c), table.columns.at(c).header.toUtf8().constData(),
                               f.header);
        widths[c] = std::max<int>(widths[c], int(table.columns.at(c).header.size()) + 2);
    }
    lxw_row_t r = 1;
    for (const ExportRow &row : table.rows) {
        for (int c = 0; c < table.columns.size(); ++c) {
            const QVariant value = row.cells.value(c);
            writeCell(sheet, r, lxw_col_t(c), value, table.columns.at(c).kind, row.total, f);
            widths[c] = std::max<int>(widths[c], int(cellText(value, table.columns.at(c).kind).size()) + 2);
        }
        ++r;
    }
    if (!table.notes.isEmpty())
        ++r;
    for (const QString &note : table.notes)
        worksheet_write_string(sheet, r++, 0, note.toUtf8().constData(), f.note);
    for (int c = 0; c < table.columns.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::min(widths[c], 70), nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
}

} // namespace

bool canWriteXlsx()
{
    return true;
}

// The library writes only to a file name of its own: the workbook goes to a private temporary
// folder and its bytes reach the target through the same whole-or-nothing writer as every file.
// A run killed half-way leaves that folder; the next export removes it.
void writeXlsx(const QString &path, const QList<ExportTable> &sheets)
{
    reporting::SafeFileWriter file(path);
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
        const QByteArray tmp = work.path().toLocal8Bit();
        options.tmpdir = const_cast<char *>(tmp.constData());
        lxw_workbook *book = workbook_new_opt(scratch.toLocal8Bit().constData(), &options);
        if (!book)
            xlsxFailed(path, QStringLiteral("a biblioteca de planilhas não abriu o arquivo."));
        std::unique_ptr<lxw_workbook, WorkbookCloser> owner(book);
        const Formats formats = makeFormats(book);
        for (const ExportTable &table : sheets)
            writeSheet(book, table, formats);
        const lxw_error error = workbook_close(owner.release());
        if (error != LXW_NO_ERROR)
            xlsxFailed(path, QString::fromUtf8(lxw_strerror(error)));
    }
    QFile written(scratch);
    if (!written.open(QIODevice::ReadOnly))
        xlsxFailed(path, written.errorString());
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

void writeXlsx(const QString &, const QList<ExportTable> &)
{
    throw reporting::ReportError(
        QStringLiteral("Esta instalação não grava planilhas .xlsx; use a exportação em CSV."));
}

#endif

} // namespace r13::report
