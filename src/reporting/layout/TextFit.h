#pragma once

#include "reporting/layout/PageItem.h"

#include <map>
#include <utility>
#include <vector>

namespace r13::reporting {

class PageSet;
class TextMeasurer;

// Keeps one-line texts whole: a text wider than its box takes the free room beside it (up to the
// next rule, box edge or text of its band), and what still does not fit is set smaller, down to a
// legible size. A number or code, right-aligned or centred, is set smaller still rather than cut.
// Boxes whose text fits stay as they are.
class TextFit {
public:
    TextFit(PageSet &pages, TextMeasurer &measurer);

    // Fits the texts `candidates` (indexes into `items`, one band's items relative to its top).
    void fit(std::vector<PageItem> &items, const std::vector<size_t> &candidates);

    static constexpr double MinimumPoints = 5.0; // the smallest size a text is set at to fit
    static constexpr double Gap = 0.4;           // millimetres kept from a rule or a neighbour

private:
    struct Room {
        double left, right;
    };
    Room roomOf(const std::vector<PageItem> &items, size_t index) const;
    quint16 styleAt(quint16 style, double points);

    PageSet &m_pages;
    TextMeasurer &m_measurer;
    std::map<std::pair<quint16, int>, quint16> m_smaller; // (style, hundredths of a point) -> style
};

} // namespace r13::reporting
