#include "db/ThreadedBackend.h"

#include "db/DbError.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace r13::db {

namespace {

using namespace std::chrono_literals;

// Often enough for a caller that serves its events every few hundredths of a second.
constexpr auto ProgressEvery = 10ms;
// A closing connection waits this long for its thread; one still busy ends on its own.
constexpr auto EndWait = 50ms;

// Stops the thread's statement once its caller has gone.
struct Abandoned {};

} // namespace

struct StatementJob {
    std::function<void(StatementThread &, StatementJob &)> task;
    std::atomic<qint64> rows{0};
    std::atomic<bool> abandoned{false};
    bool done = false; // under StatementThread::mutex
    StatementResult result;
    std::exception_ptr error;
};

struct StatementThread {
    ~StatementThread()
    {
        // Only at the process's end, or on the thread itself, is one still joinable here.
        if (thread.joinable())
            thread.detach();
    }

    std::mutex mutex;
    std::condition_variable wake;    // to the thread: a job, or stop
    std::condition_variable settled; // to callers: a job done, or the thread ended
    std::deque<std::shared_ptr<StatementJob>> jobs;
    std::shared_ptr<StatementJob> current;
    bool stopping = false;
    bool ended = false;
    std::unique_ptr<Backend> backend; // touched only by the thread
    std::thread thread;
};

namespace {

struct Hook {
    std::mutex mutex;
    ThreadedBackend::StatementHook hook;
};

Hook &statementHook()
{
    static Hook hook;
    return hook;
}

void runHook(const QString &sql)
{
    ThreadedBackend::StatementHook hook;
    {
        Hook &h = statementHook();
        const std::lock_guard lock(h.mutex);
        hook = h.hook;
    }
    if (hook)
        hook(sql);
}

// Results with fewer distinct values than this are freed at once.
constexpr size_t ReleaseAsideFrom = 65536;

// A release's thread; one still running at the process's end is left to it.
struct ReleaseThread {
    ReleaseThread(std::thread t, std::shared_ptr<std::atomic<bool>> ended)
        : thread(std::move(t)), done(std::move(ended))
    {
    }
    ReleaseThread(ReleaseThread &&) = default;
    ReleaseThread &operator=(ReleaseThread &&) = default;
    ~ReleaseThread()
    {
        if (thread.joinable())
            thread.detach();
    }
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
};

struct LeftThreads {
    std::mutex mutex;
    std::vector<std::shared_ptr<StatementThread>> threads;
    std::vector<ReleaseThread> releases;
};

LeftThreads &leftThreads()
{
    static LeftThreads left;
    return left;
}

void serve(const std::shared_ptr<StatementThread> &self, const ThreadedBackend::Releaser &release)
{
    StatementThread &t = *self;
    for (;;) {
        std::shared_ptr<StatementJob> job;
        {
            std::unique_lock lock(t.mutex);
            t.wake.wait(lock, [&t] { return t.stopping || !t.jobs.empty(); });
            if (t.stopping)
                break;
            job = std::move(t.jobs.front());
            t.jobs.pop_front();
            t.current = job;
        }
        if (!job->abandoned) {
            try {
                job->task(t, *job);
            } catch (...) {
                job->error = std::current_exception();
            }
        }
        {
            const std::lock_guard lock(t.mutex);
            t.current.reset();
            job->done = true;
        }
        t.settled.notify_all();
    }
    try {
        {
            // Under the lock: a caller may be interrupting its statement.
            const std::lock_guard lock(t.mutex);
            t.backend.reset();
        }
        if (release)
            release();
    } catch (...) {
        // Nobody is left to tell; the connection is gone either way.
    }
    {
        const std::lock_guard lock(t.mutex);
        t.ended = true;
    }
    t.settled.notify_all();
}

// Under the thread's mutex: the job stops at its next step, and the server is asked to stop
// its statement now, where the driver allows.
void abandon(StatementThread &t, StatementJob &job)
{
    job.abandoned = true;
    if (t.current.get() == &job && t.backend)
        t.backend->interrupt();
}

void stop(const std::shared_ptr<StatementThread> &t)
{
    std::unique_lock lock(t->mutex);
    t->stopping = true;
    if (t->current)
        abandon(*t, *t->current);
    t->wake.notify_all();
    const bool ended = t->settled.wait_for(lock, EndWait, [&t] { return t->ended; });
    lock.unlock();
    if (ended) {
        t->thread.join();
        return;
    }
    LeftThreads &left = leftThreads();
    const std::lock_guard leftLock(left.mutex);
    left.threads.push_back(t);
}

} // namespace

ThreadedBackend::ThreadedBackend(Opener open, Releaser release, const Progress &progress)
    : m_thread(std::make_shared<StatementThread>())
{
    m_thread->thread = std::thread(serve, m_thread, std::move(release));
    auto job = std::make_shared<StatementJob>();
    job->task = [open = std::move(open)](StatementThread &t, StatementJob &) {
        std::unique_ptr<Backend> backend = open();
        const std::lock_guard lock(t.mutex);
        t.backend = std::move(backend);
    };
    try {
        perform(job, progress);
    } catch (...) {
        stop(m_thread);
        throw;
    }
}

ThreadedBackend::~ThreadedBackend()
{
    stop(m_thread);
}

StatementResult ThreadedBackend::run(const QString &sql, const ParamValues &values,
                                     const QList<MapRule> &rules, const Progress &progress)
{
    return runUnit({}, sql, values, rules, progress);
}

StatementResult ThreadedBackend::runUnit(const std::vector<SqlStatement> &before, const QString &sql,
                                         const ParamValues &values, const QList<MapRule> &rules,
                                         const Progress &progress)
{
    auto job = std::make_shared<StatementJob>();
    job->task = [before, sql, values, rules](StatementThread &t, StatementJob &self) {
        const Backend::Progress rowsRead = [&self](qint64 rows) {
            self.rows = rows;
            if (self.abandoned)
                throw Abandoned{};
        };
        for (const SqlStatement &statement : before) {
            runHook(statement.sql);
            t.backend->run(statement.sql, statement.values, rules, rowsRead);
            if (self.abandoned)
                throw Abandoned{};
        }
        runHook(sql);
        self.result = t.backend->run(sql, values, rules, rowsRead);
    };
    perform(job, progress);
    return std::move(job->result);
}

void ThreadedBackend::perform(const std::shared_ptr<StatementJob> &job, const Progress &progress)
{
    // The progress serves events, which may close this connection under the wait.
    const std::shared_ptr<StatementThread> thread = m_thread;
    StatementThread &t = *thread;
    std::unique_lock lock(t.mutex);
    t.jobs.push_back(job);
    t.wake.notify_one();
    while (!t.settled.wait_for(lock, ProgressEvery, [&t, &job] { return job->done || t.stopping; })) {
        if (!progress)
            continue;
        lock.unlock();
        try {
            progress(job->rows);
        } catch (...) {
            const std::lock_guard again(t.mutex);
            abandon(t, *job);
            throw;
        }
        lock.lock();
    }
    // A job stopped by a close ends as the close, whatever its own last words were.
    const bool closed = !job->done || job->abandoned;
    lock.unlock();
    if (closed)
        throw DbError(QStringLiteral("A conexão com o banco de dados foi fechada durante o comando."));
    if (job->error)
        std::rethrow_exception(job->error);
    // Every statement is told once, however short.
    if (progress)
        progress(job->rows);
}

const Backend *ThreadedBackend::driverBackend() const
{
    const std::lock_guard lock(m_thread->mutex);
    return m_thread->backend.get();
}

void ThreadedBackend::setStatementHook(StatementHook hook)
{
    Hook &h = statementHook();
    const std::lock_guard lock(h.mutex);
    h.hook = std::move(hook);
}

void releaseAside(std::vector<ColumnCells> &&cells)
{
    size_t values = 0;
    for (const ColumnCells &column : cells)
        values += column.values().size();
    if (values < ReleaseAsideFrom) {
        std::vector<ColumnCells>().swap(cells);
        return;
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread release([cells = std::move(cells), done]() mutable {
        std::vector<ColumnCells>().swap(cells);
        *done = true;
    });
    LeftThreads &left = leftThreads();
    const std::lock_guard lock(left.mutex);
    // Those already ended are joined now, so a long session keeps no ended threads.
    for (auto it = left.releases.begin(); it != left.releases.end();) {
        if (*it->done) {
            it->thread.join();
            it = left.releases.erase(it);
        } else {
            ++it;
        }
    }
    left.releases.emplace_back(std::move(release), std::move(done));
}

void waitForStatementThreads()
{
    std::vector<std::shared_ptr<StatementThread>> threads;
    std::vector<ReleaseThread> releases;
    {
        LeftThreads &left = leftThreads();
        const std::lock_guard lock(left.mutex);
        threads.swap(left.threads);
        releases.swap(left.releases);
    }
    for (const std::shared_ptr<StatementThread> &t : threads)
        if (t->thread.joinable())
            t->thread.join();
    for (ReleaseThread &r : releases)
        r.thread.join();
}

} // namespace r13::db
