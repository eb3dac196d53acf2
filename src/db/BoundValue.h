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
};

// Parameter values by parameterKey() (the name in capitals).
using ParamValues = QHash<QString, BoundValue>;

// A statement with its values, run ahead of another one as a unit (see Query::setPrelude).
struct SqlStatement {
    QString sql;
    ParamValues values;
};

} // namespace r13::db
