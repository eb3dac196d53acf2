#pragma once

#include "db/FieldType.h"

#include <QList>
#include <QString>

namespace r13::db {

// One rule of a connection's result-type mapping: a column whose driver type is `source`,
// with precision and scale inside the inclusive ranges, reaches the application as `target`.
// A range of -1..-1 means "any".
struct MapRule {
    FieldType source = FieldType::Unknown;
    int precisionMin = -1;
    int precisionMax = -1;
    int scaleMin = -1;
    int scaleMax = -1;
    FieldType target = FieldType::Unknown;
};

// The first rule that matches decides; a column no rule matches keeps the driver's type.
ColumnType applyMapRules(const QList<MapRule> &rules, const ColumnType &driverType);

// The rules of the session's main connection.
QList<MapRule> mainConnectionRules();

// The driver type the embedded database reports for a column declared as `declaredType`
// (e.g. "NUMBER(12,3)", "VARCHAR2(40)", "DATE"). An empty declaration (a computed column)
// gives Unknown: the caller then takes the kind of the column's values.
ColumnType embeddedDeclaredType(const QString &declaredType);

} // namespace r13::db
