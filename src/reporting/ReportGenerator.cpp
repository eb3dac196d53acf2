#include "reporting/ReportGenerator.h"

#include "reporting/LayoutRun.h"
#include "reporting/Report.h"

namespace r13::reporting {

std::shared_ptr<PageSet> ReportGenerator::generate()
{
    auto pages = std::make_shared<PageSet>();
    pages->setPageSize(m_report.pageSize());
    pages->setTitle(m_report.title());
    LayoutRun run(m_report, *pages, m_progress);
    run.run();
    return pages;
}

} // namespace r13::reporting
