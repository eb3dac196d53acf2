/*
 * Checks that the deboning report's rows turn into the right export table and that the table
 * survives being written to a workbook or CSV file. Most tests build the small fixture, pass it
 * through reportTable and legendTable with a set of print options, write the result into a
 * temporary folder and compare what comes back. The content of finished files is read by separate
 * Python readers that answer in JSON; tests that need them, or the workbook library, skip when
 * these are absent. Each test builds its own rows and folder, so they share no state and can run
 * in any order.
 */
#include "MapRows.h"
#include "PythonReader.h"
#include "report/export/ExportTable.h"
#include "report/export/SpreadsheetExport.h"
#include "reporting/model/ReportError.h"
#include "support/Exceptions.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace r13::report;
using r13::reporting::MemoryRowSource;

namespace {

// Two orders on one day and one on the next (3 + 2 + 4 quarters), as the layout tests use; the
// first row's "Conforme Para" holds the characters CSV must quote.
struct Rows {
    // The slaughter date is added as the last field, so each row built in the constructor must end
    // with its value.
    MemoryRowSource rows{mapFields() << QStringLiteral("DATA_ABATE")};
    MemoryRowSource legend{DeboningMapReport::legendFields()};
    Rows()
    {
        // The helper fills rows that have only the map fields. They are built here first and then
        // copied into the wider source, because the extra date has to be appended to each one.
        MemoryRowSource plain{mapFields()};
        addOrderRows(plain, QDate(2024, 3, 10), 10, 3);
        addOrderRows(plain, QDate(2024, 3, 10), 11, 2);
        addOrderRows(plain, QDate(2024, 3, 11), 12, 4);
        // Row numbers follow the order of the calls above: 0 to 2 belong to order 10, 3 and 4 to
        // order 11, 5 to 8 to order 12.
        for (int r = 0; r < plain.rowCount(); ++r) {
            QVariantList row;
            for (int c = 0; c < plain.fieldCount(); ++c)
                row << plain.value(r, c);
            if (r == 0)
                row[plain.fieldIndex(QStringLiteral("STATUS"))] = QStringLiteral("UE; \"CHI\"");
            // A weight above a thousand with a fraction tells the formats apart: the workbook
            // groups thousands, the CSV does not. It replaces 101, so the first order weighs 100 +
            // 1234.5 + 102 = 1436.5 and the whole report 910 - 101 + 1234.5 = 2043.5.
            if (r == 1)
                row[plain.fieldIndex(QStringLiteral("PESO"))] = 1234.5;
            // Must stay the last value of the row, in step with the field list. The width check of
            // column B in xlsxReadBack counts on a text that shows this date.
            row << QDateTime(QDate(2024, 3, 8), QTime(9, 0));
            rows.appendRow(row);
        }
        // The three numbers are piece counts per kind. This row adds up to 9 and the next to 5,
        // which gives the 14 that xlsxReadBack expects in the overall total.
        addLegendRow(legend, 4, 3, 2, QStringLiteral("UE - União Europeia"));
        addLegendRow(legend, 5, 0, 0, QStringLiteral("MI - Mercado Interno"));
    }
};

// A missing sheet or key gives an empty array, not a crash, since Qt's JSON lookups return
// undefined values; the comparison that follows then fails with a readable message.
QJsonArray sheetRows(const QJsonObject &book, int sheet)
{
    return book[QStringLiteral("sheets")].toArray().at(sheet).toObject()[QStringLiteral("rows")].toArray();
}

// Rows and columns count from 0 with the header as row 0, so the first quarter is row 1. A cell
// outside the sheet gives an empty object.
QJsonObject cellAt(const QJsonArray &rows, int row, int column)
{
    return rows.at(row).toArray().at(column).toObject();
}

// Serves both readers: a workbook cell arrives as an object with its value and format, a CSV field
// as a bare string. Numbers become their plain text and a null becomes an empty string.
QStringList texts(const QJsonArray &row)
{
    QStringList out;
    for (const QJsonValue &cell : row)
        out << (cell.isObject() ? cell.toObject()[QStringLiteral("value")].toVariant().toString()
                                : cell.toString());
    return out;
}

} // namespace

// The deboning map's rows written to .xlsx and CSV, and read back by real readers.
class tst_SpreadsheetExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a function ending in _data first, then calls the test of the same name once for
    // each row it added. The pairing is by name, so the two must be renamed together.
    void tableFollowsThePaper_data();
    void tableFollowsThePaper();
    void xlsxReadBack();
    void csvReadBack();
    void csvWrittenByRowsIsTheWholeText_data();
    void csvWrittenByRowsIsTheWholeText();
    void csvNeutralisesFormulas_data();
    void csvNeutralisesFormulas();
    void xlsxContinuesOnFurtherSheets_data();
    void xlsxContinuesOnFurtherSheets();
    void xlsxKeepsEveryText();
    void failedWriteLeavesTheOldFile();
};

void tst_SpreadsheetExport::tableFollowsThePaper_data()
{
    // Column names and types must match the QFETCH lines of the test, which look them up by name
    // at run time.
    QTest::addColumn<bool>("peso");
    QTest::addColumn<bool>("horario");
    QTest::addColumn<QStringList>("headers");
    // These eight columns come first whatever the options are. That lets the tests address the
    // caption (3) and the count (5) by fixed index, while the weight and the columns after it
    // move.
    const QStringList head{"Data Entrada", "OP", "Linha", "Câmara", "Lote", "Seq.", "Banda", "SISBOV"};
    QTest::newRow("weight and time") << true << true
                                     << head + QStringList{"Peso (kg)", "SIF", "Horário da Desossa",
                                                           "Habilitação", "Conforme Para"};
    QTest::newRow("weight only") << true << false
                                 << head + QStringList{"Peso (kg)", "SIF", "Habilitação", "Conforme Para"};
    QTest::newRow("neither") << false << false << head + QStringList{"SIF", "Habilitação", "Conforme Para"};
}

void tst_SpreadsheetExport::tableFollowsThePaper()
{
    QFETCH(bool, peso);
    QFETCH(bool, horario);
    QFETCH(QStringList, headers);
    Rows f;
    RelatorioParametros p;
    p.ckbExibePeso = peso;
    p.ckbExibeHorario = horario;
    const ExportTable table = reportTable(f.rows, p);
    QStringList got;
    for (const ExportColumn &c : table.columns)
        got << c.header;
    QCOMPARE(got, headers);
    // 9 quarters, 3 order totals, 2 date totals, the overall total; totals as the paper's.
    QCOMPARE(table.rows.size(), 9 + 3 + 2 + 1);
    // Collects the total rows in order as caption=count. The orders of 10 March give 3 and 2, then
    // their date gives 5; the order of 11 March gives 4 and its date 4; the overall total is 9.
    QStringList captions;
    for (const ExportRow &row : table.rows) {
        if (row.total)
            captions << row.cells.at(3).toString() + QLatin1Char('=') + row.cells.at(5).toString();
    }
    QCOMPARE(captions, QStringList({"Total OP=3", "Total OP=2", "Total Data=5", "Total OP=4", "Total Data=4",
                                    "Total Geral=9"}));
    // The index is -1 when the weight is not printed, and the sum is then not checked.
    const int weight = headers.indexOf(QStringLiteral("Peso (kg)"));
    if (weight >= 0)
        QCOMPARE(table.rows.constLast().cells.at(weight).toDouble(), 910.0 - 101.0 + 1234.5);
    QCOMPARE(table.rows.constFirst().cells.at(0).toDate(), QDate(2024, 3, 10));

    // The same options drive the legend: one name column and four counts make 5 columns, and a
    // weight beside each count makes 9. Its three rows are the two kinds of the fixture and the
    // overall total.
    const ExportTable legend = legendTable(f.legend, p, QStringLiteral("nota"));
    QCOMPARE(legend.columns.size(), peso ? 9 : 5);
    QCOMPARE(legend.rows.size(), 3);
    QCOMPARE(legend.notes, QStringList{QStringLiteral("nota")});
    // The three kinds print blank for zero; the overall pair prints its zeros.
    QVERIFY(legend.rows.at(1).cells.at(peso ? 3 : 2).isNull());
}

void tst_SpreadsheetExport::xlsxReadBack()
{
    if (!canWriteXlsx())
        QSKIP("built without libxlsxwriter");
    Rows f;
    // The default options print both weight and time, so below column 8 is the weight, 10 the time
    // and 12 "Conforme Para".
    RelatorioParametros p;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mapa.xlsx"));
    writeXlsx(path,
              {reportTable(f.rows, p), legendTable(f.legend, p, QStringLiteral("3 peças não entram."))});
    // A workbook is a zip archive; what it holds, only a reader tells.
    QFile written(path);
    // The signature is checked before the skip for missing readers, so this much is tested even
    // where the workbook cannot be read back.
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.read(4), QByteArray("PK\x03\x04"));
    R13_SKIP_WITHOUT_READERS();
    QString error;
    const QJsonObject book = readWithPython(QStringLiteral("read_xlsx.py"), path, error).object();
    // The reader's own error text goes into the failure message when it returned nothing.
    QVERIFY2(!book.isEmpty(), qPrintable(error));
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    QCOMPARE(sheets.size(), 2);
    QCOMPARE(sheets.at(0).toObject()[QStringLiteral("name")].toString(), QStringLiteral("Relatório"));
    QCOMPARE(sheets.at(1).toObject()[QStringLiteral("name")].toString(), QStringLiteral("Legenda"));
    // A2 as the first cell that scrolls means that the header row alone stays in view.
    QCOMPARE(sheets.at(0).toObject()[QStringLiteral("frozen")].toString(), QStringLiteral("A2"));

    const QJsonArray rows = sheetRows(book, 0);
    QCOMPARE(texts(rows.at(0).toArray()).mid(0, 3), QStringList({"Data Entrada", "OP", "Linha"}));
    QVERIFY(cellAt(rows, 0, 0)[QStringLiteral("bold")].toBool());
    // Dates are dates, weights numbers with three decimals, times times, codes whole numbers.
    QCOMPARE(cellAt(rows, 1, 0)[QStringLiteral("type")].toString(), QStringLiteral("datetime"));
    QCOMPARE(cellAt(rows, 1, 0)[QStringLiteral("value")].toString(), QStringLiteral("2024-03-10T00:00:00"));
    QCOMPARE(cellAt(rows, 1, 0)[QStringLiteral("format")].toString(), QStringLiteral("dd/mm/yyyy"));
    QCOMPARE(cellAt(rows, 2, 8)[QStringLiteral("type")].toString(), QStringLiteral("number"));
    QCOMPARE(cellAt(rows, 2, 8)[QStringLiteral("value")].toDouble(), 1234.5);
    QCOMPARE(cellAt(rows, 2, 8)[QStringLiteral("format")].toString(), QStringLiteral("#,##0.000"));
    QCOMPARE(cellAt(rows, 1, 10)[QStringLiteral("type")].toString(), QStringLiteral("time"));
    QCOMPARE(cellAt(rows, 1, 10)[QStringLiteral("value")].toString(), QStringLiteral("08:00:00"));
    QCOMPARE(cellAt(rows, 1, 5)[QStringLiteral("type")].toString(), QStringLiteral("number"));
    QCOMPARE(cellAt(rows, 1, 7)[QStringLiteral("type")].toString(), QStringLiteral("text"));
    QCOMPARE(cellAt(rows, 1, 12)[QStringLiteral("value")].toString(), QStringLiteral("UE; \"CHI\""));
    // The order total under the first order, bold, its count and weight numbers.
    QCOMPARE(cellAt(rows, 4, 3)[QStringLiteral("value")].toString(), QStringLiteral("Total OP"));
    // Row 4 comes after the header and the three quarters of order 10.
    QVERIFY(cellAt(rows, 4, 3)[QStringLiteral("bold")].toBool());
    QCOMPARE(cellAt(rows, 4, 5)[QStringLiteral("value")].toInt(), 3);
    QCOMPARE(cellAt(rows, 4, 8)[QStringLiteral("value")].toDouble(), 100.0 + 1234.5 + 102.0);
    QCOMPARE(cellAt(rows, rows.size() - 1, 3)[QStringLiteral("value")].toString(),
             QStringLiteral("Total Geral"));
    // Widths fit the longest text of a column, header included.
    const QJsonObject widths = sheets.at(0).toObject()[QStringLiteral("widths")].toObject();
    // Column B is the order, whose longest text here has 39 characters, more than its header.
    // Column K is the time, where the header's 18 characters are longer than any time, so both
    // sources of a width are covered.
    QVERIFY(widths[QStringLiteral("B")].toDouble() >=
            QStringLiteral("10 DESOSSA TRASEIRO - Abate: 08/03/2024").size());
    QVERIFY(widths[QStringLiteral("K")].toDouble() >= QStringLiteral("Horário da Desossa").size());

    const QJsonArray legend = sheetRows(book, 1);
    QCOMPARE(texts(legend.at(0).toArray()).mid(0, 3),
             QStringList({"Habilitação", "Traseiro - Peças", "Traseiro - Pesos (kg)"}));
    QCOMPARE(cellAt(legend, 1, 0)[QStringLiteral("value")].toString(), QStringLiteral("UE - União Europeia"));
    // Column 7 is the overall count, after the name and three pairs of count and weight: 9 + 5 =
    // 14.
    QCOMPARE(cellAt(legend, 3, 7)[QStringLiteral("value")].toInt(), 14);
    QCOMPARE(cellAt(legend, 5, 0)[QStringLiteral("value")].toString(), QStringLiteral("3 peças não entram."));
}

void tst_SpreadsheetExport::csvWrittenByRowsIsTheWholeText_data()
{
    QTest::addColumn<int>("orders"); // of 40 quarters each

    QTest::newRow("no row") << 0;
    QTest::newRow("a few rows") << 1;
    // 60 orders of 40 make 2400 quarters before the totals.
    QTest::newRow("more text than one write") << 60;
}

// The file written a row at a time, in parts, is byte for byte the whole table's text.
void tst_SpreadsheetExport::csvWrittenByRowsIsTheWholeText()
{
    QFETCH(int, orders);
    MemoryRowSource rows{mapFields()};
    // Seven orders share a day, so 60 orders spread over nine days, the last day with four. Date
    // totals thus fall in the middle of the writing as well as at its end.
    for (int order = 0; order < orders; ++order)
        addOrderRows(rows, QDate(2024, 3, 10).addDays(order / 7), 10 + order, 40);
    RelatorioParametros p;
    const ExportTable table = reportTable(rows, p);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mapa.csv"));
    // Only the heading is known when the file is opened; the rows come later, one by one, from
    // reportRows. This is the path that has to agree with the table built in memory.
    CsvFile file(path, reportTableHeading(p).columns);
    int written = 0;
    reportRows(rows, p, [&](const ExportRow &row) {
        file.addRow(row);
        ++written;
    });
    // Must come before the file is read back.
    file.commit();
    // The callback gets the total rows too, so the count equals that of the whole table and not
    // the number of quarters.
    QCOMPARE(written, table.rows.size());
    QFile read(path);
    QVERIFY(read.open(QIODevice::ReadOnly));
    // csvText returns the text alone; the file has the UTF-8 byte order mark in front of it.
    QCOMPARE(read.readAll(), QByteArray("\xEF\xBB\xBF") + csvText(table).toUtf8());
}

void tst_SpreadsheetExport::csvReadBack()
{
    R13_SKIP_WITHOUT_READERS();
    Rows f;
    RelatorioParametros p;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mapa.csv"));
    writeCsv(path, reportTable(f.rows, p));
    QString error;
    const QJsonObject csv = readWithPython(QStringLiteral("read_csv.py"), path, error).object();
    QVERIFY2(!csv.isEmpty(), qPrintable(error));
    QVERIFY(csv[QStringLiteral("bom")].toBool());
    QVERIFY(csv[QStringLiteral("crlf")].toBool());
    const QJsonArray rows = csv[QStringLiteral("rows")].toArray();
    // The header, then 9 quarters and 6 totals.
    QCOMPARE(rows.size(), 1 + 15);
    QCOMPARE(texts(rows.at(0).toArray()).mid(8, 3), QStringList({"Peso (kg)", "SIF", "Horário da Desossa"}));
    const QStringList first = texts(rows.at(1).toArray());
    QCOMPARE(first.at(0), QStringLiteral("10/03/2024"));
    QCOMPARE(first.at(8), QStringLiteral("100,000"));
    QCOMPARE(first.at(10), QStringLiteral("08:00:00"));
    QCOMPARE(first.at(12), QStringLiteral("UE; \"CHI\""));
    // Decimal comma, three decimals and no thousands separator.
    QCOMPARE(texts(rows.at(2).toArray()).at(8), QStringLiteral("1234,500"));
    // Columns 3 to 8 of the first order total: caption, count, unit and weight, with the columns
    // between them empty.
    QCOMPARE(texts(rows.at(4).toArray()).mid(3, 6),
             QStringList({"Total OP", "", "3", "Peças", "", "1436,500"}));
}

// A database text a spreadsheet would evaluate gets the apostrophe that makes it text; numbers,
// and plain numbers held as text, stay as they are.
void tst_SpreadsheetExport::csvNeutralisesFormulas_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("field");
    QTest::newRow("command") << QVariant(QStringLiteral("=1+2+cmd|' /C calc'!A0"))
                             << QStringLiteral("'=1+2+cmd|' /C calc'!A0");
    QTest::newRow("plus") << QVariant(QStringLiteral("+55 (11) 9999")) << QStringLiteral("'+55 (11) 9999");
    QTest::newRow("minus") << QVariant(QStringLiteral("-2+3")) << QStringLiteral("'-2+3");
    QTest::newRow("at") << QVariant(QStringLiteral("@SOMA(A1:A9)")) << QStringLiteral("'@SOMA(A1:A9)");
    QTest::newRow("tab") << QVariant(QStringLiteral("\t=1")) << QStringLiteral("'\t=1");
    // The apostrophe goes inside the quotes. Quoting alone would not help, as a spreadsheet
    // removes the quotes before it looks at the first character.
    QTest::newRow("carriage return, quoted")
        << QVariant(QStringLiteral("\r=1")) << QStringLiteral("\"'\r=1\"");
    QTest::newRow("with a separator, quoted")
        << QVariant(QStringLiteral("=A1;B1")) << QStringLiteral("\"'=A1;B1\"");
    QTest::newRow("plain number as text") << QVariant(QStringLiteral("-12")) << QStringLiteral("-12");
    // The decimal comma counts as part of a plain number, so the sign in front does not bring an
    // apostrophe.
    QTest::newRow("decimal number as text") << QVariant(QStringLiteral("+3,5")) << QStringLiteral("+3,5");
    // Stays text digit for digit; turned into a number it would lose its zeros.
    QTest::newRow("leading zeros") << QVariant(QStringLiteral("0012345")) << QStringLiteral("0012345");
    QTest::newRow("sign inside") << QVariant(QStringLiteral("UE = 1")) << QStringLiteral("UE = 1");
    QTest::newRow("negative number") << QVariant(-12.5) << QStringLiteral("-12,500");
    QTest::newRow("negative whole number") << QVariant(qint64(-7)) << QStringLiteral("-7,000");
}

void tst_SpreadsheetExport::csvNeutralisesFormulas()
{
    QFETCH(QVariant, value);
    QFETCH(QString, field);
    ExportTable table;
    // A weight column shows both rules at once: real numbers get three decimals (-7 becomes
    // -7,000), while a text in the same column is not reformatted. With a single column, the
    // expected output is just the header line and the field line.
    table.columns << ExportColumn{QStringLiteral("Valor"), CellKind::Weight};
    table.rows << ExportRow{{value}, false};
    QCOMPARE(csvText(table), QStringLiteral("Valor\r\n") + field + QStringLiteral("\r\n"));
}

// More rows than a sheet holds go on in further sheets, each with the header, the totals last;
// the notes follow on the last sheet, or on a sheet of their own when the last one is full.
void tst_SpreadsheetExport::xlsxContinuesOnFurtherSheets_data()
{
    QTest::addColumn<int>("rowsPerSheet");
    QTest::addColumn<QStringList>("names");
    // The header counts towards the limit: 6 rows a sheet leave 5 for data and 15 / 5 = 3 report
    // sheets, while 4 leave 3 and make 5 sheets.
    QTest::newRow("the format's limit") << kXlsxRowsPerSheet << QStringList{"Relatório", "Legenda"};
    // 15 report rows, 5 a sheet; 3 legend rows fill a sheet of 4, so the note starts another.
    QTest::newRow("five rows a sheet")
        << 6 << QStringList{"Relatório", "Relatório (2)", "Relatório (3)", "Legenda"};
    QTest::newRow("three rows a sheet")
        << 4 << QStringList{"Relatório",     "Relatório (2)", "Relatório (3)", "Relatório (4)",
                            "Relatório (5)", "Legenda",       "Legenda (2)"};
}

void tst_SpreadsheetExport::xlsxContinuesOnFurtherSheets()
{
    if (!canWriteXlsx())
        QSKIP("built without libxlsxwriter");
    R13_SKIP_WITHOUT_READERS();
    QFETCH(int, rowsPerSheet);
    QFETCH(QStringList, names);
    Rows f;
    RelatorioParametros p;
    const ExportTable report = reportTable(f.rows, p);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mapa.xlsx"));
    writeXlsx(path, {report, legendTable(f.legend, p, QStringLiteral("3 peças não entram."))}, rowsPerSheet);
    QString error;
    const QJsonObject book = readWithPython(QStringLiteral("read_xlsx.py"), path, error).object();
    QVERIFY2(!book.isEmpty(), qPrintable(error));
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    QStringList got;
    // Rows are gathered across the sheets of each table, so the checks after the loop are the same
    // for every limit. The local reportRows hides the function of that name within this test.
    QList<QStringList> reportRows, legendRows;
    for (int s = 0; s < sheets.size(); ++s) {
        const QJsonObject sheet = sheets.at(s).toObject();
        got << sheet[QStringLiteral("name")].toString();
        const QJsonArray rows = sheet[QStringLiteral("rows")].toArray();
        QVERIFY(rows.size() <= rowsPerSheet);
        QCOMPARE(sheet[QStringLiteral("frozen")].toString(), QStringLiteral("A2"));
        // Compares the start of the name, because further sheets carry a number, as in "Relatório
        // (2)".
        const bool ofReport = got.constLast().startsWith(QStringLiteral("Relatório"));
        QList<QStringList> &into = ofReport ? reportRows : legendRows;
        QCOMPARE(texts(rows.at(0).toArray()).at(0),
                 QString::fromUtf8(ofReport ? "Data Entrada" : "Habilitação"));
        // Starts at 1 to leave out the header repeated on each sheet; otherwise the row count
        // would grow with the number of sheets.
        for (int r = 1; r < rows.size(); ++r)
            into << texts(rows.at(r).toArray());
    }
    QCOMPARE(got, names);
    // Every row once, in order, the overall total last.
    QCOMPARE(reportRows.size(), report.rows.size());
    QCOMPARE(reportRows.at(0).at(7), report.rows.at(0).cells.at(7).toString());
    QCOMPARE(reportRows.constLast().at(3), QStringLiteral("Total Geral"));
    // The total of order 10 follows its three quarters. With three data rows a sheet it is the
    // first row of the second sheet, so this also checks the order across a break.
    QCOMPARE(reportRows.at(3).at(3), QStringLiteral("Total OP"));
    QCOMPARE(legendRows.constLast().at(0), QStringLiteral("3 peças não entram."));
    QCOMPARE(legendRows.at(2).at(0), QStringLiteral("Total"));
}

// Nothing of a text is lost: what follows a NUL stays, and a text longer than a cell holds fails
// the workbook with a message instead of leaving the cell empty.
void tst_SpreadsheetExport::xlsxKeepsEveryText()
{
    if (!canWriteXlsx())
        QSKIP("built without libxlsxwriter");
    R13_SKIP_WITHOUT_READERS();
    // The NUL is added as a QChar, so the text keeps its full length. It reads back as the
    // replacement character U+FFFD, since the XML inside a workbook cannot hold a NUL.
    const QString withNul = QStringLiteral("antes") + QChar(0) + QStringLiteral("depois");
    // 32767 characters is the most an Excel cell holds: this text must pass, and the same text
    // with one character more must fail.
    const QString longest(32767, QLatin1Char('x'));
    ExportTable table;
    table.name = QStringLiteral("Relatório");
    table.columns << ExportColumn{QStringLiteral("Texto"), CellKind::Text};
    table.rows << ExportRow{{withNul}, false} << ExportRow{{longest}, false};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mapa.xlsx"));
    writeXlsx(path, {table});
    QString error;
    const QJsonArray rows =
        sheetRows(readWithPython(QStringLiteral("read_xlsx.py"), path, error).object(), 0);
    QVERIFY2(!rows.isEmpty(), qPrintable(error));
    QCOMPARE(cellAt(rows, 1, 0)[QStringLiteral("value")].toString(),
             QStringLiteral("antes") + QChar(0xFFFD) + QStringLiteral("depois"));
    QCOMPARE(cellAt(rows, 2, 0)[QStringLiteral("value")].toString(), longest);

    // The third data row lands on sheet row 4 below the header, hence the address A4 expected in
    // the message. The limit is written there with a point between the thousands.
    table.rows << ExportRow{{longest + QLatin1Char('y')}, false};
    const auto thrown =
        r13::test::thrownMessage<r13::reporting::ReportError>([&] { writeXlsx(path, {table}); });
    // Checked before the message is used, as there is none to look at when nothing was thrown.
    QVERIFY(thrown);
    QVERIFY2(thrown->contains(QStringLiteral("A4")) && thrown->contains(QStringLiteral("32.767")),
             qPrintable(*thrown));
    QVERIFY(!readWithPython(QStringLiteral("read_xlsx.py"), path, error).isNull()); // the first one stays
}

// Whole or not at all: a workbook that fails half way leaves the earlier file as it was, and a
// folder that does not exist gets nothing.
void tst_SpreadsheetExport::failedWriteLeavesTheOldFile()
{
    Rows f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mapa.xlsx"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Deliberately no workbook: any write that got through would change these bytes.
    old.write("anterior");
    old.close();
    ExportTable bad = reportTable(f.rows, RelatorioParametros());
    // Excel forbids brackets and asterisks in sheet names. The table goes second, after a good
    // one, so the failure comes with part of the workbook already accepted.
    bad.name = QStringLiteral("inválido [*]");
    if (canWriteXlsx())
        QVERIFY(r13::test::throws<r13::reporting::ReportError>([&] {
            writeXlsx(path, {reportTable(f.rows, {}), bad});
        }));
    // Runs in builds without the workbook library too, where the file was simply never written to.
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("anterior"));
    QVERIFY(r13::test::throws<r13::reporting::ReportError>(
        [&] { writeCsv(dir.filePath(QStringLiteral("nao/existe.csv")), reportTable(f.rows, {})); }));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("nao/existe.csv"))));
    // Lists the files left in the folder, so a partly written file beside the old one would show
    // up here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("mapa.xlsx")});
}

// The include after it brings in the moc output, needed because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(tst_SpreadsheetExport)
#include "tst_spreadsheetexport.moc"
