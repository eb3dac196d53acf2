/*
 * Compares the group keys of neighbouring rows to get break levels, and uses such levels to find
 * where a group ends and how tall it is. breakLevel rests on sameKey, while groupEnd and
 * groupHeight read a table of levels, one per row, that the caller has filled beforehand. The
 * functions keep no state.
 */
#include "reporting/model/GroupBreaks.h"

#include "reporting/model/DisplayFormat.h"

#include <algorithm>

namespace r13::reporting {

bool GroupBreaks::sameKey(const QVariant &a, const QVariant &b)
{
    const bool aNull = a.isNull() || !a.isValid();
    const bool bNull = b.isNull() || !b.isValid();
    // Null matches only null, so consecutive null rows form one group, apart from rows with 0 or
    // empty text.
    if (aNull || bNull)
        return aNull == bNull;
    if (DisplayFormat::isNumeric(a) && DisplayFormat::isNumeric(b))
        return a.toDouble() == b.toDouble();
    if (a.userType() == b.userType())
        return a == b;
    return a.toString() == b.toString();
}

// Keys (A, 1) followed by (A, 2) give 1, and equal keys give 2. An empty previous row compares
// nothing and gives "no break", so the caller must set the first row's level 0 itself.
int GroupBreaks::breakLevel(const std::vector<QVariant> &previous, const std::vector<QVariant> &current)
{
    const size_t count = std::min(previous.size(), current.size());
    for (size_t i = 0; i < count; ++i) {
        if (!sameKey(previous[i], current[i]))
            return int(i);
    }
    return int(current.size());
}

int GroupBreaks::groupEnd(const std::vector<quint8> &levels, int level, int startRow)
{
    int row = startRow + 1;
    // Lower levels are further out, so a break at this level or outside it ends the group: levels
    // 0, 2, 1 with level 1 from row 0 end at row 2.
    while (row < int(levels.size()) && levels[size_t(row)] > level)
        ++row;
    return row;
}

double GroupBreaks::groupHeight(const std::vector<quint8> &levels, int level, int startRow, int endRow,
                                const std::function<double(int row)> &detailHeight,
                                const std::vector<double> &headerHeights,
                                const std::vector<double> &footerHeights)
{
    const int groups = int(headerHeights.size());
    double height = 0.0;
    for (int row = startRow; row < endRow; ++row) {
        // The first row opens every group from the requested level inwards, whatever its own
        // level. A later row first closes the groups that break, then reopens them.
        const int from = row == startRow ? level : std::max(level, int(levels[size_t(row)]));
        if (row > startRow) {
            for (int k = from; k < groups; ++k)
                height += footerHeights[size_t(k)];
        }
        for (int k = from; k < groups; ++k)
            height += headerHeights[size_t(k)];
        height += detailHeight(row);
    }
    for (int k = level; k < groups; ++k)
        height += footerHeights[size_t(k)];
    return height;
}

} // namespace r13::reporting
