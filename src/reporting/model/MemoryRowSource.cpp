/*
 * Stores a table as parallel columns, one per field name. appendRow extends each column by one
 * value, so their lengths match m_rowCount, and value() relies on that when it indexes.
 */
#include "reporting/model/MemoryRowSource.h"

#include <stdexcept>

namespace r13::reporting {

MemoryRowSource::MemoryRowSource(const QStringList &fieldNames)
    : m_names(fieldNames), m_columns(size_t(fieldNames.size()))
{
}

void MemoryRowSource::appendRow(const QVariantList &values)
{
    // Checked before any column is touched, so a rejected row leaves the table unchanged.
    if (values.size() > m_names.size())
        throw std::invalid_argument("MemoryRowSource::appendRow: more values than fields");
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i].push_back(qsizetype(i) < values.size() ? values.at(qsizetype(i)) : QVariant());
    ++m_rowCount;
}

void MemoryRowSource::reserve(int rows)
{
    for (auto &column : m_columns)
        column.reserve(size_t(rows));
}

void MemoryRowSource::clear()
{
    // The field names and the columns themselves stay, so rows can be appended again.
    for (auto &column : m_columns)
        column.clear();
    m_rowCount = 0;
}

int MemoryRowSource::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i) {
        // Case is ignored, and the first of several matching names wins.
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant MemoryRowSource::value(int row, int field) const
{
    // An index out of range, including the -1 from fieldIndex, gives a null value.
    if (field < 0 || size_t(field) >= m_columns.size() || row < 0 || row >= m_rowCount)
        return {};
    return m_columns[size_t(field)][size_t(row)];
}

} // namespace r13::reporting
