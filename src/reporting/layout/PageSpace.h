#pragma once

namespace r13::reporting {

// The body of the page being filled, between the page header and the page footer (millimetres
// from the paper's top), and the rules for what goes on it. Bands never split: one that does not
// fit goes to the next page, unless the page is still empty, where it is placed and clipped (it
// would fit on no page).
class PageSpace {
public:
    enum class Placement { Here, NextPage };

    PageSpace() = default;
    PageSpace(double top, double bottom) { reset(top, bottom); }

    void reset(double top, double bottom)
    {
        m_top = top;
        m_bottom = bottom < top ? top : bottom;
        m_cursor = top;
    }

    double top() const { return m_top; }
    double bottom() const { return m_bottom; }
    double cursor() const { return m_cursor; }
    double remaining() const { return m_bottom - m_cursor; }
    double fullHeight() const { return m_bottom - m_top; }
    bool isEmpty() const { return m_cursor <= m_top + Tolerance; }
    bool fits(double height) const { return height <= remaining() + Tolerance; }

    // A band of this height.
    Placement placeBand(double height) const
    {
        return fits(height) || isEmpty() ? Placement::Here : Placement::NextPage;
    }
    // A run of bands kept together (a group, a sub-report, a header with its first row): moves
    // to the next page only when it would fit there whole.
    Placement placeKeptTogether(double height) const
    {
        if (fits(height) || isEmpty() || height > fullHeight() + Tolerance)
            return Placement::Here;
        return Placement::NextPage;
    }

    // Takes room for a band placed here; returns its top. Never moves past the bottom.
    double take(double height)
    {
        const double y = m_cursor;
        m_cursor = height > remaining() ? m_bottom : m_cursor + height;
        return y;
    }
    void moveTo(double y) { m_cursor = y < m_top ? m_top : (y > m_bottom ? m_bottom : y); }

    // Rounding in the published positions (inches to millimetres) must not push a band over.
    static constexpr double Tolerance = 0.001;

private:
    double m_top = 0.0;
    double m_bottom = 0.0;
    double m_cursor = 0.0;
};

} // namespace r13::reporting
