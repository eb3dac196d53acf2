#pragma once

#include <QString>

namespace r13::db {

// Column types as the driver delivers them and as the application receives them after the
// connection's mapping rules. Exact decimals (Bcd, FmtBcd) are held as doubles in memory.
enum class FieldType {
    Unknown,
    String,
    Int8,
    Int16,
    Int32,
    Int64,
    Double,
    Bcd,    // exact decimal, whole numbers or few decimals
    FmtBcd, // wide exact decimal
    DateTime,
    DateTimeStamp,
    Blob,
};

// A column's type with its declared precision (digits) and scale (digits after the point).
struct ColumnType {
    FieldType type = FieldType::Unknown;
    int precision = 0;
    int scale = 0;

    friend bool operator==(const ColumnType &, const ColumnType &) = default;
};

QString fieldTypeName(FieldType type);

bool isIntegerType(FieldType type);
bool isNumericType(FieldType type);
bool isDateTimeType(FieldType type);

} // namespace r13::db
