#include "ui/Messages.h"

#include "ui/Application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace r13::ui {

namespace {

MessageHandler &installedHandler()
{
    static MessageHandler handler;
    return handler;
}

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QPointer<QWidget> &lastActiveWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// A message belongs above whatever the user is looking at: the modal window first, then the
// active window, then the library's window last worked in, then the library's invisible owner
// (which sits in the screen's corner).
QWidget *messageParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    if (QWidget *last = lastActiveWindow(); last && last->isVisible())
        return last;
    if (Application *app = Application::instance(); app && app->hasOwnerWindow())
        return app->ownerWindow();
    return nullptr;
}

} // namespace

QString messageCaption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return QStringLiteral("Informação");
    case MessageKind::Warning:
        return QStringLiteral("Aviso");
    case MessageKind::Error:
        return QStringLiteral("Erro");
    }
    return {};
}

void showMessage(MessageKind kind, const QString &text)
{
    if (const MessageHandler &handler = installedHandler()) {
        handler(kind, text);
        return;
    }
    QMessageBox box(iconOf(kind), messageCaption(kind), text, QMessageBox::Ok, messageParent());
    box.setDefaultButton(QMessageBox::Ok);
    neverQuitsTheHost(&box);
    box.exec();
}

bool askYesNo(const QString &text, QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmação"), text, QMessageBox::NoButton,
                    parent ? parent : messageParent());
    QPushButton *yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    neverQuitsTheHost(&box);
    box.exec();
    return box.clickedButton() == yes;
}

void rememberActiveWindow(QWidget *window)
{
    lastActiveWindow() = window;
}

MessageHandler setMessageHandler(MessageHandler handler)
{
    MessageHandler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
    return previous;
}

} // namespace r13::ui
