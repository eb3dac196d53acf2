#pragma once

#include "reporting/layout/ProgressSink.h"

#include <QElapsedTimer>
#include <QString>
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

// How far a long report request has come. Once a stretch of work (reading the report's rows,
// laying out its pages) has run for about a second, a window modal to the whole application
// shows the rows read or the page being laid out, with a "Cancelar" button. Everything stays on
// the one UI thread: the callbacks of the statement and of the layout let the application
// process its events now and then (never nested), while the modal window keeps every other
// window from being used. A cancel makes the next callback throw the silent abort (EAbort),
// which stops the statement or the layout where it is; the request then ends showing nothing.
class RequestProgress : public reporting::ProgressSink {
public:
    // Reports the statements of `connection` and the generations of `report` until destroyed;
    // both must outlive this object. The window is centred on `parent`.
    RequestProgress(QWidget *parent, db::Connection &connection, reporting::Report &report);
    ~RequestProgress() override;
    RequestProgress(const RequestProgress &) = delete;
    RequestProgress &operator=(const RequestProgress &) = delete;

    // Marks the statements run until the returned object goes as one stretch of work.
    class Stretch {
    public:
        explicit Stretch(RequestProgress &progress) : m_progress(progress) { m_progress.begin(); }
        ~Stretch() { m_progress.end(); }
        Stretch(const Stretch &) = delete;
        Stretch &operator=(const Stretch &) = delete;

    private:
        RequestProgress &m_progress;
    };

    bool cancelled() const { return m_cancelled; }
    // Whether the window is showing now.
    bool isShown() const;

    void generationStarted() override;
    void pageStarted(int pages) override;
    void generationEnded() noexcept override;

    // How long a stretch runs before the window shows, milliseconds; a demo or a test may
    // shorten it.
    static int showDelay();
    static void setShowDelay(int milliseconds);

private:
    void begin();
    void end() noexcept;
    void rowsRead(qint64 rows);
    void tick();
    void show();
    void updateText();

    QWidget *m_parent;
    db::Connection &m_connection;
    reporting::Report &m_report;
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_clock;
    qint64 m_lastPump = 0;
    bool m_active = false;
    bool m_generating = false;
    bool m_pumping = false;
    bool m_cancelled = false;
    bool m_cursorPushed = false;
    qint64 m_rows = 0;
    int m_pages = 0;
};

} // namespace r13::framework
