#include "framework/RequestProgress.h"

#include "db/Connection.h"
#include "reporting/model/Report.h"
#include "ui/Abort.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QProgressDialog>

namespace r13::framework {

namespace {

int g_showDelay = 1000;
// The window answers a click within this many milliseconds; processing events more often
// would only slow the work down.
constexpr qint64 PumpEvery = 40;

QString number(qint64 value)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value);
}

} // namespace

RequestProgress::RequestProgress(QWidget *parent, db::Connection &connection, reporting::Report &report)
    : m_parent(parent), m_connection(connection), m_report(report)
{
    m_connection.setProgress([this](qint64 rows) { rowsRead(rows); });
    m_report.setProgressSink(this);
}

RequestProgress::~RequestProgress()
{
    m_connection.setProgress({});
    m_report.setProgressSink(nullptr);
    end();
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

void RequestProgress::begin()
{
    m_active = true;
    m_rows = 0;
    m_pages = 0;
    m_lastPump = 0;
    m_clock.start();
}

void RequestProgress::end() noexcept
{
    m_active = false;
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
    begin();
}

void RequestProgress::generationEnded() noexcept
{
    m_generating = false;
    end();
}

void RequestProgress::pageStarted(int pages)
{
    m_pages = pages;
    tick();
}

void RequestProgress::rowsRead(qint64 rows)
{
    // A statement inside a layout (the legend) counts as the layout's work.
    if (!m_generating)
        m_rows = rows;
    tick();
}

void RequestProgress::tick()
{
    if (m_cancelled)
        ui::Abort();
    // Statements outside a stretch are short; a statement run while events are processed
    // belongs to whatever runs it.
    if (!m_active || m_pumping)
        return;
    const qint64 now = m_clock.elapsed();
    if (!isShown()) {
        if (now < g_showDelay)
            return;
        show();
    } else if (now - m_lastPump < PumpEvery) {
        return;
    }
    m_lastPump = now;
    updateText();
    m_pumping = true;
    QCoreApplication::processEvents();
    m_pumping = false;
    if (m_cancelled)
        ui::Abort();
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
    if (m_generating)
        text = QStringLiteral("Gerando o relatório: página %1...").arg(number(m_pages));
    else if (m_rows == 0)
        text = QStringLiteral("Consultando o banco de dados...");
    else
        text = QStringLiteral("Lendo os dados do relatório: %1 registros lidos...").arg(number(m_rows));
    m_dialog->setLabelText(text);
}

} // namespace r13::framework
