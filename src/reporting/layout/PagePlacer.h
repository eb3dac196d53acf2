#pragma once

#include "reporting/layout/PageSet.h"

#include <vector>

namespace r13::reporting {

// Puts prepared band items on the page being filled: moves them from band to paper coordinates,
// cuts them at the body's bottom, fills in page numbers, and joins a vertical rule with the same
// rule of the band right above it, so a column's rule down a page is one item and not one per
// row (less memory, fewer strokes, no seams).
class PagePlacer {
public:
    explicit PagePlacer(PageSet &pages) : m_pages(pages) {}

    // Starts the next page; reserves room like the page before.
    Page &startPage();
    // Moves `items` (emptied) onto the current page at (x, y) millimetres.
    void place(std::vector<PageItem> &items, double x, double y, double clipBottom);

private:
    PageSet &m_pages;
    Page *m_page = nullptr;
    // Per element name: the index of its last vertical rule on this page, or -1.
    std::vector<qint32> m_lastRule;
};

} // namespace r13::reporting
