#pragma once

#include "db/Backend.h"
#include "db/OdbcManager.h"
#include "platform/DynamicLibrary.h"

#include <QString>
#include <QVariant>
#include <mutex>

namespace r13::db {

// Statements sent through a QtSql driver (QOCI or QODBC to the suite's Oracle) exactly as
// written. The QSqlQuery lives only inside run(), so the connection can always be removed.
class QtSqlBackend : public Backend {
public:
    explicit QtSqlBackend(QString connectionName);

    StatementResult run(const QString &sql, const ParamValues &values, const QList<MapRule> &rules,
                        const Progress &progress) override;
    // Through ODBC: SQLCancel on the running statement's handle. Other drivers stop between
    // fetched rows only.
    void interrupt() override;

    // The driver's type of a result column, from what QtSql tells of it (Oracle NUMBER(p,s)
    // arrives as a number with length p and precision s).
    static ColumnType columnTypeOf(int metaTypeId, int length, int precision);

    // The value QtSql binds for `bound`; a null is a null QVariant of its column's type.
    static QVariant qtValueOf(const BoundValue &bound);

private:
    class Running;
    using Cancel = short(R13_ODBC_API *)(void *statement);

    QString m_connectionName;
    platform::DynamicLibrary m_odbc; // the driver manager, when the driver is QODBC
    Cancel m_cancel = nullptr;
    std::mutex m_mutex;
    void *m_statement = nullptr; // the ODBC statement running now, under m_mutex
};

} // namespace r13::db
