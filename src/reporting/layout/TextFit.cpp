#include "reporting/layout/TextFit.h"

#include "reporting/layout/PageSet.h"
#include "reporting/layout/TextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace r13::reporting {

namespace {

// Room for the difference between measuring and painting.
constexpr double Slack = 1.02;
constexpr double Epsilon = 0.01;

bool overlapsVertically(const PageItem &a, const PageItem &b)
{
    return double(a.y) < double(b.y) + double(b.height) - Epsilon &&
           double(b.y) < double(a.y) + double(a.height) - Epsilon;
}

} // namespace

TextFit::TextFit(PageSet &pages, TextMeasurer &measurer) : m_pages(pages), m_measurer(measurer) {}

// Free room around a text: bounded by the rules and box edges that cross its line and by the
// boxes of the texts beside it; where nothing bounds a side, the text's own edge does.
TextFit::Room TextFit::roomOf(const std::vector<PageItem> &items, size_t index) const
{
    const PageItem &text = items[index];
    const double left = text.x, right = double(text.x) + double(text.width);
    double roomLeft = -1e9, roomRight = 1e9;
    const auto edge = [&](double x) {
        if (x <= left + Epsilon)
            roomLeft = std::max(roomLeft, x);
        else if (x >= right - Epsilon)
            roomRight = std::min(roomRight, x);
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const PageItem &other = items[i];
        if (i == index || !overlapsVertically(text, other))
            continue;
        const double a = other.x, b = double(other.x) + double(other.width);
        if (other.kind == PageItem::Kind::Text) {
            if (a < left)
                roomLeft = std::max(roomLeft, std::min(b, left));
            else
                roomRight = std::min(roomRight, std::max(a, right));
        } else {
            edge(a);
            edge(b);
        }
    }
    Room room{roomLeft < -1e8 ? left : std::min(left, roomLeft + Gap),
              roomRight > 1e8 ? right : std::max(right, roomRight - Gap)};
    return room;
}

quint16 TextFit::styleAt(quint16 style, double points)
{
    const std::pair<quint16, int> key(style, int(std::floor(points * 100)));
    const auto found = m_smaller.find(key);
    if (found != m_smaller.end())
        return found->second;
    ItemStyle smaller = m_pages.style(style);
    smaller.pointSize = key.second / 100.0;
    const auto index = quint16(m_pages.addStyle(smaller));
    m_smaller.emplace(key, index);
    return index;
}

void TextFit::fit(std::vector<PageItem> &items, const std::vector<size_t> &candidates)
{
    for (const size_t index : candidates) {
        PageItem &text = items[index];
        const ItemStyle &style = m_pages.style(text.style);
        double needed = m_measurer.advance(style, text.text) * Slack;
        if (needed <= double(text.width))
            continue;
        const Room room = roomOf(items, index);
        const Qt::Alignment align(style.alignment);
        const bool wholeOnly = align & (Qt::AlignRight | Qt::AlignHCenter);
        double points = style.pointSize;
        if (needed > room.right - room.left) {
            const double fitting = style.pointSize * (room.right - room.left) / needed;
            // Numbers and codes are never cut: below the legible size rather than in part.
            points = wholeOnly ? fitting : std::max(fitting, std::min(MinimumPoints, style.pointSize));
            points = std::floor(points * 100) / 100;
            const double ratio = points / style.pointSize;
            // The baseline stays where the row's other texts have theirs.
            const double drop = m_measurer.ascent(style) * (1.0 - ratio);
            needed *= ratio;
            text.y += float(drop);
            text.height = std::max(0.0f, text.height - float(drop));
            text.style = styleAt(text.style, points);
        }
        const double width = std::min(needed, room.right - room.left);
        const double left = double(text.x), right = left + double(text.width);
        double newLeft = align & Qt::AlignRight     ? right - width
                         : align & Qt::AlignHCenter ? (left + right - width) / 2
                                                    : left;
        newLeft = std::clamp(newLeft, room.left, room.right - width);
        text.x = float(newLeft);
        text.width = float(width);
    }
}

} // namespace r13::reporting
