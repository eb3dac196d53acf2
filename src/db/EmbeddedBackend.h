#pragma once

#include "db/Backend.h"

#include <atomic>
#include <memory>

struct sqlite3;

namespace r13::suitedb {
class EmbeddedSession;
}

namespace r13::db {

// Statements on the embedded suite database: adapted to SQLite's dialect, run through the
// sqlite3 API on the handle that QSQLITE opened. Dates are bound as day numbers and columns
// declared DATE come back as QDateTime.
class EmbeddedBackend : public Backend {
public:
    EmbeddedBackend(sqlite3 *handle, std::unique_ptr<suitedb::EmbeddedSession> session);
    ~EmbeddedBackend() override;

    StatementResult run(const QString &sql, const ParamValues &values, const QList<MapRule> &rules,
                        const Progress &progress) override;
    // sqlite3_interrupt, and a wait for a locked database ends.
    void interrupt() override;
    const suitedb::EmbeddedSession *session() const { return m_session.get(); }

private:
    static int waitWhileLocked(void *self, int attempts) noexcept;

    sqlite3 *m_handle; // owned by the QSQLITE connection
    std::unique_ptr<suitedb::EmbeddedSession> m_session;
    std::atomic<bool> m_interrupted{false};
};

} // namespace r13::db
