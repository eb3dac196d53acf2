#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

struct sqlite3;

namespace r13::suitedb {

// An error worded as the suite's Oracle would raise it (e.g. "ORA-01017: ...").
// Never carries a password.
class SuiteDbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SessionState;

// The embedded suite database's side of one open connection: the suite's routines registered
// on the SQLite handle and the state they share (user, current company, role enabled).
// The registered routines keep the state alive themselves, so this object may be destroyed
// before or after the handle is closed.
class EmbeddedSession {
public:
    // Registers the routines on `db` and checks the user and password against the stored
    // salted hashes; throws SuiteDbError on a wrong user or password.
    static std::unique_ptr<EmbeddedSession> attach(sqlite3 *db, const QString &user, const QString &password);
    ~EmbeddedSession();
    EmbeddedSession(const EmbeddedSession &) = delete;
    EmbeddedSession &operator=(const EmbeddedSession &) = delete;

    // Current company of this connection (what GET_EMPRESA answers).
    double company() const;
    bool roleEnabled() const;
    QString user() const;

private:
    explicit EmbeddedSession(std::shared_ptr<SessionState> state);
    std::shared_ptr<SessionState> m_state;
};

} // namespace r13::suitedb
