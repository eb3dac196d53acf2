// Report files crafted to exhaust the viewer (support/HostileArchives.h): the time and peak memory
// from opening each to its first page on screen, or to its refusal. Each file opens in a process of
// its own, so that one peak does not hide the next.
//   bench_reporting_archive_hostile           all files, format 2 and format 1 (no checksum)
//   bench_reporting_archive_hostile FILE      one file: "opened|refused SECONDS MEGABYTES"
#include "../Goal.h"
#include "PeakMemory.h"
#include "reporting/model/ReportError.h"
#include "reporting/output/PageArchive.h"
#include "reporting/viewer/PageViewer.h"
#include "support/HostileArchives.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace r13::reporting;

namespace {

int openOne(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    const char *outcome = "opened";
    try {
        PageViewer viewer;
        viewer.resize(1000, 800);
        viewer.setPages(PageArchive::load(path));
        viewer.show();
        viewer.viewport()->grab();
    } catch (const ReportError &) {
        outcome = "refused";
    }
    std::printf("%s %.3f %.0f\n", outcome, double(timer.nsecsElapsed()) / 1e9, peakMemoryMegabytes());
    return 0;
}

// The same content as format 1: no checksum, so that a reader from before it can be measured too.
QByteArray formatOne(QByteArray file)
{
    file.chop(32);
    file[8] = char(1);
    return file;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1)
        return openOne(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir dir;
    using demo::HostileArchive;
    for (const HostileArchive kind :
         {HostileArchive::BigImages, HostileArchive::ManyStyles, HostileArchive::CombiningAccents,
          HostileArchive::TenMillionPages, HostileArchive::StylesAtLimit, HostileArchive::AccentsAtLimit,
          HostileArchive::ImagesAtLimit}) {
        const QByteArray content = demo::hostileArchive(kind);
        for (const bool checksum : {true, false}) {
            const QString name =
                demo::hostileArchiveName(kind).replace(QStringLiteral(".r13"), checksum ? ".r13" : "-v1.r13");
            const QString path = dir.filePath(name);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(checksum ? content : formatOne(content)) < 0)
                return 1;
            file.close();
            QProcess one;
            one.start(QCoreApplication::applicationFilePath(), {path});
            one.waitForFinished(-1);
            const QList<QByteArray> fields = one.readAllStandardOutput().trimmed().split(' ');
            if (fields.size() != 3) {
                std::printf("%s: failed (exit %d)\n", qPrintable(name), one.exitCode());
                continue;
            }
            std::printf("%s (%.1f MB, %s): %s\n", qPrintable(name), double(content.size()) / 1e6,
                        fields[0].constData(), fields[1].constData());
            r13::bench::printAgainstGoal(qPrintable(QStringLiteral("%1_seconds").arg(name)),
                                         fields[1].toDouble(), "s", r13::bench::Goal::AtMost, 2.0);
            r13::bench::printAgainstGoal(qPrintable(QStringLiteral("%1_peak").arg(name)),
                                         fields[2].toDouble(), "MB", r13::bench::Goal::AtMost, 400.0);
        }
    }
    return 0;
}
