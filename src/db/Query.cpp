#include "db/Query.h"

#include "db/Connection.h"
#include "db/DayNumber.h"
#include "db/DbError.h"

namespace r13::db {

Query::Query(Connection &connection) : m_connection(&connection) {}

Query::Query(Connection &connection, const QStringList &sql) : m_connection(&connection), m_sql(sql) {}

QStringList Query::parameterNames() const
{
    return distinctParameterNames(findParameters(statement()));
}

void Query::bind(const QString &name, BindKind kind, const QVariant &value, BindKind nullType)
{
    QString key = parameterKey(name);
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    if (!parameterNames().contains(key))
        throw DbError(QStringLiteral("Parâmetro '%1' não encontrado no comando.").arg(name), {}, statement());
    m_values.insert(key, BoundValue{kind, value, nullType});
}

void Query::bindDouble(const QString &name, double value)
{
    bind(name, BindKind::Double, value);
}

void Query::bindInt32(const QString &name, qint32 value)
{
    bind(name, BindKind::Int32, int(value));
}

void Query::bindInt16(const QString &name, qint16 value)
{
    bind(name, BindKind::Int16, int(value));
}

void Query::bindDate(const QString &name, const QDate &value)
{
    if (!value.isValid())
        bindNull(name, BindKind::Date);
    else
        bind(name, BindKind::Date, value);
}

void Query::bindDateTime(const QString &name, const QDateTime &value)
{
    if (!value.isValid())
        bindNull(name, BindKind::DateTime);
    else
        bind(name, BindKind::DateTime, value);
}

void Query::bindText(const QString &name, const QString &value)
{
    bind(name, BindKind::Text, value);
}

void Query::bindNull(const QString &name, BindKind type)
{
    Q_ASSERT(type != BindKind::Null);
    bind(name, BindKind::Null, {}, type == BindKind::Null ? BindKind::Text : type);
}

void Query::bindTagged(const QString &name, const TaggedValue &value)
{
    const QVariant &payload = value.payload();
    switch (value.tag()) {
    case VariantTag::Empty:
    case VariantTag::Null:
        // A null key matches no row, as in the database; storing a null is for callers to refuse.
        bindNull(name, BindKind::Text);
        return;
    case VariantTag::Int16:
        bindInt16(name, qint16(payload.toInt()));
        return;
    case VariantTag::Int32:
    case VariantTag::UInt8:
        bindInt32(name, payload.toInt());
        return;
    case VariantTag::Single:
    case VariantTag::Double:
    case VariantTag::Currency:
        bindDouble(name, payload.toDouble());
        return;
    case VariantTag::Date:
        bindDateTime(name, payload.userType() == QMetaType::QDateTime ? payload.toDateTime()
                                                                      : fromDayNumber(payload.toDouble()));
        return;
    case VariantTag::AnsiString:
    case VariantTag::UnicodeString:
        bindText(name, payload.toString());
        return;
    default:
        throw DbError(QStringLiteral("Tipo de dado inválido para o parâmetro '%1' (variante de tipo %2).")
                          .arg(name)
                          .arg(int(value.tag())));
    }
}

StatementResult Query::run()
{
    const QString text = statement();
    for (const QString &key : parameterNames()) {
        if (!m_values.contains(key))
            throw DbError(QStringLiteral("O parâmetro '%1' não tem valor.").arg(key), {}, text);
    }
    return m_connection->run(text, m_values, m_prelude);
}

RowSet Query::fetch()
{
    StatementResult result = run();
    if (!result.hasColumns)
        throw DbError(QStringLiteral("O comando não retorna registros."), {}, statement());
    return std::move(result.rows);
}

void Query::open()
{
    close();
    load(fetch());
}

qint64 Query::execute()
{
    close();
    return run().rowsAffected;
}

} // namespace r13::db
