/*
 * Carries out the host's requests on the Library it is given: connecting, choosing the company and
 * opening the report window. Each request goes through the library's session, and errors leave as
 * exceptions for the exports to turn into results. A modeless window stays with the application
 * object, while a modal one is destroyed on the way out.
 */
#include "host/HostRequests.h"

#include "db/ConnectionParams.h"
#include "host/ClockCheck.h"
#include "host/ConnectionText.h"
#include "host/Library.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "session/U_Global_Library.h"
#include "ui/Application.h"
#include "ui/Messages.h"

#include <QApplication>
#include <stdexcept>

namespace r13::host {

namespace {

// Widgets need a QApplication: a host with a console-only application object has none.
bool hasWidgetApplication()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

// Destroys the window when the request ends, unless something else got there first.
class WindowDisposer {
public:
    explicit WindowDisposer(QWidget *window) : m_window(window) {}
    // The QPointer turns null if the window is destroyed earlier, for instance by its owner, and
    // deleting null does nothing.
    ~WindowDisposer() { delete m_window.data(); }
    WindowDisposer(const WindowDisposer &) = delete;
    WindowDisposer &operator=(const WindowDisposer &) = delete;

private:
    QPointer<QWidget> m_window;
};

} // namespace

void connectSession(Library &library, const QByteArray &connectionText)
{
    session::TGlobal_Library &module = library.session();
    // Without widgets the session still connects; only the owner window is skipped.
    if (hasWidgetApplication())
        library.application().ownerWindow();

    const db::ConnectionParams text = connectionTextParams(QString::fromLocal8Bit(connectionText));
    db::Connection &connection = module.DBXConnection;
    connection.setParam(db::ConnectionParams::Database, text.value(QStringLiteral("SERVER NAME")));
    connection.setParam(db::ConnectionParams::UserName, text.value(QStringLiteral("USER NAME")));
    connection.setParam(db::ConnectionParams::Password, text.value(QStringLiteral("PASSWORD")));
    // A company left from an earlier call must not survive a reconnect whose text names none,
    // hence the removal.
    const QString company = text.value(session::TGlobal_Library::DefaultCompany);
    if (company.isEmpty())
        connection.removeParam(session::TGlobal_Library::DefaultCompany);
    else
        connection.setParam(session::TGlobal_Library::DefaultCompany, company);
    connection.open();
}

void selectCompany(Library &library, double codigo)
{
    library.session().SetEmpresa(codigo);
}

void showReport(Library &library, bool modal)
{
    library.session(); // after LibExit there is nothing to report on
    // Checked before the window is built, because Qt aborts the process when a widget is created
    // without a QApplication.
    if (!hasWidgetApplication())
        throw std::runtime_error("O programa hospedeiro não oferece janelas (não há QApplication); "
                                 "o relatório não pode ser aberto.");

    ui::Application &application = library.application();
    auto *window = new report::TF_RMapeamentoDesossaV6(application.ownerWindow());
    application.track(window);
    library.F_RMapeamentoDesossaV6 = window;
    if (!modal) {
        window->show();
        return;
    }

    // Set up before the clocks are read, so a failed reading, a refusal and a normal close all
    // destroy the window. A difference of 10,800,000 ms still runs the report and 10,800,001 ms
    // refuses it, as does an invalid time.
    const WindowDisposer disposer(window);
    const QDateTime server = library.serverTime();
    const QDateTime local = library.localTime();
    if (!clocksAgree(server, local)) {
        ui::showMessage(ui::MessageKind::Warning, QString::fromUtf8(clockWarning));
        return;
    }
    window->exec();
}

} // namespace r13::host
