#include "reporting/layout/ReportGenerator.h"

#include "reporting/layout/LayoutRun.h"
#include "reporting/layout/ProgressSink.h"
#include "reporting/model/Report.h"

#include <QScopeGuard>

namespace r13::reporting {

std::shared_ptr<PageSet> ReportGenerator::generate()
{
    auto pages = std::make_shared<PageSet>();
    pages->setPageSize(m_report.pageSize());
    pages->setTitle(m_report.title());
    ProgressSink *sink = m_report.progressSink();
    if (!sink) {
        LayoutRun run(m_report, *pages, m_progress, nullptr);
        run.run();
        return pages;
    }
    sink->generationStarted();
    const auto ended = qScopeGuard([sink] { sink->generationEnded(); });
    const Progress both = [this, sink](int count) {
        if (m_progress)
            m_progress(count);
        sink->pageStarted(count);
    };
    LayoutRun run(m_report, *pages, both, sink);
    run.run();
    sink->generationFinishing();
    return pages;
}

} // namespace r13::reporting
