#pragma once

#include "db/FieldType.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace r13::db {

// Converts a value read from the driver into the Qt type a column of `type` holds:
// int for Int8/16/32, qlonglong for Int64 and for whole exact decimals (Bcd with scale 0),
// double for Double/FmtBcd and Bcd with decimals, QDateTime for the date-time types (day
// numbers and ISO texts are read), QString for String, QByteArray for Blob.
// Null stays an invalid QVariant; a value that cannot be converted becomes null.
QVariant toStoredValue(const QVariant &raw, const ColumnType &type);

// Plain text: numbers with a decimal point, whole numbers without decimals, no exponent;
// date-times in the short date format, with " hh:mm:ss" when the time is not midnight; null is empty.
QString valueAsString(const QVariant &v);
// Null is 0; text that is not a number throws DbError naming `fieldName`.
double valueAsDouble(const QVariant &v, const QString &fieldName);
// Rounds numbers to the nearest whole number; null is 0; throws DbError like valueAsDouble.
qint64 valueAsInt64(const QVariant &v, const QString &fieldName);
// Numbers are read as day numbers; null gives an invalid QDateTime.
QDateTime valueAsDateTime(const QVariant &v, const QString &fieldName);
QByteArray valueAsBytes(const QVariant &v);

// Text as the grids show it: dates as valueAsString writes them, numbers with
// a decimal comma and no thousands separator.
QString displayText(const QVariant &v);

} // namespace r13::db
