#include "search/MarkIcons.h"

#include "ui/Palette.h"

#include <QPainter>
#include <QPixmap>

namespace r13::search {

namespace {

// 16 x 16 pixels: an upper and a lower box, each ticked or not.
QIcon boxes(bool upperTicked, bool lowerTicked)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto drawBox = [&painter](int top, bool ticked) {
        const QRectF box(1.5, top + 0.5, 6, 6);
        painter.setPen(QPen(ui::navy(), 1));
        painter.setBrush(Qt::white);
        painter.drawRect(box);
        if (ticked) {
            painter.setPen(QPen(QColor(0, 128, 0), 1.6));
            const QPointF tick[] = {QPointF(2.8, top + 3.5), QPointF(4.2, top + 5.2),
                                    QPointF(6.6, top + 1.8)};
            painter.drawPolyline(tick, 3);
        }
        painter.setPen(QPen(QColor(96, 96, 96), 1));
        painter.drawLine(QPointF(9.5, top + 3.5), QPointF(15, top + 3.5));
    };
    drawBox(1, upperTicked);
    drawBox(9, lowerTicked);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QIcon selectAllIcon()
{
    return boxes(true, true);
}

QIcon clearAllIcon()
{
    return boxes(false, false);
}

QIcon invertMarksIcon()
{
    return boxes(true, false);
}

} // namespace r13::search
