#include "db/RowSetBuilder.h"

#include "db/FieldValue.h"

#include <iterator>

namespace r13::db {

namespace {

// Past this many distinct texts a column is not worth sharing (times, free text).
constexpr qsizetype maxSharedTexts = 4096;
// Cells of a block of the result while it is read.
constexpr size_t ChunkCells = 65536;

} // namespace

void RowSetBuilder::addColumn(const QString &name, const ColumnType &driverType)
{
    m_rows.columns.push_back({name, driverType, driverType});
    m_texts.emplace_back();
    m_previousText.emplace_back();
}

void RowSetBuilder::append(QVariant raw)
{
    const size_t column = m_next;
    m_next = (m_next + 1) % m_rows.columns.size();
    if (raw.userType() == QMetaType::QString) {
        const QString text = raw.toString();
        QString &previous = m_previousText[column];
        // Sorted reports repeat a column's text row after row: the cheap test comes first.
        if (text == previous && !previous.isNull()) {
            raw = previous;
        } else {
            QSet<QString> &texts = m_texts[column];
            const auto it = texts.constFind(text);
            if (it != texts.constEnd()) {
                raw = *it;
                previous = *it;
            } else if (texts.size() < maxSharedTexts) {
                texts.insert(text);
                previous = text;
            }
        }
    }
    if (m_chunks.empty() || m_chunks.back().size() == ChunkCells) {
        m_chunks.emplace_back();
        m_chunks.back().reserve(ChunkCells);
    }
    m_chunks.back().push_back(std::move(raw));
    ++m_cellCount;
}

const QVariant &RowSetBuilder::chunkCell(size_t index) const
{
    return m_chunks[index / ChunkCells][index % ChunkCells];
}

ColumnType RowSetBuilder::inferredType(int column) const
{
    bool anyText = false;
    bool anyReal = false;
    bool anyWhole = false;
    bool anyBlob = false;
    const size_t columns = m_rows.columns.size();
    for (size_t index = size_t(column); index < m_cellCount; index += columns) {
        const QVariant &v = chunkCell(index);
        switch (v.userType()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
            anyWhole = true;
            break;
        case QMetaType::Double:
            anyReal = true;
            break;
        case QMetaType::QByteArray:
            anyBlob = true;
            break;
        case QMetaType::QString:
            anyText = true;
            break;
        default:
            break;
        }
    }
    if (anyText)
        return {FieldType::String, 0, 0};
    if (anyBlob)
        return {FieldType::Blob, 0, 0};
    if (anyReal)
        return {FieldType::Double, 0, 0};
    if (anyWhole)
        return {FieldType::Int64, 0, 0};
    return {FieldType::String, 0, 0};
}

RowSet RowSetBuilder::finish(const QList<MapRule> &rules, const std::function<void()> &tick)
{
    for (int c = 0; c < m_rows.columnCount(); ++c) {
        ColumnInfo &info = m_rows.columns[size_t(c)];
        if (tick)
            tick();
        if (info.driverType.type == FieldType::Unknown)
            info.driverType = inferredType(c);
        info.type = applyMapRules(rules, info.driverType);
    }
    m_rows.cells.reserve(m_cellCount);
    for (std::vector<QVariant> &chunk : m_chunks) {
        if (tick)
            tick();
        std::move(chunk.begin(), chunk.end(), std::back_inserter(m_rows.cells));
        std::vector<QVariant>().swap(chunk);
    }
    m_chunks.clear();
    m_cellCount = 0;
    const int rowCount = m_rows.rowCount();
    // Building a local QDateTime consults the time zone, which is slow; sorted reports repeat
    // their dates, so each column remembers its last day number.
    std::vector<double> lastDay(m_rows.columns.size(), -1e300);
    std::vector<QVariant> lastDate(m_rows.columns.size());
    for (int row = 0; row < rowCount; ++row) {
        if (tick && row % 256 == 255)
            tick();
        for (int c = 0; c < m_rows.columnCount(); ++c) {
            QVariant &cell = m_rows.at(row, c);
            if (!cell.isValid())
                continue;
            const ColumnType &type = m_rows.columns[size_t(c)].type;
            // Texts already shared stay shared: only convert what is not yet of the right kind.
            if (type.type == FieldType::String && cell.userType() == QMetaType::QString)
                continue;
            if (isDateTimeType(type.type) && cell.userType() == QMetaType::Double) {
                const double day = cell.toDouble();
                if (day != lastDay[size_t(c)]) {
                    lastDay[size_t(c)] = day;
                    lastDate[size_t(c)] = toStoredValue(cell, type);
                }
                cell = lastDate[size_t(c)];
                continue;
            }
            cell = toStoredValue(cell, type);
        }
    }
    m_texts.clear();
    m_previousText.clear();
    RowSet out = std::move(m_rows);
    m_rows = RowSet();
    m_next = 0;
    return out;
}

} // namespace r13::db
