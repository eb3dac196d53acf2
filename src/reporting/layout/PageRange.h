#pragma once

namespace r13::reporting {

class PageSet;

// Pages `first` to `last` of a report, counted from 1, both inside the report.
struct PageRange {
    int first = 1;
    int last = 1;

    // fromPage and toPage as a dialog gives them (0 for "first" and "last"), clamped to the report.
    // Throws ReportError when no page of the report lies in the range.
    static PageRange of(const PageSet &pages, int fromPage, int toPage);
    int count() const { return last - first + 1; }
};

} // namespace r13::reporting
