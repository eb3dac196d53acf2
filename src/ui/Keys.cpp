#include "ui/Keys.h"

#include <QKeyEvent>

namespace r13::ui {

bool isEnterKey(const QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace r13::ui
