// How soon the first page of a long report is on screen, and what showing a page costs.
//   bench_reporting_viewer [ROWS]
#include "reporting/layout/PageSet.h"
#include "reporting/viewer/PageViewer.h"
#include "support/DemoReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <ctime>

using namespace r13::reporting;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    auto demo = demo::make(rows);
    PageViewer viewer;
    viewer.resize(1000, 800);
    viewer.setReport(demo.report.get());
    viewer.show();

    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    viewer.generate();
    const QImage first = viewer.viewport()->grab().toImage();
    const double firstPage = double(timer.nsecsElapsed()) / 1e6;
    // Processor time too: wall time suffers when other work shares the machine.
    const double firstPageCpu = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;

    timer.restart();
    constexpr int Turns = 50;
    for (int i = 0; i < Turns; ++i) {
        viewer.gotoPage(1 + (i * 37) % viewer.pageCount());
        viewer.viewport()->grab();
    }
    const double perPage = double(timer.nsecsElapsed()) / 1e6 / Turns;

    std::printf("viewer_first_page_%d_rows: %.0f ms\n", rows, firstPage);
    std::printf("viewer_first_page_cpu_%d_rows: %.0f ms\n", rows, firstPageCpu);
    std::printf("viewer_pages_%d_rows: %d pages\n", rows, viewer.pageCount());
    std::printf("viewer_show_one_page: %.1f ms\n", perPage);
    return first.isNull() ? 1 : 0;
}
