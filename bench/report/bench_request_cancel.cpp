// How fast a cancel takes effect: three months through the report window's Visualiza, with
// Cancelar clicked once the progress window has shown for 0.2 s, in the statement and in the
// layout of the pages; the time from the click until the window is free again, and then until the
// session has run its next statement (the cancelled one must not hold it). Last, the session is
// closed while the statement runs, as LibExit closes it: the time until its thread has ended.
//   bench_request_cancel [DAYS] [CARCASSES_PER_DAY] [PLANT_FILE]   (defaults 90, 1200: a month is now over
//   before a cancel in most phases; a plant file that exists is reused, one that does not is created there)
#include "Goal.h"
#include "db/Query.h"
#include "db/ThreadedBackend.h"
#include "framework/RequestProgress.h"
#include "report/window/LocalSettings.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "suitedb/DemoPlant.h"
#include "support/WindowFixture.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <exception>

using namespace r13;

namespace {

// Clicks Cancelar once the progress window has shown `phase` for 0.2 s; remembers when.
struct Canceller {
    QString phase;
    QTimer timer;
    QElapsedTimer shown;
    QElapsedTimer clicked;
    double statementSeconds = 0;

    explicit Canceller(const QString &what) : phase(what)
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *progress = qobject_cast<QProgressDialog *>(modal);
            // The phase ended within the second: the request finished and its preview is open.
            if (!progress && qobject_cast<QDialog *>(modal) && modal->isVisible()) {
                modal->close();
                return;
            }
            if (!progress || !progress->isVisible() || !progress->labelText().startsWith(phase))
                return;
            if (!shown.isValid())
                shown.start();
            if (shown.elapsed() < 200)
                return;
            timer.stop();
            clicked.start();
            progress->findChild<QPushButton *>()->click();
        });
        timer.start(10);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int days = arguments.size() > 1 ? arguments.at(1).toInt() : 90;
    const int carcassesPerDay = arguments.size() > 2 ? arguments.at(2).toInt() : 1200;
    WindowFixture plant;
    const QString path =
        arguments.size() > 3 ? arguments.at(3) : plant.dir.filePath(QStringLiteral("plant.db"));
    try {
        const bool generate = !QFileInfo::exists(path);
        QElapsedTimer generation;
        generation.start();
        // The generator's own default seed: the plant these figures have always been measured on.
        plant.createAt(path, days, carcassesPerDay, suitedb::DemoPlantOptions().seed);
        if (generate)
            std::printf("plant_generation: %.1f s\n", generation.nsecsElapsed() / 1e9);
        std::printf("plant: %d days x %d carcasses\n", days, carcassesPerDay);

        // The month would ask first whether to go on; nobody is there to answer.
        QSettings settings(report::localSettingsPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("aviso/linhas"), 0);
        settings.setValue(QStringLiteral("aviso/paginas"), 0);
        settings.sync();

        report::TF_RMapeamentoDesossaV6 window;
        window.show();
        window.selectLineById(2);
        window.cbFiltrarDataAbate()->setChecked(false);
        window.cbFiltrarDataAbateClick(window.cbFiltrarDataAbate());
        for (const char *phase : {"Consultando o banco de dados", "Lendo os dados", "Gerando o relatório"}) {
            Canceller canceller(QString::fromUtf8(phase));
            QElapsedTimer request;
            request.start();
            window.B_Visualiza()->click();
            const double total = request.nsecsElapsed() / 1e9;
            if (!canceller.clicked.isValid()) {
                std::printf("cancel_%s: request ended (%.1f s) before a cancel\n", phase, total);
                continue;
            }
            std::printf("cancel in \"%s\": %.1f ms from the click to a free window (request ran %.1f s)\n",
                        phase, canceller.clicked.nsecsElapsed() / 1e6, total);
            db::Query next(plant.session->DBXConnection, {QStringLiteral("SELECT 1 UM FROM DUAL")});
            next.open();
            bench::printAgainstGoal("next_statement_after_cancel", canceller.clicked.nsecsElapsed() / 1e6,
                                    "ms", bench::Goal::AtMost, 1000);
        }

        // LibExit's close of the session while the report statement runs; the request's error
        // then is nobody's to read.
        ui::setMessageHandler([](ui::MessageKind, const QString &) {});
        QTimer closer;
        QElapsedTimer closing;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (!progress || !progress->labelText().startsWith(QStringLiteral("Consultando")))
                return;
            closer.stop();
            closing.start();
            plant.session->DBXConnection.close();
            db::waitForStatementThreads();
            bench::printAgainstGoal("session_close_during_statement", closing.nsecsElapsed() / 1e6, "ms",
                                    bench::Goal::AtMost, 1000);
        });
        closer.start(10);
        window.B_Visualiza()->click();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
