// Many preview requests in a row in one report window, as a user who keeps asking for the map:
// each request clicks Visualiza, waits until the preview has generated its pages and closes it.
// Memory must stay flat once the first requests have warmed the caches.
//   bench_preview_requests [N]   (default 500)
#include "ProcessMemory.h"
#include "framework/U_Preview7.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "reporting/viewer/PageViewer.h"
#include "support/MessageCatcher.h"
#include "support/ModalWatch.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPixmapCache>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <exception>

using namespace r13;

namespace {

struct Outcome {
    bool shown = false;
    bool generated = false;
    int pages = 0;
};

// Answers the next preview once its pages are generated (the first entry of its page field
// does that, a few event-loop turns after it is shown), then closes it.
test::ModalWatch closeWhenGenerated(Outcome &outcome)
{
    return test::whenModalShown<framework::TCF_Preview7>([&outcome](framework::TCF_Preview7 *preview) {
        outcome.shown = true;
        const QDeadlineTimer patience(60000);
        while (!preview->Executed() && !patience.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        outcome.generated = preview->Executed();
        outcome.pages = preview->ppViewer1()->pageCount();
        preview->close();
    });
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int requests = arguments.size() > 1 ? arguments.at(1).toInt() : 500;
    if (requests < 1) {
        std::fprintf(stderr, "usage: bench_preview_requests [N]\n");
        return 1;
    }
    try {
        WindowFixture plant;
        plant.create();
        const auto window = std::make_unique<report::TF_RMapeamentoDesossaV6>();
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            std::fprintf(stderr, "the report window did not become active\n");
        window->cxDateEditDataAbate()->setDate(WindowFixture::lastDay().addDays(-2));
        window->cxDateEditDataAbateFinal()->setDate(WindowFixture::lastDay());

        const test::MessageCatcher messages;
        // Qt's pixmap cache takes new entries with every preview (its style pixmaps are keyed by
        // palette), up to its own limit: emptied after every request.
        std::printf("pixmap_cache_limit: %d KiB\n", QPixmapCache::cacheLimit());
        bench::MemoryWatch memory(requests, [] { QPixmapCache::clear(); });
        int failed = 0;
        int pages = 0;
        double first = 0;
        double slowest = 0;
        QElapsedTimer total;
        total.start();
        for (int done = 1; done <= requests; ++done) {
            QElapsedTimer one;
            one.start();
            Outcome outcome;
            const test::ModalWatch watch = closeWhenGenerated(outcome);
            QTest::mouseClick(window->B_Visualiza(), Qt::LeftButton);
            // The preview is gone with the click; what the request left for later goes now.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            const double ms = one.nsecsElapsed() / 1e6;
            if (done == 1)
                first = ms;
            slowest = std::max(slowest, ms);
            if (!watch.fired() || !outcome.generated || outcome.pages < 1 || framework::CF_Preview7 ||
                !window->findChildren<framework::TCF_Preview7 *>().isEmpty()) {
                ++failed;
                std::fprintf(stderr, "request %d: shown %d, generated %d, %d pages\n", done,
                             int(outcome.shown), int(outcome.generated), outcome.pages);
            }
            pages = outcome.pages;
            memory.sample(done);
        }
        const double seconds = total.nsecsElapsed() / 1e9;

        std::printf("plant: 3 days x 60 carcasses\n");
        std::printf("requests: %d requests\n", requests);
        std::printf("pages_per_preview: %d pages\n", pages);
        std::printf("total_time: %.2f s\n", seconds);
        std::printf("time_per_request: %.1f ms\n", seconds * 1000 / requests);
        std::printf("first_request: %.1f ms\n", first);
        std::printf("slowest_request: %.1f ms\n", slowest);
        std::printf("failed_requests: %d requests\n", failed);
        std::printf("messages_shown: %d messages\n", messages.count());
        for (const QString &text : messages.texts())
            std::fprintf(stderr, "message: %s\n", qPrintable(text));
        const bool flat = memory.report("preview_requests");
        const bool ok = failed == 0 && messages.count() == 0;
        std::printf("preview_requests_result: %s\n", ok && flat ? "PASS" : "FAIL");
        return ok && flat ? 0 : 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
