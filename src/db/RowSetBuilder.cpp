#include "db/RowSetBuilder.h"

#include "db/FieldValue.h"

namespace r13::db {

namespace {

// Past this many distinct texts a column is not worth sharing (times, free text).
constexpr qsizetype maxSharedTexts = 4096;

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
    m_rows.cells.push_back(std::move(raw));
}

ColumnType RowSetBuilder::inferredType(int column) const
{
    bool anyText = false;
    bool anyReal = false;
    bool anyWhole = false;
    bool anyBlob = false;
    for (int row = 0; row < m_rows.rowCount(); ++row) {
        const QVariant &v = m_rows.at(row, column);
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
        if (info.driverType.type == FieldType::Unknown)
            info.driverType = inferredType(c);
        info.type = applyMapRules(rules, info.driverType);
    }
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
