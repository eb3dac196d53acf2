#include "reporting/PagePainter.h"

#include "reporting/PageSet.h"
#include "reporting/TextMeasurer.h"
#include "reporting/Units.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <vector>

namespace r13::reporting {

namespace {

// Texts are set at the resolution the layout measured them at and then scaled to the device.
// Fonts set at the device's own size come out wider on a screen (whole-pixel advances, other
// hinting) and would be cut by their boxes; set this way every zoom breaks lines and places each
// text exactly where the paper has it.
double measuringDotsPerDevicePixel(double pixelsPerMillimetre)
{
    return TextMeasurer::Resolution / (pixelsPerMillimetre * MillimetresPerInch);
}

// Font point sizes are given for the paper; the device's own resolution decides its pixels, so
// scale them to land on the measuring resolution.
std::vector<QFont> fontsFor(const PageSet &pages, const QPainter &painter)
{
    const int deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    const double scale = double(TextMeasurer::Resolution) / (deviceDpi > 0 ? deviceDpi : 96);
    std::vector<QFont> fonts;
    fonts.reserve(size_t(pages.styleCount()));
    for (int i = 0; i < pages.styleCount(); ++i) {
        const ItemStyle &style = pages.style(i);
        QFont font = style.font();
        font.setPointSizeF(std::max(0.1, style.pointSize * scale));
        fonts.push_back(font);
    }
    return fonts;
}

QPen penFor(const ItemStyle &style, double pixelsPerMillimetre)
{
    const double width = millimetresFromPoints(style.penWidthPoints) * pixelsPerMillimetre;
    // Below a device pixel Qt's zero-width cosmetic pen draws the thinnest visible line.
    QPen pen(QColor::fromRgba(style.penColor), width < 1.0 ? 0.0 : width);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace

void PagePainter::paintPage(const PageSet &pages, int index, QPainter &painter, const QPointF &origin,
                            double pixelsPerMillimetre)
{
    if (index < 0 || index >= pages.pageCount())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const std::vector<QFont> fonts = fontsFor(pages, painter);
    const double s = pixelsPerMillimetre;
    const QTransform deviceSpace = painter.worldTransform();
    const double dots = measuringDotsPerDevicePixel(s);
    const QTransform textSpace = QTransform::fromScale(1.0 / dots, 1.0 / dots) * deviceSpace;
    bool inTextSpace = false;
    const auto useTextSpace = [&](bool text) {
        if (text != inTextSpace)
            painter.setWorldTransform(text ? textSpace : deviceSpace);
        inTextSpace = text;
    };
    int currentFont = -1;
    for (const PageItem &item : pages.page(index).items) {
        useTextSpace(item.kind == PageItem::Kind::Text);
        const ItemStyle &style = pages.style(item);
        const QRectF rect(origin.x() + double(item.x) * s, origin.y() + double(item.y) * s,
                          double(item.width) * s, double(item.height) * s);
        switch (item.kind) {
        case PageItem::Kind::Text: {
            if (currentFont != item.style) {
                painter.setFont(fonts[item.style]);
                currentFont = item.style;
            }
            painter.setPen(QColor::fromRgba(style.textColor));
            int flags = style.alignment;
            if (style.wordWrap)
                flags |= Qt::TextWordWrap;
            painter.drawText(QRectF(rect.topLeft() * dots, rect.size() * dots), flags, item.text);
            break;
        }
        case PageItem::Kind::Rectangle:
            if (qAlpha(style.fillColor) > 0)
                painter.fillRect(rect, QColor::fromRgba(style.fillColor));
            if (style.penWidthPoints > 0) {
                painter.setPen(penFor(style, s));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect);
            }
            break;
        case PageItem::Kind::Line:
            painter.setPen(penFor(style, s));
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case PageItem::Kind::Image:
            if (item.image >= 0 && item.image < pages.imageCount())
                painter.drawImage(rect, pages.image(item.image));
            break;
        }
    }
    painter.restore();
}

} // namespace r13::reporting
