#include "suitedb/DemoContext.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace r13::suitedb {

// Shapes only, no text: drawing text needs fonts, which a headless machine may not have, and the
// same seed must give the same bytes everywhere.
QByteArray demoLogoBmp()
{
    QImage image(240, 90, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 51, 102));
        painter.drawRect(0, 0, 240, 12);
        painter.drawRect(0, 78, 240, 12);
        // A stylised head of cattle: face, horns and muzzle.
        painter.setBrush(QColor(153, 27, 30));
        painter.drawEllipse(QPoint(60, 48), 22, 26);
        QPainterPath horns;
        horns.moveTo(40, 34);
        horns.cubicTo(20, 30, 18, 18, 26, 14);
        horns.lineTo(44, 28);
        horns.moveTo(80, 34);
        horns.cubicTo(100, 30, 102, 18, 94, 14);
        horns.lineTo(76, 28);
        painter.drawPath(horns);
        painter.setBrush(QColor(240, 200, 160));
        painter.drawEllipse(QPoint(60, 64), 12, 8);
        // Three bars for the three kinds of quarter.
        const QColor bars[] = {QColor(0, 51, 102), QColor(0, 102, 153), QColor(102, 153, 204)};
        for (int i = 0; i < 3; ++i) {
            painter.setBrush(bars[i]);
            painter.drawRect(110, 24 + i * 16, 110 - i * 20, 10);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace r13::suitedb
