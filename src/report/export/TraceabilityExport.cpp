#include "report/export/TraceabilityExport.h"

#include "fieldmaps/FieldMapJson.h"
#include "fieldmaps/UMapeamentoDadosParaJSON.h"
#include "reporting/model/ReportError.h"
#include "reporting/model/RowSource.h"
#include "reporting/output/SafeFileWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariantMap>
#include <optional>

namespace r13::report {

namespace {

QVariant field(const reporting::RowSource &rows, int row, const char *name)
{
    const int column = rows.fieldIndex(QString::fromLatin1(name));
    return column < 0 ? QVariant() : rows.value(row, column);
}

QVariant sideNumber(const QVariant &side)
{
    const QString text = side.toString().trimmed().toUpper();
    if (text == QLatin1String("A"))
        return 1;
    if (text == QLatin1String("B"))
        return 2;
    return QVariant();
}

} // namespace

namespace {

QJsonArray recordArray(const reporting::RowSource &rows, TraceabilityRecords &out)
{
    // The maps live from the library's load to its unload; building is harmless when they exist.
    fieldmaps::buildFieldMaps();
    const fieldmaps::FieldMap &map = *fieldmaps::ListaCarcacaPesoLote;
    QJsonArray records;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QVariant sequence = field(rows, row, "SEQUENCIA_ABATE");
        if (sequence.isNull()) {
            ++out.leftOut;
            continue;
        }
        const QVariantMap values{{QStringLiteral("DATA_ABATE"), field(rows, row, "DATA_ABATE")},
                                 {QStringLiteral("SEQUENCIA"), sequence},
                                 {QStringLiteral("CARCACA"), sideNumber(field(rows, row, "BANDA"))},
                                 {QStringLiteral("PESO"), field(rows, row, "PESO")},
                                 {QStringLiteral("ID_LOTE_ECOTRACE"), field(rows, row, "LOTE")}};
        records.append(fieldmaps::recordFromRow(map, values));
        ++out.records;
    }
    return records;
}

QByteArray jsonText(const QJsonArray &records)
{
    return QJsonDocument(records).toJson(QJsonDocument::Indented);
}

void writeText(reporting::SafeFileWriter &file, const QByteArray &json)
{
    if (file.device()->write(json) != json.size())
        file.fail(file.device()->errorString());
    file.commit();
}

} // namespace

TraceabilityRecords traceabilityRecords(const reporting::RowSource &rows)
{
    TraceabilityRecords out;
    out.json = jsonText(recordArray(rows, out));
    return out;
}

TraceabilityRecords writeTraceabilityJson(const QString &path, const reporting::RowSource &rows,
                                          const AsideRunner &aside)
{
    // A target that cannot be written fails before the rows are read.
    std::optional<reporting::SafeFileWriter> file(std::in_place, path);
    TraceabilityRecords out;
    QJsonArray records;
    try {
        records = recordArray(rows, out);
    } catch (const std::invalid_argument &error) {
        throw reporting::ReportError(QString::fromStdString(error.what()));
    }
    if (aside) {
        file.reset();
        aside([path, records] {
            reporting::SafeFileWriter target(path);
            writeText(target, jsonText(records));
        });
        return out;
    }
    out.json = jsonText(records);
    writeText(*file, out.json);
    return out;
}

} // namespace r13::report
