#include "db/QtSqlBackend.h"

#include "db/DbError.h"
#include "db/RowSetBuilder.h"
#include "db/SqlParameters.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

namespace r13::db {

namespace {

int metaTypeIdOf(const QSqlField &field)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return field.metaType().id();
#else
    return int(field.type());
#endif
}

QVariant nullOf(int metaTypeId)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QVariant(QMetaType(metaTypeId));
#else
    return QVariant(QVariant::Type(metaTypeId));
#endif
}

// A null keeps its column's type: an invalid QVariant reaches ODBC as binary, which Oracle
// cannot convert into a number or a date.
QVariant typedNull(BindKind type)
{
    switch (type) {
    case BindKind::Double:
        return nullOf(QMetaType::Double);
    case BindKind::Int32:
    case BindKind::Int16:
        return nullOf(QMetaType::Int);
    case BindKind::Date:
    case BindKind::DateTime:
        return nullOf(QMetaType::QDateTime);
    case BindKind::Null:
    case BindKind::Text:
        break;
    }
    return nullOf(QMetaType::QString);
}

} // namespace

QVariant QtSqlBackend::qtValueOf(const BoundValue &bound)
{
    switch (bound.kind) {
    case BindKind::Null:
        return typedNull(bound.nullType);
    case BindKind::Double:
        return bound.value.toDouble();
    case BindKind::Int32:
    case BindKind::Int16:
        return bound.value.toInt();
    case BindKind::Date:
        return QDateTime(bound.value.toDate(), QTime(0, 0));
    case BindKind::DateTime:
        return bound.value.toDateTime();
    case BindKind::Text:
        return bound.value.toString();
    }
    return {};
}

namespace {

DbError errorOf(const QSqlError &error, const QString &sql)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return DbError(text, text, sql);
}

} // namespace

// Makes the query's ODBC statement the one interrupt() cancels, while it lives.
class QtSqlBackend::Running {
public:
    Running(QtSqlBackend &backend, const QSqlQuery &query) : m_backend(backend)
    {
        const QVariant handle = query.result() ? query.result()->handle() : QVariant();
        // Qt 5 names the type SQLHANDLE, Qt 6 by what it is.
        if (!m_backend.m_cancel || !handle.isValid() ||
            (qstrcmp(handle.typeName(), "SQLHANDLE") != 0 && qstrcmp(handle.typeName(), "void*") != 0))
            return;
        const std::lock_guard lock(m_backend.m_mutex);
        m_backend.m_statement = *static_cast<void *const *>(handle.constData());
    }
    ~Running()
    {
        const std::lock_guard lock(m_backend.m_mutex);
        m_backend.m_statement = nullptr;
    }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

private:
    QtSqlBackend &m_backend;
};

QtSqlBackend::QtSqlBackend(QString connectionName) : m_connectionName(std::move(connectionName))
{
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // The driver already loaded the manager; this only finds it again.
    if (db.driverName() == QLatin1String("QODBC") && m_odbc.open(OdbcManagerFile))
        m_cancel = m_odbc.function<Cancel>("SQLCancel");
}

void QtSqlBackend::interrupt()
{
    const std::lock_guard lock(m_mutex);
    if (m_statement && m_cancel)
        m_cancel(m_statement);
}

ColumnType QtSqlBackend::columnTypeOf(int metaTypeId, int length, int precision)
{
    switch (metaTypeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        if (precision > 0 && precision <= 38)
            return {FieldType::FmtBcd, length, precision};
        if (precision == 0 && length > 0)
            return {FieldType::Bcd, length, 0};
        // Computed numbers without a declared precision (Oracle reports scale -127).
        return {FieldType::FmtBcd, 38, 0};
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return {FieldType::DateTime, 0, 0};
    case QMetaType::QByteArray:
        return {FieldType::Blob, length, 0};
    default:
        return {FieldType::String, qMax(length, 0), 0};
    }
}

StatementResult QtSqlBackend::run(const QString &sql, const ParamValues &values, const QList<MapRule> &rules,
                                  const Progress &progress)
{
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!query.prepare(sql))
        throw errorOf(query.lastError(), sql);
    // QtSql matches placeholders by their exact spelling: bind each spelling the text uses.
    QStringList spellings;
    for (const ParamOccurrence &p : findParameters(sql)) {
        if (spellings.contains(p.name))
            continue;
        spellings.append(p.name);
        const auto it = values.constFind(parameterKey(p.name));
        if (it == values.constEnd())
            throw DbError(QStringLiteral("O parâmetro '%1' não tem valor.").arg(p.name), {}, sql);
        query.bindValue(QLatin1Char(':') + p.name, qtValueOf(*it));
    }
    const Running running(*this, query);
    if (!query.exec())
        throw errorOf(query.lastError(), sql);

    StatementResult result;
    if (!query.isSelect()) {
        result.rowsAffected = query.numRowsAffected();
        return result;
    }
    result.hasColumns = true;
    const QSqlRecord record = query.record();
    RowSetBuilder builder;
    for (int c = 0; c < record.count(); ++c) {
        const QSqlField field = record.field(c);
        builder.addColumn(field.name(), columnTypeOf(metaTypeIdOf(field), field.length(), field.precision()));
    }
    // A statement that runs on the server cannot be stopped from here; between rows it can.
    qint64 rows = 0;
    if (progress)
        progress(rows);
    while (query.next()) {
        for (int c = 0; c < record.count(); ++c)
            builder.append(query.isNull(c) ? QVariant() : query.value(c));
        if (progress)
            progress(++rows);
    }
    if (query.lastError().isValid())
        throw errorOf(query.lastError(), sql);
    result.rows = builder.finish(rules, [&] {
        if (progress)
            progress(rows);
    });
    return result;
}

} // namespace r13::db
