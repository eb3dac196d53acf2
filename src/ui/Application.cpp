#include "ui/Application.h"

#include "ui/EventGuard.h"
#include "ui/QtTranslations.h"

#include <QApplication>
#include <QDialog>
#include <QWindow>

namespace r13::ui {

namespace {

Application *liveInstance = nullptr;

// QApplication keeps references to argc and argv for its whole life.
int applicationArgc = 1;
char applicationName[] = "r13";
char *applicationArgv[] = {applicationName, nullptr};

#ifdef Q_OS_WIN
// Qt 5 on Windows: a dialog closed from its title bar (WM_CLOSE) inside exec() left a freed
// window in Qt's list of modal windows, and the next message box crashed the host. The widget is
// closed the way its own buttons close it instead, which never takes that path.
bool closedLikeItsButtons(QObject *receiver, QEvent *event)
{
    if (event->type() != QEvent::Close || !event->spontaneous() || !receiver->isWindowType())
        return false;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->windowHandle() == receiver) {
            window->close();
            return true;
        }
    return false;
}
#endif

// When the library brings its own QApplication, a handler that forgot the guard still cannot
// throw through Qt's event delivery.
class GuardedApplication : public QApplication {
public:
    GuardedApplication() : QApplication(applicationArgc, applicationArgv) {}

    bool notify(QObject *receiver, QEvent *event) override
    {
#ifdef Q_OS_WIN
        if (closedLikeItsButtons(receiver, event))
            return true;
#endif
        bool handled = false;
        runGuarded([&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
};

} // namespace

void neverQuitsTheHost(QWidget *window)
{
    if (window)
        window->setAttribute(Qt::WA_QuitOnClose, false);
}

Application::Application(const QStringList &translationFolders)
{
    Q_ASSERT_X(!liveInstance, "r13::ui::Application", "only one application object at a time");
    if (!QCoreApplication::instance()) {
        m_ownApplication = std::make_unique<GuardedApplication>();
        // Our own application: every window, dialog and calendar in it is the library's. A host's
        // application keeps its default; our windows set the Brazilian locale themselves.
        m_previousLocale = QLocale();
        QLocale::setDefault(brazilianLocale());
    }
    m_translations = std::make_unique<QtTranslations>(translationFolders);
    liveInstance = this;
}

Application::~Application()
{
    destroyWindows();
    delete m_ownerWindow.data();
    if (liveInstance == this)
        liveInstance = nullptr;
    m_translations.reset();
    if (m_previousLocale)
        QLocale::setDefault(*m_previousLocale);
    m_ownApplication.reset();
}

Application *Application::instance()
{
    return liveInstance;
}

QWidget *Application::ownerWindow()
{
    if (!m_ownerWindow) {
        // Never shown; a parent for dialogs and message boxes so they do not float free.
        m_ownerWindow = new QWidget(nullptr, Qt::Window);
        m_ownerWindow->setObjectName(QStringLiteral("r13OwnerWindow"));
        m_ownerWindow->setAttribute(Qt::WA_DontShowOnScreen);
    }
    return m_ownerWindow.data();
}

void Application::track(QWidget *window)
{
    if (!window)
        return;
    for (const QPointer<QWidget> &known : m_windows)
        if (known == window)
            return;
    m_windows.emplace_back(window);
}

std::vector<QWidget *> Application::windows() const
{
    std::vector<QWidget *> alive;
    for (const QPointer<QWidget> &window : m_windows)
        if (window)
            alive.push_back(window.data());
    return alive;
}

void Application::destroyWindows()
{
    // Swap first: deleting a window may delete others that are tracked too.
    std::vector<QPointer<QWidget>> windows;
    windows.swap(m_windows);
    for (QPointer<QWidget> &window : windows)
        delete window.data();
}

void Application::rejectDialogs()
{
    const auto ours = [this](const QWidget *widget) {
        for (; widget; widget = widget->parentWidget()) {
            if (widget == m_ownerWindow)
                return true;
            for (const QPointer<QWidget> &window : m_windows)
                if (window == widget)
                    return true;
        }
        return false;
    };
    std::vector<QPointer<QDialog>> dialogs;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible() && ours(dialog))
            dialogs.emplace_back(dialog);
    // Rejecting one may close or destroy others.
    for (const QPointer<QDialog> &dialog : dialogs)
        if (dialog && dialog->isVisible())
            dialog->reject();
}

void Application::keepQApplication()
{
    // Left to the process's end on purpose.
    static_cast<void>(m_ownApplication.release());
}

} // namespace r13::ui
