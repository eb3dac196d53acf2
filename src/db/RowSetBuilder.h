#pragma once

#include "db/RowSet.h"
#include "db/TypeMapping.h"

#include <QSet>
#include <functional>
#include <vector>

namespace r13::db {

// Collects the raw cells of a result, then gives every column its mapped type and converts
// the cells once. Repeated texts of a column share one string, which keeps large reports small.
class RowSetBuilder {
public:
    // A driver type of Unknown makes the column take the kind of its values.
    void addColumn(const QString &name, const ColumnType &driverType);
    int columnCount() const { return int(m_rows.columns.size()); }
    // Cells arrive row by row, left to right; a null cell is an invalid QVariant.
    void append(QVariant raw);

    // `tick`, when given, runs every few hundred rows converted (what it throws stops the
    // conversion, the rows are lost).
    RowSet finish(const QList<MapRule> &rules, const std::function<void()> &tick = {});

private:
    ColumnType inferredType(int column) const;
    const QVariant &chunkCell(size_t index) const;

    RowSet m_rows; // the columns; the cells wait in m_chunks until finish()
    // Cells in blocks of a fixed size: a growing vector of a large result would move all of its
    // cells at once, time after time.
    std::vector<std::vector<QVariant>> m_chunks;
    size_t m_cellCount = 0;
    std::vector<QSet<QString>> m_texts;
    std::vector<QString> m_previousText;
    size_t m_next = 0; // column of the next cell
};

} // namespace r13::db
