#include "ui/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace r13::ui {

WaitCursor::WaitCursor()
{
    // Without a GUI application (batch rendering) there is no cursor to change.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_active = true;
    }
}

WaitCursor::~WaitCursor()
{
    if (m_active && QCoreApplication::instance())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace r13::ui
