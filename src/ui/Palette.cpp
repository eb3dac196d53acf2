#include "ui/Palette.h"

#include <QWidget>

namespace r13::ui {

QColor navy()
{
    return QColor(0, 0, 128);
}

void setPaletteColor(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void paintWhite(QWidget *widget)
{
    setPaletteColor(widget, QPalette::Window, Qt::white);
    widget->setAutoFillBackground(true);
}

} // namespace r13::ui
