#include "reporting/output/PagePainter.h"

#include "reporting/layout/PageSet.h"
#include "reporting/layout/TextMeasurer.h"
#include "reporting/model/Units.h"
#include "reporting/output/TextShaper.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>
#include <optional>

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
                            double pixelsPerMillimetre, TextShaper *shaper)
{
    if (index < 0 || index >= pages.pageCount())
        return;
    std::optional<TextShaper> ownShaper;
    if (!shaper)
        shaper = &ownShaper.emplace();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const double s = pixelsPerMillimetre;
    const QTransform deviceSpace = painter.worldTransform();
    const double dots = measuringDotsPerDevicePixel(s);
    const QTransform textSpace = QTransform::fromScale(1.0 / dots, 1.0 / dots) * deviceSpace;
    bool inTextSpace = false;
    // A pen change costs the raster engine more than the check: most items share a few pens.
    std::optional<QPen> currentPen;
    const auto usePen = [&](const QPen &pen) {
        if (!currentPen || *currentPen != pen) {
            painter.setPen(pen);
            currentPen = pen;
        }
    };
    const auto useTextSpace = [&](bool text) {
        if (text != inTextSpace)
            painter.setWorldTransform(text ? textSpace : deviceSpace);
        inTextSpace = text;
    };
    for (const PageItem &item : pages.page(index).items) {
        useTextSpace(item.kind == PageItem::Kind::Text);
        const ItemStyle &style = pages.style(item);
        const QRectF rect(origin.x() + double(item.x) * s, origin.y() + double(item.y) * s,
                          double(item.width) * s, double(item.height) * s);
        switch (item.kind) {
        case PageItem::Kind::Text: {
            const ShapedText &shaped = shaper->shape(style, item.text, item.rect().size());
            if (shaped.runs.empty())
                break;
            usePen(QPen(QColor::fromRgba(style.textColor)));
            const QRectF box(rect.topLeft() * dots, rect.size() * dots);
            if (shaped.clip) {
                painter.save();
                painter.setClipRect(box, Qt::IntersectClip);
            }
            for (const QGlyphRun &run : shaped.runs)
                painter.drawGlyphRun(box.topLeft(), run);
            if (shaped.clip)
                painter.restore();
            break;
        }
        case PageItem::Kind::Rectangle:
            if (qAlpha(style.fillColor) > 0)
                painter.fillRect(rect, QColor::fromRgba(style.fillColor));
            if (style.penWidthPoints > 0) {
                usePen(penFor(style, s));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect);
            }
            break;
        case PageItem::Kind::Line:
            usePen(penFor(style, s));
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
