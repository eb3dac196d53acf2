#include "reporting/layout/LayoutRun.h"

#include "reporting/layout/ProgressSink.h"
#include "reporting/model/GroupBreaks.h"
#include "reporting/model/Report.h"
#include "reporting/model/ReportError.h"
#include "reporting/model/RowSource.h"
#include "reporting/model/SubReport.h"

#include <algorithm>
#include <limits>

namespace r13::reporting {

namespace {

constexpr double NoClip = std::numeric_limits<double>::max();
// Break levels are stored in a byte per row.
constexpr int MaxGroups = 250;

QDateTime printMomentOf(const Report &report)
{
    return report.printDateTime().isValid() ? report.printDateTime() : QDateTime::currentDateTime();
}

void collectSubReports(const Band &band, std::vector<const SubReport *> &out)
{
    for (const auto &element : band.elements()) {
        if (element->subReport())
            out.push_back(element->subReport());
    }
}

} // namespace

LayoutRun::LayoutRun(Report &report, PageSet &pages, const ReportGenerator::Progress &progress,
                     ProgressSink *sink)
    : m_report(report), m_pages(pages), m_progress(progress), m_sink(sink),
      m_renderer(pages, m_totals, printMomentOf(report)), m_placer(pages)
{
}

void LayoutRun::run()
{
    if (m_report.beforePrint)
        m_report.beforePrint();
    m_source = m_report.rowSource();
    if (m_source && !m_source->isOpen())
        m_source->open();
    m_rowCount = m_source ? m_source->rowCount() : 0;
    m_groupCount = m_report.groupCount();
    if (m_groupCount > MaxGroups)
        throw ReportError(QStringLiteral("O relatório tem grupos demais."));

    std::vector<const Band *> mainBands{&m_report.pageHeader(), &m_report.detail(), &m_report.summary(),
                                        &m_report.pageFooter()};
    for (int k = 0; k < m_groupCount; ++k) {
        mainBands.push_back(&m_report.group(k).header());
        mainBands.push_back(&m_report.group(k).footer());
    }
    m_totals.collect(mainBands, m_source);
    std::vector<const SubReport *> subs;
    for (const Band *band : mainBands)
        collectSubReports(*band, subs);
    for (const SubReport *sub : subs)
        m_totals.collect({&sub->title(), &sub->detail(), &sub->summary()}, sub->rowSource());

    computeBreakLevels();
    m_detailHeights.assign(size_t(m_rowCount), -1.0f);

    m_currentRow = m_rowCount > 0 ? 0 : -1;
    startPage(0);
    for (int row = 0; row < m_rowCount; ++row) {
        const int level = row == 0 ? 0 : int(m_breakLevels[size_t(row)]);
        if (row > 0)
            closeGroups(level);
        m_currentRow = row;
        openGroups(level, row, closingHeight(row));
        m_totals.addRow(m_source, row);
        printBand(m_report.detail(), m_source, row, m_report.margins().left(), m_groupCount);
        m_lastPrintedRow = row;
    }
    if (m_rowCount > 0)
        closeGroups(0);
    printSummary();
    finishPage();
    m_pages.countPages();
}

void LayoutRun::computeBreakLevels()
{
    m_breakLevels.assign(size_t(m_rowCount), quint8(m_groupCount));
    m_headerHeights.clear();
    m_footerHeights.clear();
    if (m_groupCount == 0)
        return;
    std::vector<int> fields;
    for (int k = 0; k < m_groupCount; ++k) {
        const Group &group = m_report.group(k);
        const int field = m_source ? m_source->fieldIndex(group.field()) : -1;
        if (m_source && field < 0)
            throw ReportError(
                QStringLiteral("O grupo \"%1\" quebra pelo campo \"%2\", que não existe nos dados.")
                    .arg(group.name(), group.field()));
        fields.push_back(field);
        m_headerHeights.push_back(group.header().isVisible() ? group.header().height() : 0.0);
        m_footerHeights.push_back(group.footer().isVisible() ? group.footer().height() : 0.0);
    }
    std::vector<QVariant> previous(static_cast<size_t>(m_groupCount));
    std::vector<QVariant> current(static_cast<size_t>(m_groupCount));
    for (int row = 0; row < m_rowCount; ++row) {
        for (int k = 0; k < m_groupCount; ++k)
            current[size_t(k)] = m_source->value(row, fields[size_t(k)]);
        m_breakLevels[size_t(row)] = quint8(row == 0 ? 0 : GroupBreaks::breakLevel(previous, current));
        previous.swap(current);
        rowPassed();
    }
}

void LayoutRun::rowPassed()
{
    constexpr unsigned Every = 256;
    if (m_sink && ++m_rowsPassed % Every == 0)
        m_sink->working();
}

double LayoutRun::detailHeight(int row)
{
    float &cached = m_detailHeights[size_t(row)];
    if (cached < 0) {
        cached = float(m_renderer.measure(m_report.detail(), m_source, row));
        rowPassed();
    }
    return double(cached);
}

double LayoutRun::headersHeight(int from, int to) const
{
    double height = 0.0;
    for (int k = from; k < to; ++k)
        height += m_headerHeights[size_t(k)];
    return height;
}

double LayoutRun::closingHeight(int row) const
{
    const int nextLevel = row + 1 < m_rowCount ? int(m_breakLevels[size_t(row + 1)]) : 0;
    double height = 0.0;
    for (int k = nextLevel; k < m_groupCount; ++k)
        height += m_footerHeights[size_t(k)];
    return height;
}

void LayoutRun::openGroups(int level, int row, double closing)
{
    // A group kept together starts on a new page when it fits on one; when the outermost one
    // cannot, the next one inside it may.
    for (int k = level; k < m_groupCount; ++k) {
        if (!m_report.group(k).keepTogether())
            continue;
        const int end = GroupBreaks::groupEnd(m_breakLevels, k, row);
        const double height = headersHeight(level, k) + GroupBreaks::groupHeight(
                                                            m_breakLevels, k, row, end,
                                                            [this](int r) { return detailHeight(r); },
                                                            m_headerHeights, m_footerHeights);
        if (m_space.fits(height))
            break;
        if (m_space.placeKeptTogether(height) == PageSpace::Placement::NextPage) {
            newPage(level);
            break;
        }
    }
    // Headers never end a page without the first row under them, and footers never start one
    // without the last row above them.
    const double opening = headersHeight(level, m_groupCount) + detailHeight(row) + closing;
    if (m_space.placeKeptTogether(opening) == PageSpace::Placement::NextPage)
        newPage(level);
    for (int k = level; k < m_groupCount; ++k)
        printBand(m_report.group(k).header(), m_source, row, m_report.margins().left(), k);
}

void LayoutRun::closeGroups(int level)
{
    for (int k = m_groupCount - 1; k >= level; --k) {
        const Group &group = m_report.group(k);
        printBand(group.footer(), m_source, m_lastPrintedRow, m_report.margins().left(), k + 1);
        m_totals.resetGroup(&group);
    }
}

void LayoutRun::printBand(const Band &band, const RowSource *source, int row, double x, int openGroups)
{
    if (!band.isVisible())
        return;
    if (band.beforePrint)
        band.beforePrint();
    const double height = m_renderer.prepare(band, source, row, m_items);
    if (height <= 0.0 && m_items.empty())
        return;
    if (m_space.placeBand(height) == PageSpace::Placement::NextPage) {
        std::vector<PageItem> keep;
        keep.swap(m_items);
        newPage(openGroups);
        keep.swap(m_items);
    }
    const double y = m_space.take(height);
    m_placer.place(m_items, x, y, m_space.bottom());
}

void LayoutRun::printSummary()
{
    const Band &band = m_report.summary();
    if (!band.isVisible())
        return;
    if (band.beforePrint)
        band.beforePrint();
    std::vector<const Element *> subElements;
    const double height = m_renderer.prepare(band, m_source, m_lastPrintedRow, m_items, &subElements);
    double whole = height;
    bool keepWhole = true;
    for (const Element *element : subElements) {
        const SubReport &sub = *element->subReport();
        RowSource *subSource = sub.rowSource();
        if (subSource && !subSource->isOpen())
            subSource->open();
        const int rows = subSource ? subSource->rowCount() : 0;
        double subHeight =
            m_renderer.measure(sub.title(), subSource, -1) + m_renderer.measure(sub.summary(), subSource, -1);
        for (int row = 0; row < rows; ++row)
            subHeight += m_renderer.measure(sub.detail(), subSource, row);
        whole = std::max(whole, element->geometry().top() + subHeight);
        keepWhole = keepWhole && sub.keepTogether();
    }
    if (height <= 0.0 && m_items.empty() && subElements.empty())
        return;
    // The band itself never splits; with its sub-reports it moves on only when all of it would
    // fit on the next page.
    PageSpace::Placement placement = m_space.placeBand(height);
    if (placement == PageSpace::Placement::Here && keepWhole && !subElements.empty())
        placement = m_space.placeKeptTogether(whole);
    if (placement == PageSpace::Placement::NextPage) {
        std::vector<PageItem> keep;
        keep.swap(m_items);
        newPage(0);
        keep.swap(m_items);
    }
    const double x = m_report.margins().left();
    const double y = m_space.take(height);
    m_placer.place(m_items, x, y, m_space.bottom());
    double end = y + height;
    int page = m_pages.pageCount();
    for (const Element *element : subElements) {
        if (m_pages.pageCount() == page)
            m_space.moveTo(y + element->geometry().top());
        printSubReport(*element->subReport(), x + element->geometry().left());
        if (m_pages.pageCount() != page) {
            page = m_pages.pageCount();
            end = m_space.cursor();
        }
        end = std::max(end, m_space.cursor());
    }
    m_space.moveTo(end);
}

void LayoutRun::printSubReport(const SubReport &sub, double x)
{
    RowSource *source = sub.rowSource();
    const int rows = source ? source->rowCount() : 0;
    m_totals.resetSource(source);
    printBand(sub.title(), source, -1, x, 0);
    for (int row = 0; row < rows; ++row) {
        m_totals.addRow(source, row);
        printBand(sub.detail(), source, row, x, 0);
    }
    printBand(sub.summary(), source, rows - 1, x, 0);
}

void LayoutRun::startPage(int openGroups)
{
    m_placer.startPage();
    const int number = m_pages.pageCount();
    if (m_progress)
        m_progress(number);
    const QMarginsF margins = m_report.margins();
    const double paperHeight = m_report.pageSize().height();
    const Band &header = m_report.pageHeader();
    double headerHeight = 0.0;
    if (header.isVisible()) {
        if (header.beforePrint)
            header.beforePrint();
        std::vector<PageItem> items;
        headerHeight = m_renderer.prepare(header, m_source, m_currentRow, items);
        m_placer.place(items, margins.left(), margins.top(), NoClip);
    }
    const Band &footer = m_report.pageFooter();
    const double footerHeight = footer.isVisible() ? footer.height() : 0.0;
    m_space.reset(margins.top() + headerHeight, paperHeight - margins.bottom() - footerHeight);
    m_pageOpen = true;
    for (int k = 0; k < openGroups; ++k) {
        const Group &group = m_report.group(k);
        if (!group.reprintHeader() || !group.header().isVisible())
            continue;
        std::vector<PageItem> items;
        const double height = m_renderer.prepare(group.header(), m_source, m_currentRow, items);
        const double y = m_space.take(height);
        m_placer.place(items, margins.left(), y, m_space.bottom());
    }
}

void LayoutRun::finishPage()
{
    if (!m_pageOpen)
        return;
    m_pageOpen = false;
    const Band &footer = m_report.pageFooter();
    if (!footer.isVisible())
        return;
    if (footer.beforePrint)
        footer.beforePrint();
    std::vector<PageItem> items;
    m_renderer.prepare(footer, m_source, m_lastPrintedRow >= 0 ? m_lastPrintedRow : m_currentRow, items);
    const double y = m_report.pageSize().height() - m_report.margins().bottom() - footer.height();
    m_placer.place(items, m_report.margins().left(), y, NoClip);
}

void LayoutRun::newPage(int openGroups)
{
    finishPage();
    startPage(openGroups);
}

} // namespace r13::reporting
