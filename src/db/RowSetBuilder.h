#pragma once

#include "db/RowSet.h"
#include "db/TypeMapping.h"

#include <functional>

namespace r13::db {

// Collects the raw cells of a result, then gives every column its mapped type and converts each
// distinct value of a column once. Equal texts and numbers of a column are held once (see
// ColumnCells), which keeps large reports small while they are read and after.
class RowSetBuilder {
public:
    // A driver type of Unknown makes the column take the kind of its values.
    void addColumn(const QString &name, const ColumnType &driverType);
    int columnCount() const { return int(m_rows.columns.size()); }
    // Cells arrive row by row, left to right; a null cell is an invalid QVariant.
    void append(const QVariant &raw);

    // `tick`, when given, runs every few hundred values converted (what it throws stops the
    // conversion, the rows are lost).
    RowSet finish(const QList<MapRule> &rules, const std::function<void()> &tick = {});

private:
    ColumnType inferredType(int column) const;

    RowSet m_rows;
    size_t m_next = 0; // column of the next cell
};

} // namespace r13::db
