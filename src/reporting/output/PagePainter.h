#pragma once

#include <QPointF>

class QPainter;

namespace r13::reporting {

class PageSet;
class TextShaper;

// The one painter of laid-out pages: the viewer, thumbnails, the printer and PDF files all replay
// pages through it, so what is previewed is what is printed.
class PagePainter {
public:
    // Paints page `index` (from 0) with the paper's top-left corner at `origin` (device pixels) and
    // `pixelsPerMillimetre` device pixels per millimetre. Paints no background: the caller's page
    // colour stays. Leaves the painter's state as it found it. Texts are shaped through `shaper`,
    // which a caller painting many pages keeps between them (without one, each page shapes anew).
    static void paintPage(const PageSet &pages, int index, QPainter &painter, const QPointF &origin,
                          double pixelsPerMillimetre, TextShaper *shaper = nullptr);
};

} // namespace r13::reporting
