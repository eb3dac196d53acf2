#pragma once

#include "db/ThreadedBackend.h"

#include <QSemaphore>
#include <QString>
#include <atomic>
#include <memory>

namespace r13::test {

// Holds on their thread the statements of connections on a thread of their own whose text
// contains `marker`, until released (or for 20 s at most), so that a test can act while one runs.
class StatementHold {
public:
    explicit StatementHold(const QString &marker)
    {
        // The hook keeps its state: a held statement may outlive this object by a moment.
        db::ThreadedBackend::setStatementHook([state = m_state, marker](const QString &sql) {
            if (!sql.contains(marker))
                return;
            state->held = true;
            state->release.tryAcquire(1, 20000);
            state->held = false;
        });
    }
    ~StatementHold()
    {
        db::ThreadedBackend::setStatementHook({});
        release();
    }
    StatementHold(const StatementHold &) = delete;
    StatementHold &operator=(const StatementHold &) = delete;

    void release() { m_state->release.release(1000); }
    bool held() const { return m_state->held; }

private:
    struct State {
        QSemaphore release;
        std::atomic<bool> held{false};
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace r13::test
