#pragma once

#include <QPointF>

class QPainter;

namespace r13::reporting {

class PageSet;

// The one painter of laid-out pages: the viewer, thumbnails, the printer and PDF files all replay
// pages through it, so what is previewed is what is printed.
class PagePainter {
public:
    // Paints page `index` (from 0) with the paper's top-left corner at `origin` (device pixels) and
    // `pixelsPerMillimetre` device pixels per millimetre. Paints no background: the caller's page
    // colour stays. Leaves the painter's state as it found it.
    static void paintPage(const PageSet &pages, int index, QPainter &painter, const QPointF &origin,
                          double pixelsPerMillimetre);
};

} // namespace r13::reporting
