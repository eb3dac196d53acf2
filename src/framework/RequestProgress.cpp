#include "framework/RequestProgress.h"

#include "db/Connection.h"
#include "reporting/model/Report.h"
#include "reporting/output/SafeFileWriter.h"
#include "ui/Abort.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMutex>
#include <QPointer>
#include <QProgressDialog>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace r13::framework {

namespace {

int g_showDelay = 1000;
// Events wait at most this many milliseconds, besides the longest step between two callbacks;
// processing them more often would only slow the work down.
constexpr qint64 PumpEvery = 25;

// The threads of runAside, so that a stopping library can wait for those a cancel left behind.
QThreadPool &asidePool()
{
    static QThreadPool pool;
    return pool;
}

// One runAside: its result, and whether anybody still waits for it.
struct AsideState {
    QSemaphore done;
    QMutex mutex; // held while the work replaces a file, so a cancel comes before or after it
    bool abandoned = false;
    std::exception_ptr error;
};

// Every request under way, innermost last (nested in the events of those before it).
std::vector<RequestProgress *> &liveRequests()
{
    static std::vector<RequestProgress *> live;
    return live;
}

QString number(qint64 value)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value);
}

} // namespace

// While a stretch runs, the windows behind it do not close from outside: the window system's
// close would take the request's window from under it. No key or click reaches them either, and
// none is lost while the progress window is not up yet (once it is, it is modal): Esc cancels,
// anything else brings the progress window up at once. The progress window itself takes all (a
// cancel), and so do windows shown since the stretch began (one the host opens meanwhile, and its
// own request's windows), which run above it and must close and take input as usual.
class RequestProgress::InputGate : public QObject {
public:
    explicit InputGate(RequestProgress &progress) : m_progress(progress)
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible())
                m_behind.emplace_back(window);
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (ofDialog(watched) || !behind(watched))
            return false;
        switch (event->type()) {
        case QEvent::Close:
            if (!event->spontaneous())
                return false;
            event->ignore();
            return true;
        case QEvent::ShortcutOverride:
            // Taken here, so that no shortcut fires: the key press follows, for the gate.
            event->accept();
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                m_progress.m_cancelled = true;
            else
                m_progress.m_showNow = true;
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_progress.m_showNow = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }

private:
    // Whether the event goes to a window that was up when the stretch began (or to no window).
    bool behind(const QObject *watched) const
    {
        const auto upThen = [this](auto same) {
            return std::any_of(m_behind.begin(), m_behind.end(),
                               [&same](const QPointer<QWidget> &one) { return one && same(one.data()); });
        };
        if (watched->isWindowType())
            return upThen([watched](const QWidget *one) { return one->windowHandle() == watched; });
        // A shortcut's action or a widget: the window it belongs to.
        const QObject *object = watched;
        while (object && !object->isWidgetType())
            object = object->parent();
        if (!object)
            return true;
        const QWidget *window = static_cast<const QWidget *>(object)->window();
        return upThen([window](const QWidget *one) { return one == window; });
    }

    bool ofDialog(const QObject *watched) const
    {
        const QProgressDialog *dialog = m_progress.m_dialog.get();
        if (!dialog)
            return false;
        if (watched == dialog->windowHandle())
            return true;
        for (const QObject *object = watched; object; object = object->parent())
            if (object == dialog)
                return true;
        return false;
    }

    RequestProgress &m_progress;
    std::vector<QPointer<QWidget>> m_behind;
};

RequestProgress::RequestProgress(QWidget *parent, db::Connection &connection, reporting::Report &report)
    : m_parent(parent), m_connection(&connection), m_report(&report)
{
    m_previousProgress = m_connection->setProgress([this](qint64 rows) { rowsRead(rows); });
    m_report->setProgressSink(this);
    liveRequests().push_back(this);
}

RequestProgress::RequestProgress(QWidget *parent) : m_parent(parent)
{
    liveRequests().push_back(this);
}

RequestProgress::~RequestProgress()
{
    std::vector<RequestProgress *> &live = liveRequests();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // A request of another window may have begun and ended inside this one's events.
    if (m_connection)
        m_connection->setProgress(std::move(m_previousProgress));
    if (m_report)
        m_report->setProgressSink(nullptr);
    end();
    handOver();
}

bool RequestProgress::anyUnderWay()
{
    return !liveRequests().empty();
}

void RequestProgress::cancelAll()
{
    for (RequestProgress *request : liveRequests())
        request->m_cancelled = true;
}

int RequestProgress::showDelay()
{
    return g_showDelay;
}

void RequestProgress::setShowDelay(int milliseconds)
{
    g_showDelay = milliseconds;
}

bool RequestProgress::isShown() const
{
    return m_dialog && m_dialog->isVisible();
}

void RequestProgress::begin(Work work)
{
    m_work = work;
    m_readingLegend = false;
    m_done = 0;
    m_total = 0;
    if (!m_gate)
        m_gate = std::make_unique<InputGate>(*this);
    // A stretch that follows the last one at once is the same wait for the person: its window
    // stays, or its second goes on counting.
    const bool follows = m_endedPending;
    m_endedPending = false;
    m_active = true;
    m_rows = 0;
    m_pages = 0;
    // The first callback of a stretch serves the events at once: the new text shows.
    if (!follows)
        m_clock.start();
    m_lastPump = m_clock.elapsed() - PumpEvery;
}

void RequestProgress::end() noexcept
{
    if (!m_active)
        return;
    m_active = false;
    m_gate.reset();
    m_endedPending = true;
    const quint64 ended = ++m_stretchesEnded;
    // Hidden once the events are served with no stretch running; a stretch that begins first
    // keeps it.
    if (m_dialog)
        QTimer::singleShot(0, m_dialog.get(), [this, ended] {
            if (!m_active && ended == m_stretchesEnded)
                handOver();
        });
}

void RequestProgress::handOver() noexcept
{
    m_endedPending = false;
    m_showNow = false;
    if (m_dialog)
        m_dialog->hide();
    if (m_cursorPushed) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorPushed = false;
    }
}

void RequestProgress::generationStarted()
{
    m_generating = true;
    begin(Work::Reading);
}

void RequestProgress::generationFinishing()
{
    settle();
}

void RequestProgress::generationEnded() noexcept
{
    m_generating = false;
    end();
}

void RequestProgress::pageStarted(int pages)
{
    m_pages = pages;
    m_readingLegend = false;
    tick();
}

void RequestProgress::working()
{
    tick();
}

void RequestProgress::rowsRead(qint64 rows)
{
    // A statement inside a layout reads the legend.
    if (m_generating) {
        m_readingLegend = true;
    } else {
        if (m_rows == 0 && rows > 0)
            m_lastPump = -PumpEvery; // the rows' text shows as the first row comes
        m_rows = rows;
    }
    tick();
}

void RequestProgress::step(qint64 done, qint64 total)
{
    m_done = done;
    m_total = total;
    tick();
}

void RequestProgress::tick()
{
    if (m_cancelled)
        ui::Abort();
    // Statements outside a stretch are short; a statement run while events are processed
    // belongs to whatever runs it.
    if (!m_active || m_pumping || m_clock.elapsed() - m_lastPump < PumpEvery)
        return;
    pump();
    if (m_cancelled)
        ui::Abort();
}

void RequestProgress::settle()
{
    if (m_active && !m_pumping)
        pump();
    if (m_cancelled)
        ui::Abort();
}

void RequestProgress::pump()
{
    const qint64 now = m_clock.elapsed();
    m_lastPump = now;
    if (!isShown() && (now >= g_showDelay || m_showNow))
        show();
    updateText();
    m_pumping = true;
    // Keys and clicks too: the gate answers those meant for the windows behind.
    QCoreApplication::processEvents();
    m_pumping = false;
    if (m_showNow && !isShown())
        show();
}

void RequestProgress::runAside(std::function<void()> work)
{
    auto state = std::make_shared<AsideState>();
    asidePool().start([state, work = std::move(work)] {
        const reporting::SafeFileWriter::CommitGate gate = [&state](const std::function<void()> &replace) {
            const QMutexLocker lock(&state->mutex);
            if (state->abandoned)
                return false;
            replace();
            return true;
        };
        reporting::SafeFileWriter::setThreadCommitGate(&gate);
        try {
            work();
        } catch (...) {
            state->error = std::current_exception();
        }
        reporting::SafeFileWriter::setThreadCommitGate(nullptr);
        state->done.release();
    });
    try {
        // The window says what is done now even when the work ends before the next pump.
        tick();
        while (!state->done.tryAcquire(1, int(PumpEvery)))
            tick();
    } catch (...) {
        const QMutexLocker lock(&state->mutex);
        state->abandoned = true;
        throw;
    }
    if (state->error)
        std::rethrow_exception(state->error);
}

void releaseAside(std::shared_ptr<const void> object)
{
    if (object.use_count() != 1)
        return;
    asidePool().start([object = std::move(object)]() mutable { object.reset(); });
}

void waitForAsideWork()
{
    asidePool().waitForDone();
}

void RequestProgress::show()
{
    if (!m_dialog) {
        m_dialog = std::make_unique<QProgressDialog>(m_parent);
        m_dialog->setObjectName(QStringLiteral("ProgressoRelatorio"));
        m_dialog->setWindowTitle(QStringLiteral("Aguarde"));
        m_dialog->setCancelButtonText(QStringLiteral("Cancelar"));
        m_dialog->setRange(0, 0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumWidth(360);
        QObject::connect(m_dialog.get(), &QProgressDialog::canceled, m_dialog.get(),
                         [this] { m_cancelled = true; });
    }
    updateText();
    // The request's wait cursor must not hide that the button can be clicked.
    if (!m_cursorPushed) {
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        m_cursorPushed = true;
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void RequestProgress::updateText()
{
    if (!m_dialog)
        return;
    QString text;
    if (m_work == Work::Checking)
        text = QStringLiteral("Calculando o tamanho do relatório...");
    else if (m_work == Work::Writing)
        text = m_total > 0
                   ? QStringLiteral("Gravando o arquivo: %1 de %2...").arg(number(m_done), number(m_total))
                   : QStringLiteral("Gravando o arquivo...");
    else if (m_work == Work::Opening)
        text = QStringLiteral("Lendo o arquivo...");
    else if (m_generating && m_readingLegend)
        text = QStringLiteral("Gerando o relatório: legenda...");
    else if (m_generating)
        text = QStringLiteral("Gerando o relatório: página %1...").arg(number(m_pages));
    else if (m_rows == 0)
        text = QStringLiteral("Consultando o banco de dados...");
    else
        text = QStringLiteral("Lendo os dados do relatório: %1 registros lidos...").arg(number(m_rows));
    m_dialog->setLabelText(text);
}

} // namespace r13::framework
