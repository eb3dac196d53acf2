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
    MemoryRowSource rows{mapFields() << QStringLiteral("DATA_ABATE")};
    MemoryRowSource legend{DeboningMapReport::legendFields()};
    Rows()
    {
        MemoryRowSource plain{mapFields()};
        addOrderRows(plain, QDate(2024, 3, 10), 10, 3);
        addOrderRows(plain, QDate(2024, 3, 10), 11, 2);
        addOrderRows(plain, QDate(2024, 3, 11), 12, 4);
        for (int r = 0; r < plain.rowCount(); ++r) {
            QVariantList row;
            for (int c = 0; c < plain.fieldCount(); ++c)
                row << plain.value(r, c);
            if (r == 0)
                row[plain.fieldIndex(QStringLiteral("STATUS"))] = QStringLiteral("UE; \"CHI\"");
            if (r == 1)
                row[plain.fieldIndex(QStringLiteral("PESO"))] = 1234.5;
            row << QDateTime(QDate(2024, 3, 8), QTime(9, 0));
            rows.appendRow(row);
        }
        addLegendRow(legend, 4, 3, 2, QStringLiteral("UE - União Europeia"));
        addLegendRow(legend, 5, 0, 0, QStringLiteral("MI - Mercado Interno"));
    }
};

QJsonArray sheetRows(const QJsonObject &book, int sheet)
{
    return book[QStringLiteral("sheets")].toArray().at(sheet).toObject()[QStringLiteral("rows")].toArray();
}

QJsonObject cellAt(const QJsonArray &rows, int row, int column)
{
    return rows.at(row).toArray().at(column).toObject();
}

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
    void tableFollowsThePaper_data();
    void tableFollowsThePaper();
    void xlsxReadBack();
    void csvReadBack();
    void failedWriteLeavesTheOldFile();
};

void tst_SpreadsheetExport::tableFollowsThePaper_data()
{
    QTest::addColumn<bool>("peso");
    QTest::addColumn<bool>("horario");
    QTest::addColumn<QStringList>("headers");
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
    QStringList captions;
    for (const ExportRow &row : table.rows) {
        if (row.total)
            captions << row.cells.at(3).toString() + QLatin1Char('=') + row.cells.at(5).toString();
    }
    QCOMPARE(captions, QStringList({"Total OP=3", "Total OP=2", "Total Data=5", "Total OP=4", "Total Data=4",
                                    "Total Geral=9"}));
    const int weight = headers.indexOf(QStringLiteral("Peso (kg)"));
    if (weight >= 0)
        QCOMPARE(table.rows.constLast().cells.at(weight).toDouble(), 910.0 - 101.0 + 1234.5);
    QCOMPARE(table.rows.constFirst().cells.at(0).toDate(), QDate(2024, 3, 10));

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
    RelatorioParametros p;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mapa.xlsx"));
    writeXlsx(path,
              {reportTable(f.rows, p), legendTable(f.legend, p, QStringLiteral("3 peças não entram."))});
    // A workbook is a zip archive; what it holds, only a reader tells.
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.read(4), QByteArray("PK\x03\x04"));
    R13_SKIP_WITHOUT_READERS();
    QString error;
    const QJsonObject book = readWithPython(QStringLiteral("read_xlsx.py"), path, error).object();
    QVERIFY2(!book.isEmpty(), qPrintable(error));
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    QCOMPARE(sheets.size(), 2);
    QCOMPARE(sheets.at(0).toObject()[QStringLiteral("name")].toString(), QStringLiteral("Relatório"));
    QCOMPARE(sheets.at(1).toObject()[QStringLiteral("name")].toString(), QStringLiteral("Legenda"));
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
    QVERIFY(cellAt(rows, 4, 3)[QStringLiteral("bold")].toBool());
    QCOMPARE(cellAt(rows, 4, 5)[QStringLiteral("value")].toInt(), 3);
    QCOMPARE(cellAt(rows, 4, 8)[QStringLiteral("value")].toDouble(), 100.0 + 1234.5 + 102.0);
    QCOMPARE(cellAt(rows, rows.size() - 1, 3)[QStringLiteral("value")].toString(),
             QStringLiteral("Total Geral"));
    // Widths fit the longest text of a column, header included.
    const QJsonObject widths = sheets.at(0).toObject()[QStringLiteral("widths")].toObject();
    QVERIFY(widths[QStringLiteral("B")].toDouble() >=
            QStringLiteral("10 DESOSSA TRASEIRO - Abate: 08/03/2024").size());
    QVERIFY(widths[QStringLiteral("K")].toDouble() >= QStringLiteral("Horário da Desossa").size());

    const QJsonArray legend = sheetRows(book, 1);
    QCOMPARE(texts(legend.at(0).toArray()).mid(0, 3),
             QStringList({"Habilitação", "Traseiro - Peças", "Traseiro - Pesos (kg)"}));
    QCOMPARE(cellAt(legend, 1, 0)[QStringLiteral("value")].toString(), QStringLiteral("UE - União Europeia"));
    QCOMPARE(cellAt(legend, 3, 7)[QStringLiteral("value")].toInt(), 14);
    QCOMPARE(cellAt(legend, 5, 0)[QStringLiteral("value")].toString(), QStringLiteral("3 peças não entram."));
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
    QCOMPARE(rows.size(), 1 + 15);
    QCOMPARE(texts(rows.at(0).toArray()).mid(8, 3), QStringList({"Peso (kg)", "SIF", "Horário da Desossa"}));
    const QStringList first = texts(rows.at(1).toArray());
    QCOMPARE(first.at(0), QStringLiteral("10/03/2024"));
    QCOMPARE(first.at(8), QStringLiteral("100,000"));
    QCOMPARE(first.at(10), QStringLiteral("08:00:00"));
    QCOMPARE(first.at(12), QStringLiteral("UE; \"CHI\""));
    QCOMPARE(texts(rows.at(2).toArray()).at(8), QStringLiteral("1234,500"));
    QCOMPARE(texts(rows.at(4).toArray()).mid(3, 6),
             QStringList({"Total OP", "", "3", "Peças", "", "1436,500"}));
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
    old.write("anterior");
    old.close();
    ExportTable bad = reportTable(f.rows, RelatorioParametros());
    bad.name = QStringLiteral("inválido [*]");
    if (canWriteXlsx())
        QVERIFY(r13::test::throws<r13::reporting::ReportError>([&] {
            writeXlsx(path, {reportTable(f.rows, {}), bad});
        }));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("anterior"));
    QVERIFY(r13::test::throws<r13::reporting::ReportError>(
        [&] { writeCsv(dir.filePath(QStringLiteral("nao/existe.csv")), reportTable(f.rows, {})); }));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("nao/existe.csv"))));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("mapa.xlsx")});
}

QTEST_MAIN(tst_SpreadsheetExport)
#include "tst_spreadsheetexport.moc"
