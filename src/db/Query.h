#pragma once

#include "db/BoundValue.h"
#include "db/DataSet.h"
#include "db/SqlParameters.h"
#include "db/TaggedValue.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <vector>

namespace r13::db {

class Connection;

// A statement on a connection: SQL as lines (joined with "\n"), named parameters ":NAME"
// or ":1" matched without regard to case (a name used several times takes one value), and
// when opened all its rows in memory. The driver's statement is released inside every call,
// so nothing of the database stays held between calls. The connection must outlive the query.
class Query : public DataSet {
public:
    explicit Query(Connection &connection);
    Query(Connection &connection, const QStringList &sql);

    Connection &connection() const { return *m_connection; }

    // The lines may be edited in place; the parameters follow the text at the next bind or run.
    QStringList &sql() { return m_sql; }
    const QStringList &sql() const { return m_sql; }
    void setSql(const QStringList &lines) { m_sql = lines; }
    QString statement() const { return m_sql.join(QLatin1Char('\n')); }
    // Distinct parameter names of the statement, in capitals, in order of first use.
    QStringList parameterNames() const;

    // Each throws DbError for a name the statement does not use.
    void bindDouble(const QString &name, double value);
    void bindInt32(const QString &name, qint32 value);
    void bindInt16(const QString &name, qint16 value);
    void bindDate(const QString &name, const QDate &value);
    void bindDateTime(const QString &name, const QDateTime &value);
    void bindText(const QString &name, const QString &value);
    // A null of the column's type `type` (Double, Int32, Int16, Date, DateTime or Text).
    void bindNull(const QString &name, BindKind type);
    // By the tag: 2, 3, 17 as integers, 4, 5, 6 as doubles, 7 as a date-time, 256 and 258 as
    // text, null and empty as a text null (which the database converts to any column's type). Any other tag
    // throws DbError "Tipo de dado inválido ..." and binds nothing.
    void bindTagged(const QString &name, const TaggedValue &value);
    void clearBindings() { m_values.clear(); }
    // The value bound to `name`, or a Null kind when none is.
    BoundValue boundValue(const QString &name) const { return m_values.value(parameterKey(name)); }

    // Statements run just before this one at every run, with nothing of the session's between
    // them: a request's work-table rows that this statement reads.
    void setPrelude(std::vector<SqlStatement> statements) { m_prelude = std::move(statements); }

    // Runs the statement (again, when already open) and holds its rows, current row the first.
    // Throws DbError for a parameter without a value, a database error, or a statement that
    // returns no rows (which has run by then).
    void open();
    // Runs a statement that returns no rows; gives the number of rows it changed.
    qint64 execute();
    void close() { clear(); }

    // Runs the statement and hands over its rows without holding them (for client data sets).
    RowSet fetch();

private:
    void bind(const QString &name, BindKind kind, const QVariant &value, BindKind nullType = BindKind::Text);
    StatementResult run();

    Connection *m_connection;
    QStringList m_sql;
    ParamValues m_values;
    std::vector<SqlStatement> m_prelude;
};

} // namespace r13::db
