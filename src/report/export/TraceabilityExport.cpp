#include "report/export/TraceabilityExport.h"

#include "fieldmaps/FieldMapJson.h"
#include "fieldmaps/UMapeamentoDadosParaJSON.h"
#include "reporting/model/ReportError.h"
#include "reporting/model/RowSource.h"
#include "reporting/output/SafeFileWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariantMap>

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

TraceabilityRecords traceabilityRecords(const reporting::RowSource &rows)
{
    // The maps live from the library's load to its unload; building is harmless when they exist.
    fieldmaps::buildFieldMaps();
    const fieldmaps::FieldMap &map = *fieldmaps::ListaCarcacaPesoLote;
    TraceabilityRecords out;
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
    out.json = QJsonDocument(records).toJson(QJsonDocument::Indented);
    return out;
}

TraceabilityRecords writeTraceabilityJson(const QString &path, const reporting::RowSource &rows)
{
    reporting::SafeFileWriter file(path);
    TraceabilityRecords out;
    try {
        out = traceabilityRecords(rows);
    } catch (const std::invalid_argument &error) {
        throw reporting::ReportError(QString::fromStdString(error.what()));
    }
    if (file.device()->write(out.json) != out.json.size())
        file.fail(file.device()->errorString());
    file.commit();
    return out;
}

} // namespace r13::report
