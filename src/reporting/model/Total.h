#pragma once

#include "reporting/model/Element.h"

#include <QVariant>

namespace r13::reporting {

class DisplayFormat;

// A running count or sum. Counts count every row, empty or not; sums add numbers, an empty (or
// non-numeric) value adding 0.
class Total {
public:
    explicit Total(CalcKind kind = CalcKind::Count) : m_kind(kind) {}

    void add(const QVariant &value);
    void reset() { m_value = 0.0; }
    double value() const { return m_value; }

    // The printed text: blank for zero when asked, the display format otherwise.
    static QString text(double value, const DisplayFormat &format, bool blankWhenZero);

private:
    CalcKind m_kind;
    double m_value = 0.0;
};

} // namespace r13::reporting
