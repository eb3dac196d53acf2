// The report at a plant's scale, each run a child process so that its peak memory is its own:
// the batch with all four outputs (PDF, XLSX, CSV, JSON) on the 30- and 90-day plants, and on the
// 400-day one with --long; then the preview of the 90-day request, paged through to the end.
//   bench_memory_scale [--long]
// Plants (1,200 carcasses a day, seed 7) are built once and kept, by their parameters, in the
// folder R13_BENCH_PLANTS names (default: plants/ beside this program).
#include "ChildRun.h"
#include "Goal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>

using namespace r13;

namespace {

constexpr int CarcassesPerDay = 1200;
constexpr int Seed = 7;
// The tests' demo plant ends on this day too, so the preview's fixture finds the same plant.
const char *const LastDay = "10/03/2024";

struct Folders {
    QString plants;
    QString work;
    QString logs;
};

QString plantPath(const Folders &folders, int days)
{
    return QDir(folders.plants)
        .filePath(QStringLiteral("plant-%1d-%2c-s%3.db").arg(days).arg(CarcassesPerDay).arg(Seed));
}

void printLogTail(const QString &logFile)
{
    QFile log(logFile);
    if (!log.open(QIODevice::ReadOnly))
        return;
    const qint64 size = log.size();
    log.seek(std::max<qint64>(0, size - 2000));
    std::fprintf(stderr, "%s\n", log.readAll().constData());
}

// The plant of `days` days, built unless it is there; a half-built one never takes its name.
std::optional<QString> plant(const Folders &folders, int days)
{
    const QString path = plantPath(folders, days);
    if (QFileInfo::exists(path))
        return path;
    std::printf("building the %d-day plant in %s\n", days, qPrintable(path));
    std::fflush(stdout);
    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    const QString log = QDir(folders.logs).filePath(QStringLiteral("demo-db-%1d.log").arg(days));
    const bench::ChildOutcome built = bench::runChild(
        QStringLiteral(R13_HOST_PATH),
        {QStringLiteral("demo-db"), partial, QStringLiteral("--days"), QString::number(days),
         QStringLiteral("--carcasses-per-day"), QString::number(CarcassesPerDay), QStringLiteral("--seed"),
         QString::number(Seed), QStringLiteral("--end-date"), QString::fromLatin1(LastDay)},
        log);
    if (!built.started || built.exitCode != 0 || !QFile::rename(partial, path)) {
        std::fprintf(stderr, "the %d-day plant could not be built:\n", days);
        printLogTail(log);
        QFile::remove(partial);
        return std::nullopt;
    }
    std::printf("plant_build_%dd: %.1f s\n", days, built.seconds);
    return path;
}

// The batch of the whole plant (no slaughter-date filter) to the four outputs.
std::optional<bench::ChildOutcome> batch(const Folders &folders, const QString &plantFile, int days)
{
    const QDir work(folders.work);
    const QString name = QStringLiteral("batch-%1d").arg(days);
    const QString connection = work.filePath(name + QStringLiteral(".connection"));
    QFile text(connection);
    if (!text.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return std::nullopt;
    text.write(QStringLiteral("SERVER NAME=sqlite:%1\nUSER NAME=DEMO\nPASSWORD=demo\nDEFAULT COMPANY=1\n")
                   .arg(plantFile)
                   .toLocal8Bit());
    text.close();
    const QString log = QDir(folders.logs).filePath(name + QStringLiteral(".log"));
    const bench::ChildOutcome run = bench::runChild(
        QStringLiteral(R13_HOST_PATH),
        {QStringLiteral("pdf"), QStringLiteral("--connection"), QLatin1Char('@') + connection,
         QStringLiteral("--out"), work.filePath(name + QStringLiteral(".pdf")), QStringLiteral("--xlsx"),
         work.filePath(name + QStringLiteral(".xlsx")), QStringLiteral("--csv"),
         work.filePath(name + QStringLiteral(".csv")), QStringLiteral("--json"),
         work.filePath(name + QStringLiteral(".json")), QStringLiteral("--sem-abate")},
        log);
    if (!run.started || run.exitCode != 0) {
        std::fprintf(stderr, "the %d-day batch failed (exit %d):\n", days, run.exitCode);
        printLogTail(log);
        return std::nullopt;
    }
    std::printf("batch_time_%dd: %.2f s\n", days, run.seconds);
    std::printf("pdf_size_%dd: %.1f MB\n", days,
                QFileInfo(work.filePath(name + QStringLiteral(".pdf"))).size() / 1e6);
    std::fflush(stdout);
    // The files of the next run need the room.
    for (const char *suffix : {".pdf", ".xlsx", ".csv", ".json"})
        QFile::remove(work.filePath(name + QLatin1String(suffix)));
    return run;
}

std::optional<bench::ChildOutcome> preview(const Folders &folders, const QString &plantFile, int days)
{
    const QString log = QDir(folders.logs).filePath(QStringLiteral("preview-%1d.log").arg(days));
    const bench::ChildOutcome run =
        bench::runChild(QStringLiteral(R13_PREVIEW_PATH), {plantFile, QString::number(days)}, log);
    if (!run.started || run.exitCode != 0) {
        std::fprintf(stderr, "the %d-day preview failed (exit %d):\n", days, run.exitCode);
        printLogTail(log);
        return std::nullopt;
    }
    // The child's figures, not what its platform plug-in says on the side.
    QFile figures(log);
    if (figures.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : figures.readAll().split('\n')) {
            if (line.startsWith("preview_"))
                std::printf("%s\n", line.constData());
        }
    }
    std::fflush(stdout);
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const bool longRun = QCoreApplication::arguments().contains(QStringLiteral("--long"));
    QTemporaryDir work;
    Folders folders;
    folders.plants = qEnvironmentVariableIsEmpty("R13_BENCH_PLANTS")
                         ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("plants"))
                         : QString::fromLocal8Bit(qgetenv("R13_BENCH_PLANTS"));
    folders.work = work.path();
    folders.logs = work.path();
    if (!work.isValid() || !QDir().mkpath(folders.plants)) {
        std::fprintf(stderr, "no folder for the plants or the outputs\n");
        return 1;
    }
    // The demo plant's role password, and no display for the children.
    qputenv("R13_ROLE_PASSWORD", "demo-role");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QDir(folders.work).mkpath(QStringLiteral("runtime"));
        QFile(QDir(folders.work).filePath(QStringLiteral("runtime")))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QDir(folders.work).filePath(QStringLiteral("runtime")).toLocal8Bit());
    }
    std::printf("plants: %d carcasses a day, seed %d, last day %s, in %s\n", CarcassesPerDay, Seed, LastDay,
                qPrintable(folders.plants));

    bool ok = true;
    double seconds30 = -1;
    double seconds90 = -1;
    const std::optional<QString> plant30 = plant(folders, 30);
    const std::optional<QString> plant90 = plant(folders, 90);
    if (plant30) {
        if (const auto run = batch(folders, *plant30, 30)) {
            seconds30 = run->seconds;
            std::printf("peak_batch_30d: %.1f MB\n", run->peakMegabytes);
        } else {
            ok = false;
        }
    }
    if (plant90) {
        if (const auto run = batch(folders, *plant90, 90)) {
            seconds90 = run->seconds;
            bench::printAgainstGoal("peak_batch_90d", run->peakMegabytes, "MB", bench::Goal::AtMost, 300);
        } else {
            ok = false;
        }
    }
    if (longRun) {
        const std::optional<QString> plant400 = plant(folders, 400);
        const auto run = plant400 ? batch(folders, *plant400, 400) : std::nullopt;
        if (run)
            bench::printAgainstGoal("peak_batch_400d", run->peakMegabytes, "MB", bench::Goal::AtMost, 1024,
                                    " (1 GB)");
        ok = ok && run;
    }
    if (plant90) {
        if (const auto run = preview(folders, *plant90, 90))
            bench::printAgainstGoal("peak_preview_90d", run->peakMegabytes, "MB", bench::Goal::AtMost, 400);
        else
            ok = false;
    }
    if (seconds30 > 0 && seconds90 > 0)
        bench::printAgainstGoal("time_ratio_90d_30d", seconds90 / seconds30, "x", bench::Goal::AtMost, 3.3);
    return ok && plant30 && plant90 ? 0 : 1;
}
