#include "db/Connection.h"

#include "db/DbError.h"
#include "db/EmbeddedBackend.h"
#include "db/EmbeddedDatabase.h"
#include "db/OdbcDrivers.h"
#include "db/OracleConnectOptions.h"
#include "db/QtSqlBackend.h"
#include "db/SqliteProblem.h"
#include "db/ThreadedBackend.h"
#include "suitedb/EmbeddedSession.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <atomic>
#include <sqlite3.h>

namespace r13::db {

namespace {

QString uniqueConnectionName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("r13_db_%1").arg(++counter);
}

// Removes the QtSql connection unless released; every QSqlDatabase copy must be gone by then.
class RegistrationGuard {
public:
    explicit RegistrationGuard(QString name) : m_name(std::move(name)) {}
    ~RegistrationGuard()
    {
        if (!m_released && QSqlDatabase::contains(m_name))
            QSqlDatabase::removeDatabase(m_name);
    }
    RegistrationGuard(const RegistrationGuard &) = delete;
    RegistrationGuard &operator=(const RegistrationGuard &) = delete;
    void release() { m_released = true; }

private:
    QString m_name;
    bool m_released = false;
};

sqlite3 *sqliteHandleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// The Oracle client's driver is not on this machine (Qt's plug-in, or the ODBC driver the
// manager cannot load): a misspelled embedded database ends here too.
bool isMissingDriver(const QSqlError &error)
{
    return error.nativeErrorCode().contains(QLatin1String("IM00")) ||
           error.text().contains(QLatin1String("Can't open lib")) ||
           error.text().contains(QLatin1String("Driver not loaded"));
}

std::unique_ptr<Backend> openEmbedded(const QString &name, const ConnectionParams &params,
                                      const QString &path)
{
    if (path.trimmed().isEmpty())
        throw DbError(QStringLiteral("Caminho do banco de dados não informado."));
    const QFileInfo file(path);
    // QSQLITE would create an empty database in place of a missing one.
    if (!file.exists())
        throw DbError(
            QStringLiteral("Banco de dados não encontrado: %1").arg(QDir::toNativeSeparators(path)));
    if (!file.isFile())
        throw DbError(QStringLiteral("O caminho do banco de dados não é um arquivo: %1")
                          .arg(QDir::toNativeSeparators(path)));

    const QString password = params.value(ConnectionParams::Password);
    RegistrationGuard guard(name);
    sqlite3 *handle = nullptr;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // mode=rw: never create the file, even if it vanished since the check above.
        db.setDatabaseName(QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?mode=rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        if (!db.open()) {
            const QString text = db.lastError().text();
            const QString problem = sqliteProblem(db.lastError().nativeErrorCode().toInt());
            throw DbError(QStringLiteral("Não foi possível abrir o banco de dados %1: %2")
                              .arg(QDir::toNativeSeparators(path), problem.isEmpty() ? text : problem),
                          text);
        }
        handle = sqliteHandleOf(db);
        if (!handle)
            throw DbError(QStringLiteral("O driver QSQLITE não expõe o banco de dados SQLite."));
    }
    std::unique_ptr<suitedb::EmbeddedSession> session;
    try {
        session =
            suitedb::EmbeddedSession::attach(handle, params.value(ConnectionParams::UserName), password);
    } catch (const std::exception &e) { // SuiteDbError, or anything else the check raised
        const QString text = DbError::redact(QString::fromUtf8(e.what()));
        // SQLite's own words get ours; the check's own message stands.
        const bool sqliteText = QByteArray(e.what()).endsWith(sqlite3_errmsg(handle));
        const QString problem = sqliteText ? sqliteProblem(sqlite3_extended_errcode(handle)) : QString();
        QSqlDatabase::database(name, false).close();
        throw DbError(problem.isEmpty() ? text : problem, text);
    }
    guard.release();
    return std::make_unique<EmbeddedBackend>(handle, std::move(session));
}

std::unique_ptr<Backend> openOracle(const QString &name, const ConnectionParams &params,
                                    const QString &server)
{
    const QString odbcDriver = odbcDriverSetting();
    const OracleConnectOptions options =
        oracleConnectOptions(server, params.value(ConnectionParams::UserName),
                             params.value(ConnectionParams::Password), QSqlDatabase::drivers(), odbcDriver);
    RegistrationGuard guard(name);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(options.driver, name);
        db.setDatabaseName(options.databaseName);
        db.setUserName(options.userName);
        db.setPassword(options.password);
        db.setConnectOptions(options.connectOptions);
        if (!db.isValid() || !db.open()) {
            const QString text = DbError::redact(db.lastError().text());
            if (!db.isValid() || isMissingDriver(db.lastError()))
                throw DbError(missingDriverMessage(server, options, odbcDriver,
                                                   oracleOdbcDrivers(installedOdbcDrivers())),
                              text);
            throw DbError(
                QStringLiteral("Não foi possível conectar ao banco de dados '%1': %2").arg(server, text),
                text);
        }
    }
    guard.release();
    return std::make_unique<QtSqlBackend>(name);
}

// The driver's backend for `params`, registered under `name` on the calling thread.
std::unique_ptr<Backend> openBackend(const QString &name, const ConnectionParams &params)
{
    const QString database = params.value(ConnectionParams::Database);
    if (const std::optional<QString> file = embeddedDatabaseFile(database))
        return openEmbedded(name, params, *file);
    return openOracle(name, params, database);
}

// Closes and removes the QtSql connection `name`, on the thread that registered it.
void releaseRegistration(const QString &name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

Connection::Connection() : m_connectionName(uniqueConnectionName()) {}

Connection::~Connection()
{
    close();
}

void Connection::setParams(const ConnectionParams &params)
{
    close();
    m_params = params;
}

void Connection::setParam(const QString &name, const QString &value)
{
    close();
    m_params.setValue(name, value);
}

void Connection::removeParam(const QString &name)
{
    close();
    m_params.remove(name);
}

Connection::Driver Connection::driverFor(const QString &database)
{
    return embeddedDatabaseFile(database) ? Driver::Embedded : Driver::Oracle;
}

const suitedb::EmbeddedSession *Connection::embeddedSession() const
{
    const Backend *backend = m_backend.get();
    if (const auto *threaded = dynamic_cast<const ThreadedBackend *>(backend))
        backend = threaded->driverBackend();
    const auto *embedded = dynamic_cast<const EmbeddedBackend *>(backend);
    return embedded ? embedded->session() : nullptr;
}

void Connection::open()
{
    if (isOpen())
        return;
    if (m_beforeConnect)
        m_beforeConnect(*this);
    m_driver = driverFor(m_params.value(ConnectionParams::Database));
    if (m_ownThread) {
        // A thread left to end on its own may still hold the last name.
        m_connectionName = uniqueConnectionName();
        m_backend = std::make_unique<ThreadedBackend>(
            [name = m_connectionName, params = m_params] { return openBackend(name, params); },
            [name = m_connectionName] { releaseRegistration(name); }, m_progress);
    } else {
        m_backend = openBackend(m_connectionName, m_params);
    }
    if (!m_afterConnect)
        return;
    try {
        m_afterConnect(*this);
    } catch (...) {
        // A session that failed its set-up is not one to work on.
        close();
        throw;
    }
}

void Connection::setOwnThread(bool on)
{
    close();
    m_ownThread = on;
}

void Connection::close()
{
    if (m_ownThread) {
        // Its thread removes the registration, which belongs to that thread.
        m_backend.reset();
        return;
    }
    if (!m_backend && !QSqlDatabase::contains(m_connectionName))
        return;
    m_backend.reset();
    releaseRegistration(m_connectionName);
}

StatementResult Connection::run(const QString &sql, const ParamValues &values,
                                const std::vector<SqlStatement> &before)
{
    if (!m_backend)
        throw DbError(QStringLiteral("A conexão com o banco de dados não está aberta."), {}, sql);
    // A copy: the progress serves events, where another request may set its own.
    const Progress progress = m_progress;
    return m_backend->runUnit(before, sql, values, m_rules, progress);
}

} // namespace r13::db
