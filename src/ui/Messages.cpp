#include "ui/Messages.h"

#include "ui/Application.h"
#include "ui/QuestionPlacement.h"

#include <QApplication>
#include <QCursor>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>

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

// A question whose Sim starts something: Sim opens away from the pointer and takes no click or key
// until a moment after it shows (see QuestionPlacement).
class QuestionBox : public QMessageBox {
public:
    QuestionBox(const QString &text, QWidget *parent)
        : QMessageBox(QMessageBox::Question, QStringLiteral("Confirmação"), text, QMessageBox::NoButton,
                      parent)
    {
    }
    QPushButton *yes = nullptr;
    QPushButton *no = nullptr;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // sizes the box
        if (event->spontaneous())
            return;
        // Before the window maps: the buttons' places are known, the screen has not shown them.
        layout()->activate();
        const QPoint pointer = QCursor::pos();
        const QScreen *screen = QGuiApplication::screenAt(pointer);
        move(placeAwayFromPointer(geometry(), inBox(yes), inBox(no), pointer,
                                  screen ? screen->availableGeometry() : QRect()));
        armAfterDelay(yes);
    }

private:
    QRect inBox(const QWidget *button) const
    {
        return QRect(button->mapTo(this, QPoint(0, 0)), button->size());
    }
};

} // namespace

QString keepHyphenatedWords(const QString &text)
{
    // A word joiner after the hyphen of a pronoun joined to its verb ("substituí-los", "apagá-la"):
    // the line may break before the word, not inside it. Only there: a file's path or a name with
    // a hyphen must copy out of the box as it is.
    static const QRegularExpression hyphen(
        QStringLiteral("(?<=\\p{L})-(?=(?:l[oa]s?|n[oa]s?|se|me|te|lhes?|vos)(?!\\p{L}|\\d|[-_./\\\\]))"),
        QRegularExpression::UseUnicodePropertiesOption);
    QString kept = text;
    return kept.replace(hyphen, QStringLiteral("-\u2060"));
}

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
    QuestionBox box(keepHyphenatedWords(text), parent ? parent : messageParent());
    box.yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
    box.no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    box.setDefaultButton(box.no);
    box.setEscapeButton(box.no);
    neverQuitsTheHost(&box);
    box.exec();
    return box.clickedButton() == box.yes;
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
