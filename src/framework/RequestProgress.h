#pragma once

#include "reporting/layout/ProgressSink.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace r13::db {
class Connection;
}

namespace r13::reporting {
class Report;
}

namespace r13::framework {

// How far a long report request has come. Once a request's work (the size check, reading the
// report's rows, laying out its pages, writing a file) has run for about a second, a window modal
// to the whole application shows what it does, with a "Cancelar" button; stretches of work that
// follow one another keep that one window, which goes when the events are next served with no
// work running (a question, a dialog, the end of the request) or before a question of the
// request's own (handOver). The work stays on the one UI thread where it can stop now and then:
// the callbacks of the statements, the layout and the writers let the application process its
// events every few hundredths of a second (never nested). While the work runs no key or click
// reaches the windows behind the progress window and none is lost: Esc is Cancelar, any other
// key or click shows the progress window at once and goes no further, and the windows refuse to
// close. A step that cannot stop now and then runs on a thread of its own (runAside) while the
// events are served. A cancel makes the next callback throw the silent abort (EAbort), which
// stops the work where it is; the request then ends showing nothing, and a file being written is
// not written at all.
class RequestProgress : public reporting::ProgressSink {
public:
    // Reports the statements of `connection` and the generations of `report` until destroyed;
    // both must outlive this object. The window is centred on `parent`.
    RequestProgress(QWidget *parent, db::Connection &connection, reporting::Report &report);
    // For work without statements or layouts (writing or reading a file).
    explicit RequestProgress(QWidget *parent);
    ~RequestProgress() override;
    RequestProgress(const RequestProgress &) = delete;
    RequestProgress &operator=(const RequestProgress &) = delete;

    // What a stretch does, for the window's text.
    enum class Work { Reading, Checking, Writing, Opening };

    // Marks the statements run until the returned object goes as one stretch of work.
    class Stretch {
    public:
        explicit Stretch(RequestProgress &progress, Work work = Work::Reading) : m_progress(progress)
        {
            m_progress.begin(work);
        }
        ~Stretch() { m_progress.end(); }
        Stretch(const Stretch &) = delete;
        Stretch &operator=(const Stretch &) = delete;
        // The work is done: a cancel clicked at its very end still stops the request (throws EAbort).
        void finish() { m_progress.settle(); }

    private:
        RequestProgress &m_progress;
    };

    // Told by work that is not a statement: `done` of `total` items (rows, pages) written or
    // read. Throws EAbort after a cancel.
    void step(qint64 done, qint64 total);

    // Runs `work` on a thread of its own, serving the events meanwhile, and returns when it is
    // done; what it throws comes out here. `work` must own everything it touches: after a cancel
    // this throws EAbort at once and the thread is left to end on its own, the files it writes
    // (SafeFileWriter) not written. See waitForAsideWork.
    void runAside(std::function<void()> work);

    // Hides the window now, before the request asks something of its own (a question, a dialog).
    void handOver() noexcept;

    bool cancelled() const { return m_cancelled; }
    // Whether the window is showing now.
    bool isShown() const;

    void generationStarted() override;
    void pageStarted(int pages) override;
    void working() override;
    void generationFinishing() override;
    void generationEnded() noexcept override;

    // Whether a request is under way: its handler is on the stack, below the events it serves.
    static bool anyUnderWay();
    // Cancels every request under way: each stops at its next callback (the library stops).
    static void cancelAll();

    // How long a stretch runs before the window shows, milliseconds; a demo or a test may
    // shorten it.
    static int showDelay();
    static void setShowDelay(int milliseconds);

private:
    class InputGate;

    void begin(Work work);
    void end() noexcept;
    void rowsRead(qint64 rows);
    void tick();
    void pump();
    void settle();
    void show();
    void updateText();

    QWidget *m_parent;
    db::Connection *m_connection = nullptr;
    std::function<void(qint64)> m_previousProgress;
    reporting::Report *m_report = nullptr;
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_clock;
    qint64 m_lastPump = 0;
    std::unique_ptr<InputGate> m_gate;
    Work m_work = Work::Reading;
    bool m_active = false;
    bool m_generating = false;
    bool m_readingLegend = false;
    bool m_pumping = false;
    bool m_cancelled = false;
    bool m_cursorPushed = false;
    bool m_showNow = false;       // a key or click came while the window was not showing
    bool m_endedPending = false;  // a stretch ended and its window has not been handed over yet
    quint64 m_stretchesEnded = 0; // tells a pending hide whether another stretch began since
    qint64 m_rows = 0;
    int m_pages = 0;
    qint64 m_done = 0;
    qint64 m_total = 0;
};

// Lets `object` go on a thread of runAside's when this was its last owner: a month's pages take
// the window's thread a tenth of a second to free. The object must not need the UI thread to go.
void releaseAside(std::shared_ptr<const void> object);

// Waits until every thread a cancelled runAside or a release left behind has ended (before the
// library stops).
void waitForAsideWork();

} // namespace r13::framework
