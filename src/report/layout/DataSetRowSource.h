#pragma once

#include "reporting/model/RowSource.h"

namespace r13::db {
class ClientDataSet;
}

namespace r13::report {

// A report pipeline over a client data set: the report reads the rows the data set holds in
// memory, in its order, and opens the data set itself (with its query's current parameters)
// when it finds it closed. The data set must outlive the pipeline.
class DataSetRowSource : public reporting::RowSource {
public:
    explicit DataSetRowSource(db::ClientDataSet &dataSet) : m_dataSet(dataSet) {}

    db::ClientDataSet &dataSet() const { return m_dataSet; }

    void open() override; // throws DbError; the data set then stays closed
    bool isOpen() const override;
    int rowCount() const override;
    int fieldCount() const override;
    int fieldIndex(const QString &name) const override;
    QVariant value(int row, int field) const override;

private:
    db::ClientDataSet &m_dataSet;
};

} // namespace r13::report
