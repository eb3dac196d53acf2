#pragma once

#include "db/ColumnCells.h"
#include "db/FieldType.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace r13::db {

struct ColumnInfo {
    QString name;
    ColumnType driverType; // as the driver reports it
    ColumnType type;       // after the connection's mapping rules
};

// Rows of a result held column by column (see ColumnCells); a null cell is an invalid QVariant.
// Each cell already holds the Qt type of its column's mapped type (see FieldValue.h).
struct RowSet {
    std::vector<ColumnInfo> columns;
    std::vector<ColumnCells> cells; // one per column once there are rows

    int columnCount() const { return int(columns.size()); }
    int rowCount() const { return cells.empty() ? 0 : cells.front().size(); }
    // Valid until the next edit of the column.
    const QVariant &at(int row, int column) const { return cells[size_t(column)].at(row); }
    void set(int row, int column, const QVariant &value) { cells[size_t(column)].set(row, value); }
    // A row of values as stored, one per column in order (rows made without a database).
    void appendRow(const std::vector<QVariant> &values)
    {
        cells.resize(columns.size());
        for (size_t c = 0; c < cells.size(); ++c)
            cells[c].append(c < values.size() ? values[c] : QVariant());
    }
};

// Outcome of one statement: its rows when it returns columns, else the rows it changed.
struct StatementResult {
    bool hasColumns = false;
    RowSet rows;
    qint64 rowsAffected = 0;
};

} // namespace r13::db
