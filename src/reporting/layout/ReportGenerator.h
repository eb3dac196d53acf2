#pragma once

#include "reporting/layout/PageSet.h"

#include <functional>
#include <memory>

namespace r13::reporting {

class Report;

// Runs a report through its rows and lays it out into pages. Calls the report's and its bands'
// before-print handlers on the way (they may change texts, visibility and positions) and opens
// row sources that are closed. Page-of-pages texts are filled in before the pages are returned.
class ReportGenerator {
public:
    // Told the number of pages started so far, each time a page starts.
    using Progress = std::function<void(int pages)>;

    explicit ReportGenerator(Report &report) : m_report(report) {}

    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // Throws ReportError for a broken definition (a field the rows do not have) and lets through
    // whatever a handler or a row source throws; nothing is kept from a failed run.
    std::shared_ptr<PageSet> generate();

private:
    Report &m_report;
    Progress m_progress;
};

} // namespace r13::reporting
