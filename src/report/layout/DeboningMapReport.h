#pragma once

#include "report/layout/DeboningMapHooks.h"
#include "report/layout/ForwardingRowSource.h"
#include "reporting/layout/PageSet.h"
#include "reporting/model/Report.h"

#include <memory>

namespace r13::reporting {
class TextMeasurer;
}

namespace r13::report {

// The deboning map (ppRelatorio): its definition and the handlers that fill the header, pick
// the column layout and query the legend while it generates. The window hands it the request's
// filters (setParameters) and the logo and legend through the hooks; the report rows come from
// the pipeline it is given.
class DeboningMapReport {
public:
    explicit DeboningMapReport(DeboningMapHooks hooks = {});
    ~DeboningMapReport();
    DeboningMapReport(const DeboningMapReport &) = delete;
    DeboningMapReport &operator=(const DeboningMapReport &) = delete;

    // ppBDEPipeline1: not owned, must outlive every generation; opened by the report when closed.
    void setPipeline(reporting::RowSource *ppBDEPipeline1) { ppRelatorio.setRowSource(ppBDEPipeline1); }
    // The filters of the request that the next generations print (a copy: the window's later
    // changes do not reach it).
    void setParameters(const RelatorioParametros &parameters) { m_parametros = parameters; }
    // Runs the report into pages. Throws what a handler or the data throws (DbError, ReportError).
    std::shared_ptr<reporting::PageSet> generate();

    // The three handlers, attached to the report; public so a caller can tell what they do.
    void ppRelatorioBeforePrint();
    void ppHeaderBand1BeforePrint();
    void ppSummaryBand1BeforePrint();

    reporting::Report ppRelatorio;

    // Fields of the legend rows, in the legend statement's order.
    static QStringList legendFields();

private:
    void loadLogo();
    void fitOrderList(const QString &orders);
    void explainLegendGap(const RelatorioParametros &p, const reporting::RowSource *legend);

    DeboningMapHooks m_hooks;
    RelatorioParametros m_parametros;
    ForwardingRowSource m_legenda;
    int m_imageTag = 0; // ppImage1's tag: 1 once the logo was asked for
    std::unique_ptr<reporting::TextMeasurer> m_measurer;
};

} // namespace r13::report
