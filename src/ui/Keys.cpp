#include "ui/Keys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace r13::ui {

bool isEnterKey(const QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

namespace {

class FirstItemFromKeyboard : public QObject {
public:
    explicit FirstItemFromKeyboard(QMenu *menu) : QObject(menu), m_menu(menu)
    {
        menu->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A menu opened by a press is opened by the mouse: its button is still down.
        if (watched != m_menu || event->type() != QEvent::Show ||
            QGuiApplication::mouseButtons() != Qt::NoButton)
            return false;
        for (QAction *action : m_menu->actions()) {
            if (action->isEnabled() && action->isVisible() && !action->isSeparator()) {
                m_menu->setActiveAction(action);
                break;
            }
        }
        return false;
    }

private:
    QMenu *m_menu;
};

} // namespace

void startOnFirstItemFromKeyboard(QMenu *menu)
{
    new FirstItemFromKeyboard(menu);
}

} // namespace r13::ui
