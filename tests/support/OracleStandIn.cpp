#include "support/OracleStandIn.h"

#include "db/EmbeddedBackend.h"
#include "db/OracleConnectOptions.h"
#include "db/SqlParameters.h"
#include "suitedb/EmbeddedSession.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace r13::test::standin {

namespace {

struct Log {
    QMutex lock;
    QVector<Statement> statements;
    int open = 0;
    int loginLimit = 1;
    int refusedLogins = 0;
};

Log &log()
{
    static Log instance;
    return instance;
}

void remember(Statement statement)
{
    const QMutexLocker locker(&log().lock);
    log().statements.push_back(std::move(statement));
}

int metaTypeOf(const QVariant &value)
{
    return value.userType() == QMetaType::UnknownType ? 0 : value.userType();
}

// A date-time compared with a DATE column makes the server convert the column, so its indexes
// cannot serve: every such bind must be written CAST(:X AS DATE). Inserting one is no comparison.
bool comparedWithoutCast(const QString &sql, const QString &name)
{
    static const QRegularExpression insert(QStringLiteral("^\\s*INSERT\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (insert.match(sql).hasMatch())
        return false;
    static const QRegularExpression castBefore(QStringLiteral("CAST\\s*\\(\\s*$"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression asDateAfter(QStringLiteral("^\\s*AS\\s+DATE\\s*\\)"),
                                                QRegularExpression::CaseInsensitiveOption);
    for (const db::ParamOccurrence &p : db::findParameters(sql)) {
        if (db::parameterKey(p.name) != db::parameterKey(name))
            continue;
        if (!castBefore.match(sql.left(p.offset)).hasMatch() ||
            !asDateAfter.match(sql.mid(p.offset + p.length)).hasMatch())
            return true;
    }
    return false;
}

// The bound value as the embedded database takes it; empty refusal when Oracle would take it.
db::BoundValue boundValueOf(const QVariant &value)
{
    db::BoundValue bound;
    const auto kindOf = [](int type) {
        switch (type) {
        case QMetaType::Double:
        case QMetaType::Float:
            return db::BindKind::Double;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
            return db::BindKind::Int32;
        case QMetaType::QDate:
            return db::BindKind::Date;
        case QMetaType::QDateTime:
            return db::BindKind::DateTime;
        default:
            return db::BindKind::Text;
        }
    };
    if (value.isNull()) {
        bound.nullType = kindOf(value.userType());
        return bound;
    }
    bound.kind = kindOf(value.userType());
    bound.value = value;
    return bound;
}

QSqlField fieldOf(const db::ColumnInfo &column)
{
    int type = QMetaType::Double;
    int length = column.driverType.precision;
    int precision = column.driverType.scale;
    switch (column.driverType.type) {
    case db::FieldType::String:
        type = QMetaType::QString;
        break;
    case db::FieldType::DateTime:
    case db::FieldType::DateTimeStamp:
        type = QMetaType::QDateTime;
        break;
    case db::FieldType::Blob:
        type = QMetaType::QByteArray;
        break;
    default:
        if (length == 0) { // a computed number: Oracle tells neither precision nor scale
            precision = -1;
        }
        break;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QSqlField field(column.name, QMetaType(type));
#else
    QSqlField field(column.name, QVariant::Type(type));
#endif
    field.setLength(length);
    field.setPrecision(precision);
    return field;
}

class StandInDriver;

class StandInResult : public QSqlResult {
public:
    explicit StandInResult(const StandInDriver *driver);

protected:
    QVariant data(int column) override;
    bool isNull(int column) override { return !data(column).isValid() || data(column).isNull(); }
    bool reset(const QString &sql) override { return prepare(sql) && exec(); }
    bool prepare(const QString &sql) override
    {
        setQuery(sql);
        m_rows = {};
        return true;
    }
    bool exec() override;
    bool fetch(int row) override
    {
        if (row < 0 || row >= m_rows.rows.rowCount())
            return false;
        setAt(row);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(m_rows.rows.rowCount() - 1); }
    int size() override { return m_rows.hasColumns ? m_rows.rows.rowCount() : -1; }
    int numRowsAffected() override { return int(m_rows.rowsAffected); }
    QSqlRecord record() const override
    {
        QSqlRecord record;
        for (const db::ColumnInfo &column : m_rows.rows.columns)
            record.append(fieldOf(column));
        return record;
    }

private:
    bool refuse(Statement statement, const QString &text)
    {
        statement.refusal = text;
        remember(std::move(statement));
        setLastError(QSqlError(text, text, QSqlError::StatementError));
        return false;
    }

    const StandInDriver *m_driver;
    db::StatementResult m_rows;
};

class StandInDriver : public QSqlDriver {
public:
    ~StandInDriver() override { StandInDriver::close(); }

    bool hasFeature(DriverFeature feature) const override
    {
        return feature == PreparedQueries || feature == NamedPlaceholders || feature == Unicode ||
               feature == QuerySize;
    }

    bool open(const QString &database, const QString &user, const QString &password, const QString &, int,
              const QString &) override
    {
        {
            const QMutexLocker locker(&log().lock);
            if (log().open >= log().loginLimit) {
                ++log().refusedLogins;
                return fail(QStringLiteral("ORA-02391: limite de sessões simultâneas excedido (uma sessão "
                                           "da biblioteca já está aberta)"));
            }
        }
        sqlite3 *handle = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(database).constData(), &handle, SQLITE_OPEN_READWRITE,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(handle);
            return fail(QStringLiteral("ORA-12154: não foi possível resolver o nome %1").arg(database));
        }
        try {
            auto session = suitedb::EmbeddedSession::attach(handle, user, password);
            m_backend = std::make_unique<db::EmbeddedBackend>(handle, std::move(session));
        } catch (const std::exception &e) {
            sqlite3_close(handle);
            return fail(QString::fromUtf8(e.what()));
        }
        m_handle = handle;
        {
            const QMutexLocker locker(&log().lock);
            ++log().open;
        }
        setOpen(true);
        setOpenError(false);
        return true;
    }

    void close() override
    {
        if (!m_handle)
            return;
        m_backend.reset();
        sqlite3_close(m_handle);
        m_handle = nullptr;
        {
            const QMutexLocker locker(&log().lock);
            --log().open;
        }
        setOpen(false);
    }

    QSqlResult *createResult() const override { return new StandInResult(this); }

    db::StatementResult run(const QString &sql, const db::ParamValues &values) const
    {
        return m_backend->run(sql, values, {}, {});
    }

private:
    bool fail(const QString &text)
    {
        setLastError(QSqlError(text, text, QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }

    sqlite3 *m_handle = nullptr;
    std::unique_ptr<db::EmbeddedBackend> m_backend;
};

StandInResult::StandInResult(const StandInDriver *driver) : QSqlResult(driver), m_driver(driver) {}

QVariant StandInResult::data(int column)
{
    if (at() < 0 || column < 0 || column >= m_rows.rows.columnCount())
        return {};
    return m_rows.rows.at(at(), column);
}

bool StandInResult::exec()
{
    Statement statement{lastQuery(), {}, {}};
    db::ParamValues values;
    QString refusal;
    for (int i = 0; i < boundValueCount(); ++i) {
        const QVariant value = boundValue(i);
        QString name = boundValueName(i);
        if (name.startsWith(QLatin1Char(':')))
            name.remove(0, 1);
        statement.binds.push_back({name, metaTypeOf(value), value.isNull()});
        if (!value.isValid() && refusal.isEmpty())
            refusal =
                QStringLiteral("ORA-00932: tipos de dados inconsistentes: :%1 é um nulo sem tipo").arg(name);
        else if (value.userType() == QMetaType::QDateTime && comparedWithoutCast(lastQuery(), name) &&
                 refusal.isEmpty())
            refusal =
                QStringLiteral("data-hora :%1 comparada com uma coluna DATE sem CAST(... AS DATE)").arg(name);
        values.insert(db::parameterKey(name), boundValueOf(value));
    }
    if (!refusal.isEmpty())
        return refuse(std::move(statement), refusal);
    try {
        m_rows = m_driver->run(lastQuery(), values);
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        setLastError(QSqlError(text, text, QSqlError::StatementError));
        remember(std::move(statement));
        return false;
    }
    remember(std::move(statement));
    setSelect(m_rows.hasColumns);
    setActive(true);
    setAt(QSql::BeforeFirstRow);
    return true;
}

} // namespace

void registerDriver()
{
    static const bool registered = [] {
        // QSqlDatabase owns the creator from here on.
        QSqlDatabase::registerSqlDriver(QString::fromLatin1(db::oracleStandInDriver),
                                        new QSqlDriverCreator<StandInDriver>);
        return true;
    }();
    Q_UNUSED(registered);
}

void setLoginLimit(int sessions)
{
    const QMutexLocker locker(&log().lock);
    log().loginLimit = sessions;
}

QVector<Statement> statements()
{
    const QMutexLocker locker(&log().lock);
    return log().statements;
}

void clear()
{
    const QMutexLocker locker(&log().lock);
    log().statements.clear();
    log().refusedLogins = 0;
}

int openConnections()
{
    const QMutexLocker locker(&log().lock);
    return log().open;
}

int refusedLogins()
{
    const QMutexLocker locker(&log().lock);
    return log().refusedLogins;
}

QString refusals()
{
    QStringList lines;
    for (const Statement &s : statements()) {
        if (!s.refusal.isEmpty())
            lines << s.refusal + QStringLiteral("\n   in: ") + s.sql.left(200);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace r13::test::standin
