#pragma once

#include <QVariant>
#include <functional>
#include <vector>

namespace r13::reporting {

// Where nested groups break, from each row's group keys (outermost first). A row's break level is
// the outermost group whose key differs from the previous row's; groups inside it break too. The
// first row breaks every group (level 0); "no break" is the group count.
class GroupBreaks {
public:
    static bool sameKey(const QVariant &a, const QVariant &b);
    static int breakLevel(const std::vector<QVariant> &previous, const std::vector<QVariant> &current);

    // The row after the last one of the group at `level` that starts at `startRow`, given every
    // row's break level.
    static int groupEnd(const std::vector<quint8> &levels, int level, int startRow);

    // The height of the rows [startRow, endRow) of a group at `level` with the headers and footers
    // of that group and of every group inside it (millimetres). Heights are per group level.
    static double groupHeight(const std::vector<quint8> &levels, int level, int startRow, int endRow,
                              const std::function<double(int row)> &detailHeight,
                              const std::vector<double> &headerHeights,
                              const std::vector<double> &footerHeights);
};

} // namespace r13::reporting
