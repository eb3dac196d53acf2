#include "MapRows.h"
#include "PythonReader.h"
#include "fieldmaps/UMapeamentoDadosParaJSON.h"
#include "report/export/TraceabilityExport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace r13::report;
using r13::reporting::MemoryRowSource;

// The report's quarters as the traceability service's records, checked against the map by two
// JSON parsers.
class tst_TraceabilityExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordsFollowTheMap();
    void fileIsTheIndentedArray_data();
    void fileIsTheIndentedArray();
};

void tst_TraceabilityExport::recordsFollowTheMap()
{
    R13_SKIP_WITHOUT_READERS();
    MemoryRowSource rows{{QStringLiteral("DATA_ABATE"), QStringLiteral("SEQUENCIA_ABATE"),
                          QStringLiteral("BANDA"), QStringLiteral("PESO"), QStringLiteral("LOTE")}};
    rows.appendRow({QDateTime(QDate(2024, 3, 8), QTime(9, 30)), 17.0, QStringLiteral("A"), 101.2345, 12.0});
    rows.appendRow({QDateTime(QDate(2024, 3, 8), QTime(9, 31)), 17.0, QStringLiteral("B"), QVariant(), 12.0});
    // A piece of a lot weighed piece by piece: no carcass, no record.
    rows.appendRow({QDate(2024, 3, 9), QVariant(), QStringLiteral("A"), 20.5, QVariant()});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rastreabilidade.json"));
    const TraceabilityRecords written = writeTraceabilityJson(path, rows);
    QCOMPARE(written.records, 2);
    QCOMPARE(written.leftOut, 1);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonParseError error{};
    const QJsonArray records = QJsonDocument::fromJson(file.readAll(), &error).array();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(records.size(), 2);
    const r13::fieldmaps::FieldMap &map = *r13::fieldmaps::ListaCarcacaPesoLote;
    for (const QJsonValue &record : records) {
        QCOMPARE(record.toObject().size(), map.count());
        for (int i = 0; i < map.count(); ++i)
            QVERIFY(record.toObject().contains(map.entry(i)->NomeColunaAPI()));
    }
    const QJsonObject first = records.at(0).toObject();
    QCOMPARE(first[QStringLiteral("in_dt_abate")].toString(), QStringLiteral("2024-03-08"));
    QCOMPARE(first[QStringLiteral("in_nr_sequencial")].toInt(), 17);
    QCOMPARE(first[QStringLiteral("in_nr_banda")].toInt(), 1);
    QCOMPARE(first[QStringLiteral("in_peso")].toDouble(), 101.235);
    QCOMPARE(first[QStringLiteral("in_nr_lote_abate")].toString(), QStringLiteral("12"));
    QCOMPARE(records.at(1).toObject()[QStringLiteral("in_nr_banda")].toInt(), 2);
    QVERIFY(records.at(1).toObject()[QStringLiteral("in_peso")].isNull());

    // Python reads the same file strictly (UTF-8, standard JSON): every value has the map's type.
    QString failure;
    const QJsonArray python = readWithPython(QStringLiteral("read_json.py"), path, failure).array();
    QVERIFY2(!python.isEmpty(), qPrintable(failure));
    QStringList types;
    for (const QJsonValue &pair : python.at(0).toArray())
        types << pair.toArray().at(0).toString() + QLatin1Char('=') + pair.toArray().at(1).toString();
    types.sort();
    QCOMPARE(types, QStringList({"in_dt_abate=str", "in_nr_banda=int", "in_nr_lote_abate=str",
                                 "in_nr_sequencial=int", "in_peso=float"}));
}

void tst_TraceabilityExport::fileIsTheIndentedArray_data()
{
    QTest::addColumn<int>("quarters");

    QTest::newRow("no record") << 0;
    QTest::newRow("one record") << 1;
    QTest::newRow("more text than one write") << 2000;
}

// Records written one at a time read as the indented array of all of them would be written.
void tst_TraceabilityExport::fileIsTheIndentedArray()
{
    QFETCH(int, quarters);
    MemoryRowSource rows{{QStringLiteral("DATA_ABATE"), QStringLiteral("SEQUENCIA_ABATE"),
                          QStringLiteral("BANDA"), QStringLiteral("PESO"), QStringLiteral("LOTE")}};
    for (int q = 0; q < quarters; ++q)
        rows.appendRow({QDateTime(QDate(2024, 3, 8), QTime(9, 30)), double(1 + q / 2),
                        q % 2 ? QStringLiteral("B") : QStringLiteral("A"), 100.125 + q, 12.0});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rastreabilidade.json"));
    QCOMPARE(writeTraceabilityJson(path, rows).records, quarters);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QJsonParseError error{};
    const QJsonArray records = QJsonDocument::fromJson(bytes, &error).array();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(records.size(), quarters);
    QCOMPARE(bytes, QJsonDocument(records).toJson(QJsonDocument::Indented));
    QCOMPARE(traceabilityRecords(rows).json, bytes);
}

QTEST_MAIN(tst_TraceabilityExport)
#include "tst_traceabilityexport.moc"
