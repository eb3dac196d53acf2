#include "report/layout/DataSetRowSource.h"

#include "db/ClientDataSet.h"

namespace r13::report {

void DataSetRowSource::open()
{
    m_dataSet.open();
}

bool DataSetRowSource::isOpen() const
{
    return m_dataSet.isOpen();
}

int DataSetRowSource::rowCount() const
{
    return m_dataSet.isOpen() ? m_dataSet.rowCount() : 0;
}

int DataSetRowSource::fieldCount() const
{
    return m_dataSet.fieldCount();
}

int DataSetRowSource::fieldIndex(const QString &name) const
{
    const db::Field *field = m_dataSet.findField(name);
    return field ? field->index() : -1;
}

QVariant DataSetRowSource::value(int row, int field) const
{
    return m_dataSet.cell(row, field);
}

} // namespace r13::report
