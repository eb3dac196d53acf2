#include "framework/PreviewIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace r13::framework {

namespace {

// Drawn on a 32 x 32 grid; the buttons scale them down.
constexpr int Side = 32;
const QColor Navy(0, 0, 128);

void drawExit(QPainter &painter)
{
    // An open door with an arrow leaving through it.
    painter.setPen(QPen(QColor(90, 60, 30), 1.5));
    painter.setBrush(QColor(200, 160, 100));
    painter.drawRect(QRectF(4, 3, 16, 26));
    painter.setBrush(QColor(140, 90, 40));
    painter.drawPolygon(QPolygonF({QPointF(4, 3), QPointF(13, 7), QPointF(13, 31), QPointF(4, 29)}));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 128, 0));
    painter.drawPolygon(QPolygonF({QPointF(16, 13), QPointF(23, 13), QPointF(23, 8), QPointF(31, 16),
                                   QPointF(23, 24), QPointF(23, 19), QPointF(16, 19)}));
}

void drawPrinter(QPainter &painter)
{
    painter.setPen(QPen(QColor(60, 60, 60), 1.2));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(9, 2, 14, 11)); // paper waiting at the top
    painter.setBrush(QColor(170, 170, 170));
    painter.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(8, 19, 16, 11)); // the printed sheet
    painter.setPen(QPen(QColor(110, 110, 110), 1));
    for (int line = 0; line < 3; ++line)
        painter.drawLine(QPointF(11, 23 + 2.5 * line), QPointF(21, 23 + 2.5 * line));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 170, 0));
    painter.drawEllipse(QRectF(24, 14, 3, 3));
}

// A triangle pointing left or right, with an optional bar at its tip (first and last page).
void drawArrow(QPainter &painter, bool pointsRight, bool withBar)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Navy);
    const double tip = pointsRight ? 24 : 8;
    const double base = pointsRight ? 10 : 22;
    painter.drawPolygon(QPolygonF({QPointF(tip, 16), QPointF(base, 5), QPointF(base, 27)}));
    if (withBar)
        painter.drawRect(pointsRight ? QRectF(25, 5, 4, 22) : QRectF(3, 5, 4, 22));
}

} // namespace

QIcon previewIcon(PreviewIcon which)
{
    QPixmap picture(Side, Side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case PreviewIcon::Exit:
        drawExit(painter);
        break;
    case PreviewIcon::Printer:
        drawPrinter(painter);
        break;
    case PreviewIcon::FirstPage:
        drawArrow(painter, false, true);
        break;
    case PreviewIcon::PriorPage:
        drawArrow(painter, false, false);
        break;
    case PreviewIcon::NextPage:
        drawArrow(painter, true, false);
        break;
    case PreviewIcon::LastPage:
        drawArrow(painter, true, true);
        break;
    }
    painter.end();
    return QIcon(picture);
}

} // namespace r13::framework
