#include "db/FieldType.h"

namespace r13::db {

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Unknown:
        return QStringLiteral("Unknown");
    case FieldType::String:
        return QStringLiteral("String");
    case FieldType::Int8:
        return QStringLiteral("Int8");
    case FieldType::Int16:
        return QStringLiteral("Int16");
    case FieldType::Int32:
        return QStringLiteral("Int32");
    case FieldType::Int64:
        return QStringLiteral("Int64");
    case FieldType::Double:
        return QStringLiteral("Double");
    case FieldType::Bcd:
        return QStringLiteral("Bcd");
    case FieldType::FmtBcd:
        return QStringLiteral("FmtBcd");
    case FieldType::DateTime:
        return QStringLiteral("DateTime");
    case FieldType::DateTimeStamp:
        return QStringLiteral("DateTimeStamp");
    case FieldType::Blob:
        return QStringLiteral("Blob");
    }
    return QStringLiteral("Unknown");
}

bool isIntegerType(FieldType type)
{
    return type == FieldType::Int8 || type == FieldType::Int16 || type == FieldType::Int32 ||
           type == FieldType::Int64;
}

bool isNumericType(FieldType type)
{
    return isIntegerType(type) || type == FieldType::Double || type == FieldType::Bcd ||
           type == FieldType::FmtBcd;
}

bool isDateTimeType(FieldType type)
{
    return type == FieldType::DateTime || type == FieldType::DateTimeStamp;
}

} // namespace r13::db
