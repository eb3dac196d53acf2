/*
 * Turns clicks on three tool-bar buttons, and the menu commands that click them, into report
 * actions. A Visualiza or Imprime click passes through the event guard to runProtected, which
 * first finishes the active field, then refuses to start while m_botaoClicado is set, and last
 * calls the handler held in EventoVisualizaFilho or EventoImprimeFilho. Sair skips that path and
 * closes the window. The printer and its dialog exist only once PrintDialog1 has been called.
 */
#include "framework/C_Print_Form7.h"

#include "framework/FieldExitHandlers.h"
#include "framework/U_Preview7.h"
#include "ui/Abort.h"
#include "ui/Application.h"
#include "ui/EventGuard.h"
#include "ui/Palette.h"
#include "ui_C_Print_Form7.h"

#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QToolButton>

namespace r13::framework {

TCF_Print_Form7::TCF_Print_Form7(QWidget *parent)
    : TCF_Global_Form7(parent), m_toolButtons(std::make_unique<Ui::Print_ToolButtons>()),
      m_exitHandlers(new FieldExitHandlers(this))
{
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(481, 199);

    auto *buttons = new QWidget(ToolBar1());
    m_toolButtons->setupUi(buttons);
    buttons->setAutoFillBackground(false);
    addToolBarItem(buttons);
    for (QToolButton *button : {B_Visualiza(), B_Imprime(), B_Sair()})
        ui::setPaletteColor(button, QPalette::ButtonText, ui::navy());

    createPopupMenu();
    FormCreate();
}

// Members are destroyed after this body, and child widgets later still, in the base destructor.
// Left to that order, m_printer would go while the dialog still pointed at it. If the dialog was
// never created, deleting the null pointer does nothing.
TCF_Print_Form7::~TCF_Print_Form7()
{
    // The dialog refers to the printer: it must go first.
    delete m_printDialog;
}

QToolButton *TCF_Print_Form7::B_Visualiza() const
{
    return m_toolButtons->B_Visualiza;
}

QToolButton *TCF_Print_Form7::B_Imprime() const
{
    return m_toolButtons->B_Imprime;
}

QToolButton *TCF_Print_Form7::B_Sair() const
{
    return m_toolButtons->B_Sair;
}

QPrintDialog *TCF_Print_Form7::PrintDialog1()
{
    // Printer and dialog are made together, so one null test covers both. The window keeps
    // ownership of the dialog it returns.
    if (!m_printDialog) {
        m_printer = std::make_unique<QPrinter>();
        m_printDialog = new QPrintDialog(m_printer.get(), this);
        m_printDialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    return m_printDialog;
}

void TCF_Print_Form7::createPopupMenu()
{
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("Print_PopupMenu"));
    const auto addItem = [this](const char *name, const QString &caption, const QKeySequence &shortcut,
                                void (TCF_Print_Form7::*handler)(QObject *)) {
        QAction *item = m_popupMenu->addAction(caption);
        item->setObjectName(QLatin1String(name));
        item->setShortcut(shortcut);
        connect(item, &QAction::triggered, this,
                ui::guarded([this, item, handler] { (this->*handler)(item); }));
    };
    addItem("Visualiza1", QStringLiteral("&Visualiza"), QKeySequence(QStringLiteral("Ctrl+I")),
            &TCF_Print_Form7::Visualiza1Click);
    addItem("Imprime1", QStringLiteral("&Imprime"), QKeySequence(QStringLiteral("Ctrl+P")),
            &TCF_Print_Form7::Imprime1Click);
    m_popupMenu->addSeparator()->setObjectName(QStringLiteral("N2"));
    addItem("Sair1", QStringLiteral("&Sair"), QKeySequence(QStringLiteral("Ctrl+F4")),
            &TCF_Print_Form7::Sair1Click);
}

// Needs the buttons from setupUi. The clicks read the two handler members when they happen, so a
// derived window can still replace them after this constructor has run.
void TCF_Print_Form7::FormCreate()
{
    // The virtual handlers are looked up at click time, so overrides of derived windows count.
    EventoVisualizaFilho = [this](QObject *Sender) { B_VisualizaClick(Sender); };
    EventoImprimeFilho = [this](QObject *Sender) { B_ImprimeClick(Sender); };
    connect(B_Visualiza(), &QToolButton::clicked, this,
            ui::guarded([this] { VisualizaProtegidoClick(B_Visualiza()); }));
    connect(B_Imprime(), &QToolButton::clicked, this,
            ui::guarded([this] { ImprimeProtegidoClick(B_Imprime()); }));
    // No runProtected here: neither an invalid field nor a running action stops Sair at this
    // point.
    connect(B_Sair(), &QToolButton::clicked, this, ui::guarded([this] { B_SairClick(B_Sair()); }));
    m_botaoClicado = false;
}

void TCF_Print_Form7::setExitHandler(QWidget *field, std::function<void()> handler)
{
    m_exitHandlers->set(field, std::move(handler));
}

void TCF_Print_Form7::VisualizaProtegidoClick(QObject *Sender)
{
    runProtected(Sender, EventoVisualizaFilho);
}

void TCF_Print_Form7::ImprimeProtegidoClick(QObject *Sender)
{
    runProtected(Sender, EventoImprimeFilho);
}

void TCF_Print_Form7::runProtected(QObject *Sender, const ClickHandler &action)
{
    leaveActiveField();
    // Aborts before the flag is set and the scope guard exists, so a second click arriving during
    // a preview cannot clear the flag of the action still running.
    if (m_botaoClicado)
        ui::Abort();
    m_botaoClicado = true;
    // The window may be gone when a nested loop of the action returns.
    const QPointer<TCF_Print_Form7> self(this);
    const auto reset = qScopeGuard([&self] {
        if (self)
            self->m_botaoClicado = false;
    });
    const ClickHandler handler = action; // the action may rebind the handlers
    if (handler)
        handler(Sender);
}

void TCF_Print_Form7::leaveActiveField()
{
    QWidget *active = focusWidget();
    m_exitHandlers->leave(active);
    if (!active)
        return;
    const QPointer<QWidget> field(active);
    {
        // The exit handler has just run in leave, so focus moves made here must not queue it
        // again.
        FieldExitHandlers::Suspension quiet(*m_exitHandlers);
        // Losing the focus starts the control's own check. A TNumEdit with the range 1 to 10 and
        // the text 12 sets the focus back on itself, and the test below then aborts the action.
        active->clearFocus();
    }
    // A control whose own exit processing refused to let go (a range check) took the focus back.
    if (field && field->hasFocus())
        ui::Abort();
}

void TCF_Print_Form7::B_VisualizaClick(QObject *Sender)
{
    Q_UNUSED(Sender)
}

void TCF_Print_Form7::B_ImprimeClick(QObject *Sender)
{
    Q_UNUSED(Sender)
}

void TCF_Print_Form7::B_SairClick(QObject *Sender)
{
    Q_UNUSED(Sender)
    close();
}

// Uses click(), so the command does nothing while the button is disabled, and the report action
// receives the button, not the menu item, as Sender.
void TCF_Print_Form7::Visualiza1Click(QObject *Sender)
{
    Q_UNUSED(Sender)
    B_Visualiza()->click();
}

void TCF_Print_Form7::Imprime1Click(QObject *Sender)
{
    Q_UNUSED(Sender)
    B_Imprime()->click();
}

void TCF_Print_Form7::Sair1Click(QObject *Sender)
{
    Q_UNUSED(Sender)
    B_Sair()->click();
}

void TCF_Print_Form7::Preview(QObject *Sender, reporting::Report &report)
{
    Q_UNUSED(Sender)
    // A top-level window: the library's application object destroys it at unload at the latest.
    const QPointer<TCF_Preview7> preview = new TCF_Preview7();
    // The pointer is null here if the preview was already destroyed while Execute ran.
    const auto release = qScopeGuard([preview] {
        if (preview)
            preview->deleteLater();
    });
    CF_Preview7 = preview;
    // Without an application object the preview is not tracked, and the scope guard above is what
    // releases it.
    if (ui::Application *application = ui::Application::instance())
        application->track(preview);
    preview->Execute(report);
}

// The first call also creates the printer; later calls reopen the same dialog.
void TCF_Print_Form7::B_ConfiguraClick(QObject *Sender)
{
    Q_UNUSED(Sender)
    PrintDialog1()->exec();
}

void TCF_Print_Form7::ToolButton6Click(QObject *Sender)
{
    Q_UNUSED(Sender)
    close();
}

} // namespace r13::framework
