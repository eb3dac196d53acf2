#pragma once

#include "db/FieldType.h"
#include "db/ProviderFlags.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace r13::db {

class DataSet;

// One column of a data set, read and written at the data set's current row. Owned by its
// data set; stays valid while the data set is reopened with the same columns.
class Field {
public:
    Field(DataSet &dataSet, int index) : m_dataSet(&dataSet), m_index(index) {}
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    int index() const { return m_index; }
    QString fieldName() const;
    FieldType type() const;
    int precision() const;
    int scale() const;

    ProviderFlags providerFlags() const { return m_providerFlags; }
    void setProviderFlags(ProviderFlags flags) { m_providerFlags = flags; }
    bool required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }

    // At the current row; a data set without a current row reads as null.
    bool isNull() const;
    QVariant value() const;
    QString asString() const;
    double asDouble() const; // throws DbError for text that is not a number
    int asInt() const;       // rounds; throws DbError for text that is not a number or out of range
    qint64 asLargeInt() const;
    QDateTime asDateTime() const; // also from a day number
    QByteArray asBytes() const;

    // A local edit of the current row, converted to the field's type; never written back.
    void setValue(const QVariant &value);

private:
    DataSet *m_dataSet;
    int m_index;
    ProviderFlags m_providerFlags = ProviderFlags(pfInUpdate) | pfInWhere;
    bool m_required = false;
};

} // namespace r13::db
