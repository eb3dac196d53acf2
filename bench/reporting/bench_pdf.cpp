// Engine to PDF against the plain QPainter-on-QPdfWriter program, for 10,000 and 100,000 rows.
//
// Where the time went when the engine painted through QPainter on QPdfWriter (perf, 10,000 rows;
// the engine then took as long as the plain program): zlib 30 % (Qt deflates every content stream
// at its default level), QtGui 28 % (the PDF engine turning every glyph into a "Td <gid> Tj" of
// its own, drawText laying out each text again), QtCore 15 % (QIODevice writes of a few bytes
// each), libc 10 % (memmove and strlen behind those writes), HarfBuzz 7 %, kernel page faults 7 %,
// our own code under 1 %. Now PdfWriter writes pages from the laid-out PageSet: each distinct
// text shaped once (TextShaper), one TJ per line, content built in one buffer, deflated at level
// 1, fonts embedded once as subsets at the end. What remains (100,000 rows, layout included):
// our layout and writer about 20 %, zlib 15 %, shaping new texts (QtGui, HarfBuzz) 21 %, malloc
// and copies 16 %.
// File sizes: the demo listing and the page of texts in every script (in the default face and in a
// face with CFF outlines), the engine's writer against Qt's (the painter on QPdfWriter,
// PdfDevice::writeWithPainter); the engine's must never be larger. Font subsets come from HarfBuzz's
// subsetter: glyphs drawn only, no hinting; the odd texts went from 39,092 bytes (hand-cut subsets
// with whole hinting tables) to 20,764, against Qt's 35,523.
//   bench_reporting_pdf [--keep DIR] [--engine-only] [ROWS...]   (--engine-only: for a profiler)
#include "Goal.h"
#include "PlainListing.h"
#include "reporting/layout/ReportGenerator.h"
#include "reporting/output/PdfDevice.h"
#include "support/DemoReport.h"
#include "support/OddTexts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace r13::reporting;

namespace {

void printSizes(const QString &dir)
{
    auto demo = demo::make(400);
    demo.report->setPrintDateTime(QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    // The odd texts once more in a face with CFF outlines (fonts-cabin), which the writer embeds as CFF.
    const std::pair<const char *, std::shared_ptr<PageSet>> documents[] = {
        {"demo", ReportGenerator(*demo.report).generate()},
        {"odd_texts", demo::oddTextPages()},
        {"odd_texts_cff", demo::oddTextPages(QStringLiteral("Cabin"))}};
    for (const auto &[name, pages] : documents) {
        const QString engine = dir + QStringLiteral("/size-engine-%1.pdf").arg(QLatin1String(name));
        const QString qt = dir + QStringLiteral("/size-qt-%1.pdf").arg(QLatin1String(name));
        PdfDevice::write(*pages, engine);
        PdfDevice::writeWithPainter(*pages, qt);
        const double qtBytes = double(QFileInfo(qt).size());
        const QByteArray metric = QStringLiteral("pdf_size_%1").arg(QLatin1String(name)).toUtf8();
        const QByteArray note = QStringLiteral(", Qt's writer's size").toUtf8();
        r13::bench::printAgainstGoal(metric.constData(), double(QFileInfo(engine).size()), "bytes",
                                     r13::bench::Goal::AtMost, qtBytes, note.constData());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString keep;
    if (args.size() >= 2 && args.first() == QLatin1String("--keep")) {
        keep = args.at(1);
        args = args.mid(2);
    }
    const bool engineOnly = args.removeAll(QStringLiteral("--engine-only")) > 0;
    QList<int> sizes;
    for (const QString &a : args)
        sizes << a.toInt();
    if (sizes.isEmpty())
        sizes = {10000, 100000};
    QTemporaryDir temp;
    const QString dir = keep.isEmpty() ? temp.path() : keep;
    QDir().mkpath(dir);
    // Warm both paths up (fonts, PDF engine) so neither pays for first use.
    {
        auto warm = demo::make(200);
        demo::writePlainListing(*warm.rows, dir + QStringLiteral("/warm-plain.pdf"));
        PdfDevice::write(*ReportGenerator(*warm.report).generate(), dir + QStringLiteral("/warm-engine.pdf"));
    }
    if (!engineOnly)
        printSizes(dir);
    for (const int rows : sizes) {
        auto demo = demo::make(rows);
        if (engineOnly) {
            PdfDevice::write(*ReportGenerator(*demo.report).generate(), dir + QStringLiteral("/engine.pdf"));
            continue;
        }
        demo.report->setPrintDateTime(QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
        const QString enginePath = dir + QStringLiteral("/engine-%1.pdf").arg(rows);
        const QString plainPath = dir + QStringLiteral("/plain-%1.pdf").arg(rows);

        // Wall time is the target; processor time shows the same when the machine is shared.
        QElapsedTimer timer;
        timer.start();
        std::clock_t cpu = std::clock();
        demo::writePlainListing(*demo.rows, plainPath);
        const double plain = double(timer.nsecsElapsed()) / 1e6;
        const double plainCpu = double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;

        timer.restart();
        cpu = std::clock();
        auto pages = ReportGenerator(*demo.report).generate();
        const double layout = double(timer.nsecsElapsed()) / 1e6;
        PdfDevice::write(*pages, enginePath);
        const double engine = double(timer.nsecsElapsed()) / 1e6;
        const double engineCpu = double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;

        std::printf("pdf_plain_%d_rows: %.0f ms\n", rows, plain);
        std::printf("pdf_engine_%d_rows: %.0f ms\n", rows, engine);
        std::printf("pdf_engine_layout_%d_rows: %.0f ms\n", rows, layout);
        std::printf("pdf_engine_pages_%d_rows: %d pages\n", rows, pages->pageCount());
        std::printf("pdf_engine_over_plain_%d_rows: %.2f ratio\n", rows, engine / plain);
        // The engine must write pages at least twice as fast as the plain program.
        const double pagesPerSecond = pages->pageCount() / (engine / 1000.0);
        const double plainPagesPerSecond = pages->pageCount() / (plain / 1000.0);
        const QByteArray name = QStringLiteral("pdf_engine_pages_per_second_%1_rows").arg(rows).toUtf8();
        const QByteArray note = QStringLiteral(", twice the plain program's %1 pages/s")
                                    .arg(plainPagesPerSecond, 0, 'f', 0)
                                    .toUtf8();
        r13::bench::printAgainstGoal(name.constData(), pagesPerSecond, "pages/s", r13::bench::Goal::AtLeast,
                                     plainPagesPerSecond * 2, note.constData());
        std::printf("pdf_engine_over_plain_cpu_%d_rows: %.2f ratio\n", rows, engineCpu / plainCpu);
        std::fflush(stdout);
    }
    return 0;
}
