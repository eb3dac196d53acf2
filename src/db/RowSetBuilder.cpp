#include "db/RowSetBuilder.h"

#include "db/FieldValue.h"

namespace r13::db {

void RowSetBuilder::addColumn(const QString &name, const ColumnType &driverType)
{
    m_rows.columns.push_back({name, driverType, driverType});
    m_rows.cells.emplace_back();
}

void RowSetBuilder::append(const QVariant &raw)
{
    const size_t column = m_next;
    m_next = (m_next + 1) % m_rows.columns.size();
    m_rows.cells[column].append(raw);
}

ColumnType RowSetBuilder::inferredType(int column) const
{
    bool anyText = false;
    bool anyReal = false;
    bool anyWhole = false;
    bool anyBlob = false;
    for (const QVariant &v : m_rows.cells[size_t(column)].values()) {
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
        ColumnCells &cells = m_rows.cells[size_t(c)];
        if (tick)
            tick();
        cells.endReading();
        if (info.driverType.type == FieldType::Unknown)
            info.driverType = inferredType(c);
        info.type = applyMapRules(rules, info.driverType);
        // Each distinct value once: building a local QDateTime consults the time zone, which is
        // slow, and sorted reports repeat their dates and texts.
        std::vector<QVariant> &values = cells.values();
        for (size_t i = 1; i < values.size(); ++i) {
            if (tick && i % 256 == 0)
                tick();
            QVariant &value = values[i];
            if (info.type.type == FieldType::String && value.userType() == QMetaType::QString)
                continue;
            value = toStoredValue(value, info.type);
        }
    }
    RowSet out = std::move(m_rows);
    m_rows = RowSet();
    m_next = 0;
    return out;
}

} // namespace r13::db
