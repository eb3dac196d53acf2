#include "db/Field.h"

#include "db/DataSet.h"
#include "db/DbError.h"
#include "db/FieldValue.h"

#include <limits>

namespace r13::db {

QString Field::fieldName() const
{
    return m_dataSet->column(m_index).name;
}

FieldType Field::type() const
{
    return m_dataSet->column(m_index).type.type;
}

int Field::precision() const
{
    return m_dataSet->column(m_index).type.precision;
}

int Field::scale() const
{
    return m_dataSet->column(m_index).type.scale;
}

QVariant Field::value() const
{
    const int row = m_dataSet->currentRow();
    return row < 0 ? QVariant() : m_dataSet->cell(row, m_index);
}

bool Field::isNull() const
{
    return !value().isValid();
}

QString Field::asString() const
{
    return valueAsString(value());
}

double Field::asDouble() const
{
    return valueAsDouble(value(), fieldName());
}

qint64 Field::asLargeInt() const
{
    return valueAsInt64(value(), fieldName());
}

int Field::asInt() const
{
    const qint64 v = asLargeInt();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw DbError(QStringLiteral("O valor %1 do campo '%2' não cabe num inteiro de 32 bits.")
                          .arg(v)
                          .arg(fieldName()));
    return int(v);
}

QDateTime Field::asDateTime() const
{
    return valueAsDateTime(value(), fieldName());
}

QByteArray Field::asBytes() const
{
    return valueAsBytes(value());
}

void Field::setValue(const QVariant &value)
{
    const int row = m_dataSet->currentRow();
    if (row < 0)
        throw DbError(QStringLiteral("Não há registro corrente para alterar o campo '%1'.").arg(fieldName()));
    m_dataSet->setCell(row, m_index, value);
}

} // namespace r13::db
