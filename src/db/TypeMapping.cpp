#include "db/TypeMapping.h"

#include <QRegularExpression>

namespace r13::db {

namespace {

bool inRange(int value, int min, int max)
{
    return (min < 0 || value >= min) && (max < 0 || value <= max);
}

} // namespace

ColumnType applyMapRules(const QList<MapRule> &rules, const ColumnType &driverType)
{
    for (const MapRule &rule : rules) {
        if (rule.source == driverType.type &&
            inRange(driverType.precision, rule.precisionMin, rule.precisionMax) &&
            inRange(driverType.scale, rule.scaleMin, rule.scaleMax)) {
            return {rule.target, driverType.precision, driverType.scale};
        }
    }
    return driverType;
}

QList<MapRule> mainConnectionRules()
{
    return {
        {FieldType::FmtBcd, 0, 38, 1, 38, FieldType::Double},
        {FieldType::Bcd, 0, 2, 0, 0, FieldType::Int8},
        {FieldType::Bcd, 3, 4, 0, 0, FieldType::Int16},
        {FieldType::Bcd, 5, 8, 0, 0, FieldType::Int32},
        {FieldType::DateTime, -1, -1, -1, -1, FieldType::DateTimeStamp},
    };
}

ColumnType embeddedDeclaredType(const QString &declaredType)
{
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*([A-Z_0-9 ]*?)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = shape.match(declaredType);
    if (!m.hasMatch())
        return {FieldType::String, 0, 0};
    const QString base = m.captured(1).toUpper().simplified();
    const int precision = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const int scale = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();

    if (base.isEmpty())
        return {FieldType::Unknown, 0, 0};
    if (base == QLatin1String("NUMBER") || base == QLatin1String("NUMERIC") ||
        base == QLatin1String("DECIMAL")) {
        if (precision == 0) // unconstrained NUMBER: any scale, as Oracle's wide decimal
            return {FieldType::FmtBcd, 38, 0};
        if (scale > 0)
            return {FieldType::FmtBcd, precision, scale};
        return {FieldType::Bcd, precision, 0};
    }
    if (base == QLatin1String("INTEGER") || base == QLatin1String("INT") || base == QLatin1String("SMALLINT"))
        return {FieldType::Bcd, 38, 0};
    if (base == QLatin1String("FLOAT") || base == QLatin1String("REAL") || base == QLatin1String("DOUBLE") ||
        base == QLatin1String("DOUBLE PRECISION") || base == QLatin1String("BINARY_DOUBLE") ||
        base == QLatin1String("BINARY_FLOAT"))
        return {FieldType::Double, 0, 0};
    if (base == QLatin1String("DATE") || base.startsWith(QLatin1String("TIMESTAMP")) ||
        base == QLatin1String("DATETIME"))
        return {FieldType::DateTime, 0, 0};
    if (base == QLatin1String("BLOB") || base == QLatin1String("RAW") || base == QLatin1String("LONG RAW"))
        return {FieldType::Blob, precision, 0};
    // VARCHAR2, CHAR, NVARCHAR2, CLOB, TEXT and anything else the schema writes as text.
    return {FieldType::String, precision, 0};
}

} // namespace r13::db
