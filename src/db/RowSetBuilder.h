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

    RowSet m_rows;
    std::vector<QSet<QString>> m_texts;
    std::vector<QString> m_previousText;
    size_t m_next = 0; // column of the next cell
};

} // namespace r13::db
