// The deboning map from request to finished PDF on a generated plant, as the report window runs
// it: one slaughter day (every other filter off) and the whole month, each split into the
// report statement, the layout (the legend statement included, and reported on its own) and the
// painting of the PDF file; then the same request through the window itself.
//   bench_deboning_map [DAYS] [CARCASSES_PER_DAY] [LINE]   (defaults 30, 1200 and 2)
#include "Goal.h"
#include "db/ConnectionParams.h"
#include "report/PlantConnection.h"
#include "report/layout/DeboningMapData.h"
#include "report/layout/DeboningMapReport.h"
#include "report/layout/LegendReconciliation.h"
#include "report/window/LargeRequestCheck.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "reporting/PageSet.h"
#include "reporting/PdfDevice.h"
#include "reporting/PeakMemory.h"
#include "session/DatabaseRoutines.h"
#include "session/RolePasswordSetting.h"
#include "session/U_Global_Library.h"
#include "suitedb/DemoPlant.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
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
    reporting::PdfDevice::write(*pages, pdf);
    const double painting = seconds(phase);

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
    std::printf("%s_count_statement: %.3f s (%lld rows counted)\n", name, countSeconds, counted);
    // A small request pays the bound only; a large one the bound and the exact count, and it is
    // asked about anyway.
    const double request = statement + layout + painting;
    const QByteArray checkName = QByteArray(name) + "_large_request_check";
    std::printf("%s_large_request_question: %s\n", name, large ? "asked" : "not asked");
    if (month)
        bench::printAgainstGoal(checkName.constData(), checkSeconds, "s", bench::Goal::AtMost, 0.20 * request,
                                ", 20 % of the request");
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
    suitedb::DemoPlantOptions options;
    options.days = arguments.size() > 1 ? arguments.at(1).toInt() : 30;
    options.carcassesPerDay = arguments.size() > 2 ? arguments.at(2).toInt() : 1200;
    const double line = arguments.size() > 3 ? arguments.at(3).toDouble() : 2;
    options.endDate = QDate(2024, 3, 10);
    QTemporaryDir dir;
    if (!dir.isValid() || options.days < 1 || options.carcassesPerDay < 1) {
        std::fprintf(stderr, "usage: bench_deboning_map [DAYS] [CARCASSES_PER_DAY] [LINE]\n");
        return 1;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        const QString path = dir.filePath(QStringLiteral("plant.db"));
        suitedb::generateDemoPlant(path, options);
        std::printf("plant: %d days x %d carcasses\n", options.days, options.carcassesPerDay);
        std::printf("plant_generation: %.1f s\n", seconds(timer));

        session::TGlobal_Library session;
        db::Connection &connection = session.DBXConnection;
        bench::connectToPlant(connection, path, options);

        report::RelatorioParametros day;
        day.idLinhaProducao = line;
        day.dataAbate = options.endDate;
        day.dataAbateFinal = options.endDate;
        day.dataDesossaInicial = day.dataDesossaFinal = QDateTime(options.endDate, QTime(12, 0));
        measure("day", connection, day, dir.filePath(QStringLiteral("day.pdf")));

        report::RelatorioParametros month = day;
        month.dataAbate = options.endDate.addDays(1 - options.days);
        measure("month", connection, month, dir.filePath(QStringLiteral("month.pdf")));

        // The same day through the window: defaults, then its slaughter day and line.
        report::TF_RMapeamentoDesossaV6 window;
        window.FormShow(&window);
        window.selectLineById(line);
        window.cxDateEditDataAbate()->setDate(options.endDate);
        window.cxDateEditDataAbateFinal()->setDate(options.endDate);
        timer.restart();
        window.printToPdf(dir.filePath(QStringLiteral("window.pdf")));
        std::printf("window_day_total: %.3f s\n", seconds(timer));
        std::printf("peak_memory: %.0f MiB\n", peakMemoryMegabytes());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
