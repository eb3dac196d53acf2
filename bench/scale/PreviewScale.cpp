// The report window's preview of a whole plant, for bench_memory_scale (which runs it as a child
// and reads its peak memory): Visualiza without the slaughter-date filter, the large-request
// question switched off, then every page shown in turn to the last.
//   memory_scale_preview PLANT_FILE DAYS
#include "framework/U_Preview7.h"
#include "report/window/LocalSettings.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "reporting/viewer/PageViewer.h"
#include "support/MessageCatcher.h"
#include "support/ModalWatch.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

using namespace r13;

namespace {

// Filled in by the handler of pageThrough while the preview is open, and read by main after it has
// closed. `turned` counts page changes, so it is one less than `pages` when all were shown.
struct Outcome {
    bool generated = false;
    int pages = 0;
    int turned = 0;
    double generateSeconds = 0;
    double slowestTurnMs = 0;
    double turnSeconds = 0;
};

// Replaces the whole settings file, so any other entry in it is lost. The folder is made first
// because opening a file does not create it.
void switchOffLargeRequestQuestion()
{
    const QString path = report::localSettingsPath();
    QDir().mkpath(QFileInfo(path).path());
    QFile settings(path);
    if (settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
        settings.write("[aviso]\nlinhas=0\npaginas=0\n");
}

// Returns a watch that has to be in place before the click that opens the preview, since the
// handler does its work while that modal window is up. It keeps a reference to `outcome`, which
// must outlive it.
test::ModalWatch pageThrough(Outcome &outcome)
{
    return test::whenModalShown<framework::TCF_Preview7>([&outcome](framework::TCF_Preview7 *preview) {
        QElapsedTimer clock;
        clock.start();
        // Half an hour in milliseconds. When it runs out, `generated` stays false and main ends
        // with exit code 1.
        const QDeadlineTimer patience(30 * 60 * 1000);
        while (!preview->Executed() && !patience.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        outcome.generateSeconds = clock.nsecsElapsed() / 1e9;
        outcome.generated = preview->Executed();
        reporting::PageViewer *viewer = preview->ppViewer1();
        outcome.pages = viewer->pageCount();
        clock.restart();
        // The first page is already showing, so 10 pages make 9 turns, and a single page makes
        // none.
        for (int page = 2; page <= outcome.pages; ++page) {
            QElapsedTimer turn;
            turn.start();
            viewer->nextPage();
            // Paints at once instead of leaving it to a later event, so the time of the turn
            // includes the drawing.
            viewer->repaint();
            QCoreApplication::processEvents();
            outcome.slowestTurnMs = std::max(outcome.slowestTurnMs, turn.nsecsElapsed() / 1e6);
            ++outcome.turned;
        }
        outcome.turnSeconds = clock.nsecsElapsed() / 1e9;
        // Closing the preview ends its modal loop and lets the click in main return.
        preview->close();
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Text that is not a number converts to 0 and is refused here along with days below 1.
    if (arguments.size() != 3 || !QFileInfo::exists(arguments.at(1)) || arguments.at(2).toInt() < 1) {
        std::fprintf(stderr, "usage: memory_scale_preview PLANT_FILE DAYS (the plant must exist)\n");
        return 2;
    }
    const int days = arguments.at(2).toInt();
    try {
        WindowFixture plant;
        // 1200 and 7 are the carcasses per day and the seed with which bench_memory_scale builds
        // its plants; they must stay equal for this to be the same plant.
        plant.createAt(arguments.at(1), days, 1200, 7);
        switchOffLargeRequestQuestion();
        const auto window = std::make_unique<report::TF_RMapeamentoDesossaV6>();
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            std::fprintf(stderr, "the report window did not become active\n");
        // As a person clicks it: the click handler is what switches the filter off.
        window->cbFiltrarDataAbate()->setChecked(false);
        window->cbFiltrarDataAbateClick(window->cbFiltrarDataAbate());
        const test::MessageCatcher messages;
        Outcome outcome;
        const test::ModalWatch watch = pageThrough(outcome);
        QTest::mouseClick(window->B_Visualiza(), Qt::LeftButton);
        for (const QString &text : messages.texts())
            std::fprintf(stderr, "message: %s\n", qPrintable(text));
        // `fired` tells a preview that never opened from one that opened but did not finish.
        if (!watch.fired() || !outcome.generated || outcome.pages < 1) {
            std::fprintf(stderr, "the preview did not show its pages (%d pages)\n", outcome.pages);
            return 1;
        }
        // bench_memory_scale copies from the log the lines that begin with "preview_", so a figure
        // under another prefix would not reach its output.
        std::printf("preview_pages_%dd: %d pages\n", days, outcome.pages);
        std::printf("preview_generation_%dd: %.2f s\n", days, outcome.generateSeconds);
        if (outcome.turned > 0) {
            std::printf("preview_page_turn_%dd: %.2f ms (average of %d)\n", days,
                        outcome.turnSeconds * 1000 / outcome.turned, outcome.turned);
            std::printf("preview_slowest_turn_%dd: %.1f ms\n", days, outcome.slowestTurnMs);
        }
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
