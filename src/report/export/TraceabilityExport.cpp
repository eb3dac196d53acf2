#include "report/export/TraceabilityExport.h"

#include "fieldmaps/FieldMapJson.h"
#include "fieldmaps/UMapeamentoDadosParaJSON.h"
#include "reporting/model/ReportError.h"
#include "reporting/model/RowSource.h"
#include "reporting/output/SafeFileWriter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>
#include <functional>
#include <stdexcept>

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

// The records as QJsonDocument writes an indented array of them, one record at a time: "[", each
// object one level in, "," between them, "]". A year of quarters is never held as one array.
class RecordWriter {
public:
    using Sink = std::function<void(const QByteArray &bytes)>;
    explicit RecordWriter(Sink sink) : m_sink(std::move(sink)) { m_text = "[\n"; }

    void add(const QJsonObject &record)
    {
        if (m_any)
            m_text += ",\n";
        m_any = true;
        const QByteArray object = QJsonDocument(record).toJson(QJsonDocument::Indented);
        // Line by line one level in; the object's own text ends with a line break.
        qsizetype start = 0;
        while (start < object.size()) {
            qsizetype end = object.indexOf('\n', start);
            if (end < 0)
                end = object.size();
            m_text += "    ";
            m_text += object.mid(start, end - start);
            if (end + 1 < object.size())
                m_text += '\n';
            start = end + 1;
        }
        if (m_text.size() >= BufferedBytes)
            flush();
    }

    void finish()
    {
        m_text += m_any ? "\n]\n" : "]\n";
        flush();
    }

private:
    static constexpr qsizetype BufferedBytes = 1 << 16;

    void flush()
    {
        m_sink(m_text);
        m_text.clear();
    }

    Sink m_sink;
    QByteArray m_text;
    bool m_any = false;
};

// Every record of `rows` in order to `writer`; counts in `out`.
void writeRecords(const reporting::RowSource &rows, RecordWriter &writer, TraceabilityRecords &out)
{
    // The maps live from the library's load to its unload; building is harmless when they exist.
    fieldmaps::buildFieldMaps();
    const fieldmaps::FieldMap &map = *fieldmaps::ListaCarcacaPesoLote;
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
        writer.add(fieldmaps::recordFromRow(map, values));
        ++out.records;
    }
    writer.finish();
}

} // namespace

TraceabilityRecords traceabilityRecords(const reporting::RowSource &rows)
{
    TraceabilityRecords out;
    QByteArray json;
    RecordWriter writer([&json](const QByteArray &bytes) { json += bytes; });
    writeRecords(rows, writer, out);
    out.json = std::move(json);
    return out;
}

TraceabilityRecords writeTraceabilityJson(const QString &path, const reporting::RowSource &rows,
                                          const reporting::SafeFileWriter::CommitRunner &run)
{
    // A target that cannot be written fails before the rows are read.
    auto file = std::make_shared<reporting::SafeFileWriter>(path);
    bool failed = false;
    RecordWriter writer([&file, &failed](const QByteArray &bytes) {
        // After a short write the file fails on commit with the first reason.
        if (!failed && file->device()->write(bytes) != bytes.size()) {
            failed = true;
            file->fail(file->device()->errorString());
        }
    });
    TraceabilityRecords out;
    try {
        writeRecords(rows, writer, out);
    } catch (const std::invalid_argument &error) {
        throw reporting::ReportError(QString::fromStdString(error.what()));
    }
    reporting::SafeFileWriter::commitWith(std::move(file), run);
    return out;
}

} // namespace r13::report
