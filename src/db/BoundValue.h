#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace r13::db {

// How a parameter value goes to the database.
enum class BindKind { Null, Double, Int32, Int16, Date, DateTime, Text };

struct BoundValue {
    BindKind kind = BindKind::Null;
    QVariant value; // double, int, QDate, QDateTime or QString as `kind` says
    // For a Null, the type of the column it stands for (never Null): Oracle cannot convert a
    // null sent without a type (ODBC sends it as binary) into a number or a date.
    BindKind nullType = BindKind::Text;
};

// Parameter values by parameterKey() (the name in capitals).
using ParamValues = QHash<QString, BoundValue>;

// A statement with its values, run ahead of another one as a unit (see Query::setPrelude).
struct SqlStatement {
    QString sql;
    ParamValues values;
};

} // namespace r13::db
