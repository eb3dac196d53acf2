// Finding a text in the preview of the deboning map for a whole month, as the preview's find
// bar does it: the laid-out pages are read, nothing is painted. For an animal's SISBOV (a few
// hits), a lot number (many), a word on every page and a word on none, prints the time of the
// whole scan and of the longest slice the window waits for between two events.
//   bench_preview_find [DAYS] [CARCASSES_PER_DAY] [LINE]   (defaults 30, 1200 and 2)
#include "report/layout/DeboningMapData.h"
#include "report/layout/DeboningMapReport.h"
#include "reporting/layout/PageSet.h"
#include "reporting/viewer/PageTextSearch.h"
#include "suitedb/DemoPlant.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <exception>

using namespace r13;

namespace {

// Pages the find bar reads between two returns to the event loop.
constexpr int SlicePages = 16;

void measure(const char *name, const std::shared_ptr<const reporting::PageSet> &pages, const QString &word)
{
    QElapsedTimer total;
    total.start();
    reporting::PageTextSearch search(pages, word);
    qint64 longestSlice = 0;
    for (bool done = false; !done;) {
        QElapsedTimer slice;
        slice.start();
        done = search.scan(SlicePages);
        longestSlice = std::max(longestSlice, slice.nsecsElapsed());
    }
    std::printf("find_%s: \"%s\", %zu hits\n", name, qPrintable(word), search.hits().size());
    std::printf("find_%s_scan: %.1f ms\n", name, total.nsecsElapsed() / 1e6);
    std::printf("find_%s_longest_slice: %.2f ms\n", name, longestSlice / 1e6);
}

// The text of the first item named `element` on the page in the middle of the report.
QString textInTheMiddle(const reporting::PageSet &pages, const QString &element)
{
    const auto items = pages.itemsNamed(pages.pageCount() / 2, element);
    return items.empty() ? QString() : items.front().text;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int days = arguments.size() > 1 ? arguments.at(1).toInt() : 30;
    const int carcassesPerDay = arguments.size() > 2 ? arguments.at(2).toInt() : 1200;
    const double line = arguments.size() > 3 ? arguments.at(3).toDouble() : 2;
    WindowFixture plant;
    if (!plant.dir.isValid() || days < 1 || carcassesPerDay < 1) {
        std::fprintf(stderr, "usage: bench_preview_find [DAYS] [CARCASSES_PER_DAY] [LINE]\n");
        return 1;
    }
    try {
        // The generator's own default seed: the plant these figures have always been measured on.
        plant.create(days, carcassesPerDay, suitedb::DemoPlantOptions().seed);
        const suitedb::DemoPlantOptions &options = plant.options;
        db::Connection &connection = plant.session->DBXConnection;

        report::RelatorioParametros month;
        month.idLinhaProducao = line;
        month.dataAbate = options.endDate.addDays(1 - options.days);
        month.dataAbateFinal = options.endDate;
        report::DeboningMapData data(connection);
        data.openReport(month);
        report::DeboningMapHooks hooks;
        hooks.openLegend = [&data](const report::RelatorioParametros &p) { return data.openLegend(p); };
        report::DeboningMapReport report(hooks);
        report.setPipeline(&data.ppBDEPipeline1);
        report.setParameters(month);
        const std::shared_ptr<const reporting::PageSet> pages = report.generate();
        size_t items = 0;
        for (int page = 0; page < pages->pageCount(); ++page)
            items += pages->page(page).items.size();
        std::printf("month_pages: %d pages\n", pages->pageCount());
        std::printf("month_items: %zu items\n", items);

        measure("sisbov", pages, textInTheMiddle(*pages, QStringLiteral("ppedtSisbov")));
        measure("lot", pages, textInTheMiddle(*pages, QStringLiteral("ppedtLote")));
        measure("every_page", pages, QStringLiteral("exportacao"));
        measure("nowhere", pages, QStringLiteral("nenhures"));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
