#pragma once

#include "db/Backend.h"
#include "db/ColumnCells.h"

#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace r13::db {

struct StatementJob;
struct StatementThread;

// A connection whose driver connection lives on a thread of its own, which opens it, runs every
// statement on it and closes it: a QtSql connection serves only the thread that made it, and the
// caller's thread stays free while a long statement runs. The caller waits, telling `progress`
// the rows read about every 10 ms; what `progress` throws (a cancel) leaves at once, and the
// statement is stopped where the driver allows (the embedded database within milliseconds, other
// drivers between fetched rows) with its result dropped.
class ThreadedBackend : public Backend {
public:
    // Made and destroyed on the thread: `open` gives the driver's backend (what it throws leaves
    // the constructor), `release` runs once that backend is gone.
    using Opener = std::function<std::unique_ptr<Backend>()>;
    using Releaser = std::function<void()>;

    ThreadedBackend(Opener open, Releaser release, const Progress &progress);
    // Stops the thread's statement; a thread that has not ended soon after is left to end on its
    // own (waitForStatementThreads).
    ~ThreadedBackend() override;
    ThreadedBackend(const ThreadedBackend &) = delete;
    ThreadedBackend &operator=(const ThreadedBackend &) = delete;

    StatementResult run(const QString &sql, const ParamValues &values, const QList<MapRule> &rules,
                        const Progress &progress) override;
    // The whole unit is one job of the thread, so no other caller's statement comes between.
    StatementResult runUnit(const std::vector<SqlStatement> &before, const QString &sql,
                            const ParamValues &values, const QList<MapRule> &rules,
                            const Progress &progress) override;

    // Runs on a connection's thread before each of its statements, told the statement's text;
    // a test holds a statement with it. Empty for none.
    using StatementHook = std::function<void(const QString &sql)>;
    // The driver's backend on the thread, to be read only while no statement runs.
    const Backend *driverBackend() const;
    static void setStatementHook(StatementHook hook);

private:
    void perform(const std::shared_ptr<StatementJob> &job, const Progress &progress);

    std::shared_ptr<StatementThread> m_thread;
};

// Frees a large result's cells on a thread of its own: a month's distinct values (animal ids,
// times) take a window's thread a while to free. Small ones go at once.
void releaseAside(std::vector<ColumnCells> &&cells);

// Waits until every thread of a connection closed while its statement still ran has ended, its
// connection closed, and every release has ended (before the library stops).
void waitForStatementThreads();

} // namespace r13::db
