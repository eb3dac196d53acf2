#include "reporting/layout/PagePlacer.h"

#include <algorithm>
#include <cmath>

namespace r13::reporting {

namespace {

constexpr float JoinTolerance = 0.01f; // millimetres

bool isVerticalRule(const PageItem &item)
{
    return item.kind == PageItem::Kind::Line && item.width == 0.0f;
}

} // namespace

Page &PagePlacer::startPage()
{
    const size_t previous = m_page ? m_page->items.size() : 0;
    m_page = &m_pages.appendPage();
    m_page->items.reserve(std::max<size_t>(64, previous + previous / 8));
    std::fill(m_lastRule.begin(), m_lastRule.end(), -1);
    return *m_page;
}

void PagePlacer::place(std::vector<PageItem> &items, double x, double y, double clipBottom)
{
    if (!m_page)
        startPage();
    const int pageNumber = m_pages.pageCount();
    for (PageItem &item : items) {
        item.x += float(x);
        item.y += float(y);
        if (double(item.y) > clipBottom)
            continue;
        if (double(item.y + item.height) > clipBottom)
            item.height = float(clipBottom - double(item.y));
        if (item.pageText == PageItem::PageText::PageNumber)
            item.text = QString::number(pageNumber);
        if (isVerticalRule(item)) {
            if (m_lastRule.size() <= item.name)
                m_lastRule.resize(size_t(item.name) + 1, -1);
            const qint32 last = m_lastRule[item.name];
            if (last >= 0) {
                PageItem &above = m_page->items[size_t(last)];
                if (above.x == item.x && above.style == item.style &&
                    std::fabs(above.y + above.height - item.y) < JoinTolerance) {
                    above.height = item.y + item.height - above.y;
                    continue;
                }
            }
            m_lastRule[item.name] = qint32(m_page->items.size());
        }
        m_page->items.push_back(std::move(item));
    }
    items.clear();
}

} // namespace r13::reporting
