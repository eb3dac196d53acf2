#pragma once

// Where the ink of a laid-out text lands when the page painter draws it: the check that every
// zoom of the preview shows each text whole and where the paper has it.

#include "reporting/layout/PageSet.h"
#include "reporting/layout/TextMeasurer.h"
#include "reporting/model/Units.h"
#include "reporting/output/PagePainter.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPair>
#include <algorithm>
#include <cmath>

namespace r13::test {

// The preview's zooms as pixels per millimetre on a 96 dpi screen: its percentages, and page
// width and whole page in windows of several sizes (maximised or not).
inline QList<QPair<QString, double>> previewZooms()
{
    QList<QPair<QString, double>> zooms;
    const double dead = 60.0; // the viewer's empty room on both sides
    for (const int percent : {10, 25, 50, 75, 100, 150})
        zooms.append(
            {QStringLiteral("%1%").arg(percent), percent / 100.0 * 96.0 / reporting::MillimetresPerInch});
    for (const int width : {800, 941, 1024, 1280, 1600, 1920})
        zooms.append({QStringLiteral("page width in %1 px").arg(width), (width - dead) / 210.0});
    for (const int height : {500, 658, 800, 1000})
        zooms.append({QStringLiteral("whole page in %1 px").arg(height), (height - dead) / 297.0});
    return zooms;
}

class TextInkProbe {
public:
    // `everyText`: judges the texts the paper cannot hold in their box too (a figure that must
    // never be cut).
    explicit TextInkProbe(const reporting::PageSet &pages, bool everyText = false) : m_everyText(everyText)
    {
        m_scratch.setPageSize(pages.pageSize());
        for (int i = 0; i < pages.styleCount(); ++i)
            m_scratch.addStyle(pages.style(i));
        m_scratch.appendPage();
    }

    // Empty when `item` painted at `pixelsPerMillimetre` shows its ink within its box (one pixel
    // of slack) and close to its anchor (left, right or centre); otherwise what is wrong. Texts
    // the paper itself cannot hold in their box are not judged. The item is painted alone in a
    // box widened away from its anchor, so that the painter's clip cannot hide what sticks out.
    QString fault(const reporting::PageItem &item, double pixelsPerMillimetre)
    {
        using reporting::PageItem;
        if (item.kind != PageItem::Kind::Text || item.text.trimmed().isEmpty())
            return QString();
        const reporting::ItemStyle &style = m_scratch.style(item.style);
        if (!m_everyText && !paperHolds(style, item))
            return QString();

        const double s = pixelsPerMillimetre;
        const double extra = 20.0; // millimetres of room on each free side
        QRectF wide = item.rect();
        const int align = style.alignment;
        if (!style.wordWrap) {
            if (align & Qt::AlignRight)
                wide.setLeft(wide.left() - extra);
            else if (align & Qt::AlignHCenter)
                wide.adjust(-extra, 0, extra, 0);
            else
                wide.setRight(wide.right() + extra);
        }
        if (align & Qt::AlignBottom)
            wide.setTop(wide.top() - extra);
        else if (align & Qt::AlignVCenter)
            wide.adjust(0, -extra, 0, extra);
        else
            wide.setBottom(wide.bottom() + extra);

        PageItem alone = item;
        alone.setRect(wide);
        m_scratch.setPage(0, {alone});
        const double margin = 2.0;
        QImage image(int(std::ceil(wide.width() * s + 2 * margin)),
                     int(std::ceil(wide.height() * s + 2 * margin)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            const QPointF origin(margin - wide.x() * s, margin - wide.y() * s);
            reporting::PagePainter::paintPage(m_scratch, 0, painter, origin, s);
        }
        const QRectF box(margin + (item.x - wide.x()) * s, margin + (item.y - wide.y()) * s, item.width * s,
                         item.height * s);
        const QRectF ink = inkBounds(image);
        if (ink.isNull())
            return QString(); // too small to leave any ink at this zoom
        const auto where = [&] {
            return QStringLiteral("\"%1\" (%2 pt%3): ink %4..%5 x %6..%7, box %8..%9 x %10..%11")
                .arg(item.text)
                .arg(style.pointSize)
                .arg(style.bold ? QStringLiteral(" bold") : QString())
                .arg(ink.left(), 0, 'f', 1)
                .arg(ink.right(), 0, 'f', 1)
                .arg(ink.top(), 0, 'f', 1)
                .arg(ink.bottom(), 0, 'f', 1)
                .arg(box.left(), 0, 'f', 1)
                .arg(box.right(), 0, 'f', 1)
                .arg(box.top(), 0, 'f', 1)
                .arg(box.bottom(), 0, 'f', 1);
        };
        const double slack = 1.0;
        if (ink.left() < box.left() - slack || ink.right() > box.right() + slack ||
            ink.top() < box.top() - slack || ink.bottom() > box.bottom() + slack)
            return QStringLiteral("cut: ") + where();
        // Side bearings keep the ink a little off the anchor; more means the text moved. Below a
        // legible size only the darkest pixel or two count as ink, which says nothing of where.
        const double em = reporting::millimetresFromPoints(style.pointSize) * s;
        const double lean = 0.25 * em + 1.5;
        if (!style.wordWrap && em >= 6.0) {
            const bool off = (align & Qt::AlignRight) ? box.right() - ink.right() > lean
                             : (align & Qt::AlignHCenter)
                                 ? std::abs(ink.center().x() - box.center().x()) > lean
                                 : ink.left() - box.left() > lean;
            if (off)
                return QStringLiteral("off its anchor: ") + where();
        }
        return QString();
    }

private:
    bool paperHolds(const reporting::ItemStyle &style, const reporting::PageItem &item)
    {
        const double eps = 0.01;
        if (style.wordWrap)
            return m_measurer.wrappedHeight(style, item.text, item.width) <= item.height + eps;
        const QSizeF size = m_measurer.size(style, item.text);
        return size.width() <= item.width + eps && size.height() <= item.height + eps;
    }

    // The extent of clearly dark pixels; faint anti-aliasing fringes do not count.
    static QRectF inkBounds(const QImage &image)
    {
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(line[x]) >= 160)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right < 0)
            return QRectF();
        return QRectF(QPointF(left, top), QPointF(right + 1, bottom + 1));
    }

    bool m_everyText;
    reporting::PageSet m_scratch;
    reporting::TextMeasurer m_measurer;
};

} // namespace r13::test
