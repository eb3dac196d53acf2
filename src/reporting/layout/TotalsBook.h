#pragma once

#include "reporting/model/Total.h"

#include <vector>

namespace r13::reporting {

class Band;
class Group;
class RowSource;

// The running totals of one generation: each calc element of a row scope (the main report, or a
// sub-report over its own rows) adds every row of that scope, and resets after its group's footer.
class TotalsBook {
public:
    // Registers the calc elements of `bands` as fed by `source`. Throws ReportError when a sum
    // names a field the source does not have.
    void collect(const std::vector<const Band *> &bands, const RowSource *source);
    void addRow(const RowSource *source, int row);
    void resetGroup(const Group *group);
    void resetSource(const RowSource *source);
    double value(const Element *element) const;

private:
    struct Entry {
        const Element *element;
        const RowSource *source;
        int field;
        Total total;
    };
    std::vector<Entry> m_entries;
};

} // namespace r13::reporting
