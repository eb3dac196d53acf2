#pragma once

#include "db/Connection.h"

#include <QVariant>
#include <optional>
#include <vector>

namespace r13::session {

// A second session on the main connection's database for a window's long statements: its driver
// connection lives on a thread of its own (db::ThreadedBackend), so the window's events are
// served while a statement runs and a cancel frees the window at once. It is set up as the main
// session is on every connect (role, language parameters, company), and before each request it
// takes over what the main session holds for itself alone: the current company and the lists of
// KEPLO.CLAUSULA_IN, a table whose rows each session sees only for itself.
class WorkerSession {
public:
    WorkerSession();
    WorkerSession(const WorkerSession &) = delete;
    WorkerSession &operator=(const WorkerSession &) = delete;

    // The connection, open or not: a request's progress listens to it.
    db::Connection &connection() { return m_connection; }
    // Opens the connection with the main connection's parameters (again when they changed) and
    // brings over the main session's company and lists; returns it. Throws DbError, also when
    // there is no session or its main connection is closed.
    db::Connection &follow();

private:
    void followCompany(db::Connection &main);
    void followLists(db::Connection &main);

    db::Connection m_connection;
    std::optional<double> m_company;                  // as last selected here
    std::optional<std::vector<QVariantList>> m_lists; // the rows last copied here
};

} // namespace r13::session
