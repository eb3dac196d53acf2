#pragma once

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

// Rows of a result held in one row-major vector of cells; a null cell is an invalid QVariant.
// Each cell already holds the Qt type of its column's mapped type (see FieldValue.h).
struct RowSet {
    std::vector<ColumnInfo> columns;
    std::vector<QVariant> cells;

    int columnCount() const { return int(columns.size()); }
    int rowCount() const { return columns.empty() ? 0 : int(cells.size() / columns.size()); }
    const QVariant &at(int row, int column) const
    {
        return cells[size_t(row) * columns.size() + size_t(column)];
    }
    QVariant &at(int row, int column) { return cells[size_t(row) * columns.size() + size_t(column)]; }
};

// Outcome of one statement: its rows when it returns columns, else the rows it changed.
struct StatementResult {
    bool hasColumns = false;
    RowSet rows;
    qint64 rowsAffected = 0;
};

} // namespace r13::db
