// Builds the demo plant at its largest everyday size and reports time, rows and file size.
//   bench_demo_db [DAYS] [CARCASSES_PER_DAY]   (defaults 30 and 1200)
#include "suitedb/DemoPlant.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    r13::suitedb::DemoPlantOptions options;
    // Arguments go on as atoi reads them, with no range check here; text that is no number becomes
    // 0.
    options.days = argc > 1 ? std::atoi(argv[1]) : 30;
    options.carcassesPerDay = argc > 2 ? std::atoi(argv[2]) : 1200;
    // A fixed end date keeps the generated period the same whatever day the benchmark runs.
    options.endDate = QDate(2024, 3, 10);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    try {
        // The clock covers only the generation. The file size is read afterwards, and the
        // temporary folder is removed when main returns.
        QElapsedTimer timer;
        timer.start();
        const auto summary = r13::suitedb::generateDemoPlant(path, options);
        const double seconds = timer.nsecsElapsed() / 1e9;
        std::printf("days: %d days\n", options.days);
        std::printf("carcasses_per_day: %d carcasses\n", options.carcassesPerDay);
        std::printf("generate_time: %.3f s\n", seconds);
        std::printf("rows: %lld rows\n", static_cast<long long>(summary.rows));
        std::printf("rows_per_second: %.0f rows/s\n", summary.rows / seconds);
        std::printf("file_size: %.1f MiB\n", QFileInfo(path).size() / 1048576.0);
    } catch (const std::exception &error) {
        // A failed generation prints no figures, only its message, and exits with 1 so that a
        // script can tell.
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
