#pragma once

#include "db/DataSet.h"
#include "db/FieldValue.h"

#include <initializer_list>
#include <vector>

// A data set filled straight from values, for tests that need no database.
class MemoryDataSet : public r13::db::DataSet {
public:
    struct Column {
        QString name;
        r13::db::FieldType type;
    };

    void fill(std::initializer_list<Column> columns,
              std::initializer_list<std::initializer_list<QVariant>> rows)
    {
        r13::db::RowSet set;
        for (const Column &c : columns)
            set.columns.push_back({c.name, {c.type, 10, 0}, {c.type, 10, 0}});
        for (const auto &row : rows) {
            std::vector<QVariant> values;
            for (const QVariant &v : row)
                values.push_back(r13::db::toStoredValue(v, set.columns[values.size()].type));
            set.appendRow(values);
        }
        load(std::move(set));
    }
    void close() { clear(); }
};
