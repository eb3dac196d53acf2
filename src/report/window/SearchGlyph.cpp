#include "report/window/SearchGlyph.h"

#include "ui/Palette.h"

#include <QPainter>
#include <QPixmap>

namespace r13::report {

QIcon searchGlyph()
{
    QIcon icon;
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 16.0, size / 16.0);
        painter.setPen(QPen(ui::navy(), 1.6));
        painter.setBrush(QColor(200, 225, 255));
        painter.drawEllipse(QRectF(1.5, 1.5, 9.0, 9.0));
        painter.setPen(QPen(QColor(90, 60, 20), 2.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(10.0, 10.0), QPointF(14.2, 14.2));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace r13::report
