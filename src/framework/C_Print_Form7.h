#pragma once

#include "framework/C_Global_Form7.h"

#include <functional>
#include <memory>

class QMenu;
class QPrintDialog;
class QPrinter;
class QToolButton;

namespace Ui {
class Print_ToolButtons;
}

namespace r13::reporting {
class Report;
}

namespace r13::framework {

class FieldExitHandlers;

// Base of the windows where the user sets a report's parameters, then views (Visualiza) or
// prints (Imprime) it. Guards both actions: the field being edited finishes its exit
// processing first (and may stop the action), and only one action runs at a time, also
// against clicks that arrive through a nested event loop (preview, message box).
class TCF_Print_Form7 : public TCF_Global_Form7 {
    Q_OBJECT

public:
    using ClickHandler = std::function<void(QObject *Sender)>;

    explicit TCF_Print_Form7(QWidget *parent = nullptr);
    ~TCF_Print_Form7() override;

    QToolButton *B_Visualiza() const;
    QToolButton *B_Imprime() const;
    QToolButton *B_Sair() const;
    // Not attached to the window or any control: no right-click menu, no active shortcuts,
    // unless a derived window attaches it.
    QMenu *Print_PopupMenu() const { return m_popupMenu; }
    // The print dialog with a page range; created on first use (it needs a printer).
    QPrintDialog *PrintDialog1();

    // True while a Visualiza or Imprime action runs.
    bool BotaoClicado() const { return m_botaoClicado; }

    // The report actions. Both do nothing here; derived windows override them. They run inside
    // the guard, with the clicked button (or the menu's) as Sender.
    virtual void B_VisualizaClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    // Closes the window.
    void B_SairClick(QObject *Sender);
    // Click the matching button, so a menu command runs exactly what the button runs.
    void Visualiza1Click(QObject *Sender);
    void Imprime1Click(QObject *Sender);
    void Sair1Click(QObject *Sender);
    // Shows PrintDialog1 and ignores the answer.
    void B_ConfiguraClick(QObject *Sender);
    // Closes the window.
    void ToolButton6Click(QObject *Sender);

    // Shows report in a new preview window owned by the application, kept in CF_Preview7 while
    // it runs; returns when the preview closes. The window is released (deferred) also when an
    // error interrupts the preview.
    void Preview(QObject *Sender, reporting::Report &report);

protected:
    // Registers the exit handler of a field: it runs when the focus leaves the field inside
    // the window, and before a Visualiza or Imprime starts; Abort() in it keeps the focus in
    // the field and stops the action. An empty handler unregisters the field.
    void setExitHandler(QWidget *field, std::function<void()> handler);

    // What Visualiza and Imprime run, taken over at creation: by default the virtual handlers
    // above. A derived window may point both at one handler and tell them apart by Sender.
    ClickHandler EventoVisualizaFilho;
    ClickHandler EventoImprimeFilho;

    // Runs action as Visualiza and Imprime run: the active field's exit first, one action at a
    // time. For a derived window's own report commands.
    void runProtected(QObject *Sender, const ClickHandler &action);

private:
    void FormCreate();
    void VisualizaProtegidoClick(QObject *Sender);
    void ImprimeProtegidoClick(QObject *Sender);
    void leaveActiveField();
    void createPopupMenu();

    std::unique_ptr<Ui::Print_ToolButtons> m_toolButtons;
    FieldExitHandlers *m_exitHandlers = nullptr;
    QMenu *m_popupMenu = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QPrintDialog *m_printDialog = nullptr;
    bool m_botaoClicado = false;
};

} // namespace r13::framework
