/*
 * Accumulates a count or a sum one row value at a time and formats a given value for print.
 */
#include "reporting/model/Total.h"

#include "reporting/model/DisplayFormat.h"

namespace r13::reporting {

void Total::add(const QVariant &value)
{
    if (m_kind == CalcKind::Count) {
        m_value += 1.0;
        return;
    }
    if (value.isNull() || !value.isValid())
        return;
    if (DisplayFormat::isNumeric(value)) {
        m_value += value.toDouble();
        return;
    }
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (ok)
        m_value += number;
}

QString Total::text(double value, const DisplayFormat &format, bool blankWhenZero)
{
    if (blankWhenZero && value == 0.0)
        return QString();
    return format.format(QVariant(value));
}

} // namespace r13::reporting
