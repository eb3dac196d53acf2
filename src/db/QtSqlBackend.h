#pragma once

#include "db/Backend.h"

#include <QString>
#include <QVariant>

namespace r13::db {

// Statements sent through a QtSql driver (QOCI or QODBC to the suite's Oracle) exactly as
// written. The QSqlQuery lives only inside run(), so the connection can always be removed.
class QtSqlBackend : public Backend {
public:
    explicit QtSqlBackend(QString connectionName) : m_connectionName(std::move(connectionName)) {}

    StatementResult run(const QString &sql, const ParamValues &values, const QList<MapRule> &rules,
                        const Progress &progress) override;

    // The driver's type of a result column, from what QtSql tells of it (Oracle NUMBER(p,s)
    // arrives as a number with length p and precision s).
    static ColumnType columnTypeOf(int metaTypeId, int length, int precision);

    // The value QtSql binds for `bound`; a null is a null QVariant of its column's type.
    static QVariant qtValueOf(const BoundValue &bound);

private:
    QString m_connectionName;
};

} // namespace r13::db
