// Peak memory of a long report laid out and written to PDF (rows in memory included).
//   bench_reporting_memory [ROWS]
#include "PeakMemory.h"
#include "reporting/layout/ReportGenerator.h"
#include "reporting/output/PdfDevice.h"
#include "support/DemoReport.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace r13::reporting;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    // A peak never falls, so each reading includes all that came before it; only the difference
    // between two readings tells what a step added. The rows and the laid-out pages are both still
    // held while the PDF is written, so the last figure covers them together.
    const double start = peakMemoryMegabytes();
    auto demo = demo::make(rows);
    const double withRows = peakMemoryMegabytes();
    auto pages = ReportGenerator(*demo.report).generate();
    const double laidOut = peakMemoryMegabytes();
    QTemporaryDir dir;
    PdfDevice::write(*pages, dir.filePath(QStringLiteral("memory.pdf")));
    const double written = peakMemoryMegabytes();
    // Counted after the last reading, so that walking the pages cannot raise a reported peak.
    size_t items = 0;
    for (int p = 0; p < pages->pageCount(); ++p)
        items += pages->page(p).items.size();
    std::printf("memory_peak_start: %.0f MB\n", start);
    std::printf("memory_peak_rows_%d: %.0f MB\n", rows, withRows);
    std::printf("memory_peak_layout_%d: %.0f MB\n", rows, laidOut);
    std::printf("memory_peak_pdf_%d: %.0f MB\n", rows, written);
    std::printf("memory_items_%d: %zu items\n", rows, items);
    return 0;
}
