// The deboning map from request to finished PDF on a generated plant, as the report window runs
// it: one slaughter day (every other filter off) and the whole month, each split into the
// report statement, the layout (the legend statement included, and reported on its own) and the
// painting of the PDF file; then the same request through the window itself.
//   bench_deboning_map [DAYS] [CARCASSES_PER_DAY] [LINE]   (defaults 30, 1200 and 2)
#include "Goal.h"
#include "report/layout/DeboningMapData.h"
#include "report/layout/DeboningMapReport.h"
#include "report/layout/LegendReconciliation.h"
#include "report/window/LargeRequestCheck.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "reporting/PeakMemory.h"
#include "reporting/layout/PageSet.h"
#include "reporting/output/PagePainter.h"
#include "reporting/output/PdfDevice.h"
#include "reporting/output/TextShaper.h"
#include "reporting/viewer/PageViewer.h"
#include "session/DatabaseRoutines.h"
#include "suitedb/DemoPlant.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <optional>

using namespace r13;

namespace {

double seconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e9;
}

// The preview turning pages of the request as a person pages through it: each page shown once, in
// an order that jumps, then the same pages again; and the painting of those pages' items alone, at
// the size the preview shows them (a turn also grabs, fills and frames the view). Milliseconds a
// page.
struct PreviewFigures {
    double turn = 0, turnAgain = 0, paint = 0, paintCpu = 0;
};

PreviewFigures previewFigures(const std::shared_ptr<reporting::PageSet> &pages)
{
    constexpr int Turns = 200;
    const auto page = [&pages](int i) { return (i * 37) % pages->pageCount(); };
    PreviewFigures figures;
    reporting::PageViewer viewer;
    viewer.resize(1000, 800);
    viewer.setPages(pages);
    viewer.show();
    for (double *round : {&figures.turn, &figures.turnAgain}) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < Turns; ++i) {
            viewer.gotoPage(1 + page(i));
            viewer.viewport()->grab();
        }
        *round = double(timer.nsecsElapsed()) / 1e6 / Turns;
    }
    // One image for every page, not cleared: what a page's items cost, nothing else; measured on
    // the second painting, as the preview paints a page it shows again (its texts are shaped).
    QImage image(1000, 1414, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const double scale = image.width() / pages->pageSize().width();
    reporting::TextShaper shaper;
    for (int i = 0; i < Turns; ++i)
        reporting::PagePainter::paintPage(*pages, page(i), painter, QPointF(0, 0), scale, &shaper);
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpu = std::clock();
    for (int i = 0; i < Turns; ++i)
        reporting::PagePainter::paintPage(*pages, page(i), painter, QPointF(0, 0), scale, &shaper);
    figures.paint = double(timer.nsecsElapsed()) / 1e6 / Turns;
    figures.paintCpu = double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC / Turns;
    return figures;
}

// One request the way the window runs it, timed by phase; prints the figures under `name`.
void measure(const char *name, db::Connection &connection, report::RelatorioParametros parametros,
             const QString &pdf)
{
    report::DeboningMapData data(connection);
    double legendSeconds = 0;
    report::DeboningMapHooks hooks;
    hooks.loadLogo = [] { return session::CarregaLogotipoEmpresa(); };
    hooks.openLegend = [&](const report::RelatorioParametros &p) {
        QElapsedTimer legend;
        legend.start();
        reporting::RowSource *rows = data.openLegend(p);
        legendSeconds += seconds(legend);
        return rows;
    };
    report::DeboningMapReport report(hooks);
    report.setPipeline(&data.ppBDEPipeline1);

    QElapsedTimer total;
    total.start();
    session::LimpaClausulaIn(1);
    // What the window adds before Visualiza and Imprime with the default limits: the bound of the
    // rows, and the exact count when the bound passes the limits. Then the exact count alone.
    QElapsedTimer check;
    check.start();
    const std::optional<qint64> large =
        report::largeRequestRows(connection, parametros, report::LargeRequestLimits{});
    const double checkSeconds = seconds(check);
    check.restart();
    const qint64 counted = report::countReportRows(connection, parametros);
    const double countSeconds = seconds(check);

    QElapsedTimer phase;
    phase.start();
    const std::clock_t statementCpu = std::clock();
    data.openReport(parametros);
    parametros.ImprimiDataEmissao = report::DeboningMapData::readPrintsIssueDate(connection, 1);
    report.setParameters(parametros);
    const double statement = seconds(phase);
    const double statementCpuSeconds = double(std::clock() - statementCpu) / CLOCKS_PER_SEC;

    phase.restart();
    const std::shared_ptr<reporting::PageSet> pages = report.generate();
    const double layout = seconds(phase);

    phase.restart();
    const std::clock_t paintingCpu = std::clock();
    reporting::PdfDevice::write(*pages, pdf);
    const double painting = seconds(phase);
    const double paintingCpuSeconds = double(std::clock() - paintingCpu) / CLOCKS_PER_SEC;

    // Asked only when the legend's totals and the report's differ.
    phase.restart();
    report::queryLegendGaps(connection, parametros);
    const double gap = seconds(phase);

    std::printf("%s_rows: %d rows\n", name, data.cds_Relatorio.rowCount());
    std::printf("%s_pages: %d pages\n", name, pages->pageCount());
    const bool month = std::strcmp(name, "month") == 0;
    if (month)
        bench::printAgainstGoal("month_statement", statement, "s", bench::Goal::AtMost, 3.0);
    else
        std::printf("%s_statement: %.3f s\n", name, statement);
    // Processor time shows the same when the machine is shared.
    std::printf("%s_statement_cpu: %.3f s\n", name, statementCpuSeconds);
    std::printf("%s_layout: %.3f s\n", name, layout - legendSeconds);
    std::printf("%s_legend_statement: %.3f s\n", name, legendSeconds);
    if (month)
        bench::printAgainstGoal("month_painting", painting, "s", bench::Goal::AtMost, 3.5);
    else
        std::printf("%s_painting: %.3f s\n", name, painting);
    std::printf("%s_painting_cpu: %.3f s\n", name, paintingCpuSeconds);
    if (month) {
        // Before texts were shaped once (drawText on every paint, the whole view filled twice),
        // three runs on this shared machine: a turn 3.5 to 3.9 ms, the items of a page 2.6 ms of
        // processor time. The goal is half of each. What is left of the items' time is Qt's raster
        // engine drawing glyphs (two thirds) and rules; shaping is done once a text.
        const PreviewFigures preview = previewFigures(pages);
        bench::printAgainstGoal("month_preview_page_turn", preview.turn, "ms", bench::Goal::AtMost, 3.7 / 2,
                                ", half of 3.7 ms before");
        std::printf("month_preview_page_turn_again: %.2f ms\n", preview.turnAgain);
        std::printf("month_preview_page_painting: %.2f ms\n", preview.paint);
        bench::printAgainstGoal("month_preview_page_painting_cpu", preview.paintCpu, "ms",
                                bench::Goal::AtMost, 2.64 / 2, ", half of 2.64 ms before");
    }
    std::printf("%s_count_statement: %.3f s (%lld rows counted)\n", name, countSeconds, counted);
    // A small request pays the bound only, which must go unnoticed. A large one pays the bound and
    // the exact count (about the joins of the statement without its columns), before a question
    // the person answers anyway: its share is shown, with no goal.
    const double request = statement + layout + painting;
    const QByteArray checkName = QByteArray(name) + "_large_request_check";
    std::printf("%s_large_request_question: %s\n", name, large ? "asked" : "not asked");
    if (month)
        std::printf("%s: %.3f s (%.0f %% of the request, before its question)\n", checkName.constData(),
                    checkSeconds, 100.0 * checkSeconds / request);
    else
        bench::printAgainstGoal(checkName.constData(), checkSeconds, "s", bench::Goal::AtMost, 0.05 * request,
                                ", 5 % of the request");
    std::printf("%s_legend_gap_statement: %.3f s\n", name, gap);
    std::printf("%s_total: %.3f s\n", name, seconds(total));
    std::printf("%s_pdf_size: %.1f KiB\n", name, QFileInfo(pdf).size() / 1024.0);
    std::fflush(stdout);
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
        std::fprintf(stderr, "usage: bench_deboning_map [DAYS] [CARCASSES_PER_DAY] [LINE]\n");
        return 1;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        // The generator's own default seed: the plant these figures have always been measured on.
        plant.create(days, carcassesPerDay, suitedb::DemoPlantOptions().seed);
        const suitedb::DemoPlantOptions &options = plant.options;
        std::printf("plant: %d days x %d carcasses\n", options.days, options.carcassesPerDay);
        std::printf("plant_generation: %.1f s\n", seconds(timer));
        db::Connection &connection = plant.session->DBXConnection;

        report::RelatorioParametros day;
        day.idLinhaProducao = line;
        day.dataAbate = options.endDate;
        day.dataAbateFinal = options.endDate;
        day.dataDesossaInicial = day.dataDesossaFinal = QDateTime(options.endDate, QTime(12, 0));
        measure("day", connection, day, plant.dir.filePath(QStringLiteral("day.pdf")));

        report::RelatorioParametros month = day;
        month.dataAbate = options.endDate.addDays(1 - options.days);
        measure("month", connection, month, plant.dir.filePath(QStringLiteral("month.pdf")));

        // The same day through the window: defaults, then its slaughter day and line.
        report::TF_RMapeamentoDesossaV6 window;
        window.FormShow(&window);
        window.selectLineById(line);
        window.cxDateEditDataAbate()->setDate(options.endDate);
        window.cxDateEditDataAbateFinal()->setDate(options.endDate);
        timer.restart();
        window.printToPdf(plant.dir.filePath(QStringLiteral("window.pdf")));
        std::printf("window_day_total: %.3f s\n", seconds(timer));
        std::printf("peak_memory: %.0f MiB\n", peakMemoryMegabytes());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
