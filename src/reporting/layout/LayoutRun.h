#pragma once

#include "reporting/layout/BandRenderer.h"
#include "reporting/layout/PagePlacer.h"
#include "reporting/layout/PageSpace.h"
#include "reporting/layout/ReportGenerator.h"
#include "reporting/layout/TotalsBook.h"

#include <QVariant>
#include <vector>

namespace r13::reporting {

class Band;
class ProgressSink;
class Report;
class RowSource;
class SubReport;

// One generation of a report: the flow of bands over rows and pages. Lives only inside
// ReportGenerator::generate().
class LayoutRun {
public:
    // `sink`, when given, hears the passes that start no page.
    LayoutRun(Report &report, PageSet &pages, const ReportGenerator::Progress &progress, ProgressSink *sink);
    void run();

private:
    void computeBreakLevels();
    // Tells the sink now and then that a pass through the rows goes on.
    void rowPassed();
    double detailHeight(int row);
    double headersHeight(int from, int to) const;
    // Footer height printed right after `row` (the groups that end there), millimetres.
    double closingHeight(int row) const;
    void openGroups(int level, int row, double closing);
    void closeGroups(int level);
    void printBand(const Band &band, const RowSource *source, int row, double x, int openGroups);
    void printSummary();
    void printSubReport(const SubReport &sub, double x);
    void startPage(int openGroups);
    void finishPage();
    void newPage(int openGroups);

    Report &m_report;
    PageSet &m_pages;
    const ReportGenerator::Progress &m_progress;
    ProgressSink *m_sink;
    unsigned m_rowsPassed = 0;
    TotalsBook m_totals;
    BandRenderer m_renderer;
    PagePlacer m_placer;
    PageSpace m_space;
    RowSource *m_source = nullptr;
    int m_rowCount = 0;
    int m_groupCount = 0;
    std::vector<quint8> m_breakLevels;
    std::vector<float> m_detailHeights;
    std::vector<double> m_headerHeights;
    std::vector<double> m_footerHeights;
    int m_currentRow = -1;
    int m_lastPrintedRow = -1;
    bool m_pageOpen = false;
    std::vector<PageItem> m_items;
};

} // namespace r13::reporting
