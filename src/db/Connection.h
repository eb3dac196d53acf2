#pragma once

#include "db/BoundValue.h"
#include "db/ConnectionParams.h"
#include "db/RowSet.h"
#include "db/TypeMapping.h"

#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace r13::suitedb {
class EmbeddedSession;
}

namespace r13::db {

class Backend;

// A database connection with its parameter list (Database, User_Name, Password and any
// other NAME=VALUE line), connect events and result-type mapping rules. It never prompts for
// a login. A Database of the form "sqlite:PATH" opens the embedded suite database at PATH;
// any other server name is the suite's Oracle.
class Connection {
public:
    enum class Driver { Oracle, Embedded };
    using Event = std::function<void(Connection &)>;

    Connection();
    ~Connection(); // closes and removes its QtSql connection
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const ConnectionParams &params() const { return m_params; }
    // Every change of the parameter list closes an open connection first.
    void setParams(const ConnectionParams &params);
    void setParam(const QString &name, const QString &value);
    void removeParam(const QString &name);
    QString param(const QString &name) const { return m_params.value(name); }

    void setMapRules(const QList<MapRule> &rules) { m_rules = rules; }
    const QList<MapRule> &mapRules() const { return m_rules; }

    // Runs before a connection attempt (it may still change the parameters).
    void setBeforeConnect(Event handler) { m_beforeConnect = std::move(handler); }
    // Runs once the connection is open; if it throws, the connection closes again and the
    // error leaves open().
    void setAfterConnect(Event handler) { m_afterConnect = std::move(handler); }

    // Whether the next open puts the driver's connection on a thread of its own, which runs
    // every statement while the caller waits, telling the progress (ThreadedBackend). Changing it
    // closes an open connection first.
    void setOwnThread(bool on);
    bool ownThread() const { return m_ownThread; }

    // Throws DbError with the database's message (never the password) when the server,
    // user or password is wrong; an open connection is left as it is.
    void open();
    void close();
    bool isOpen() const { return m_backend != nullptr; }

    static Driver driverFor(const QString &database);
    // The driver of the last open attempt.
    Driver driver() const { return m_driver; }
    // The unique QtSql connection name of this object (of its last open, on a thread of its own).
    QString connectionName() const { return m_connectionName; }
    // The embedded database's session while open on it, else null; on a thread of its own, to
    // be read only while no statement runs.
    const suitedb::EmbeddedSession *embeddedSession() const;

    // Runs one statement, after `before` as one unit (see Backend::runUnit); used by Query.
    // Throws DbError, also when the connection is closed.
    StatementResult run(const QString &sql, const ParamValues &values,
                        const std::vector<SqlStatement> &before = {});

    // Told the rows read while a statement of this connection runs; what it throws stops the
    // statement (a cancel). On the embedded database it is also called while a statement
    // computes, before its first row; other drivers call it between fetched rows. Empty for none.
    using Progress = std::function<void(qint64 rowsRead)>;
    // Returns the progress it replaces, for whoever set it to restore.
    Progress setProgress(Progress progress) { return std::exchange(m_progress, std::move(progress)); }
    const Progress &progress() const { return m_progress; }

private:
    QString m_connectionName;
    ConnectionParams m_params;
    QList<MapRule> m_rules;
    Event m_beforeConnect;
    Event m_afterConnect;
    std::unique_ptr<Backend> m_backend;
    Progress m_progress;
    Driver m_driver = Driver::Oracle;
    bool m_ownThread = false;
};

} // namespace r13::db
