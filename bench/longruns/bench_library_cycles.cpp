// The built library loaded, connected, asked for a report and unloaded many times in one
// process, through its exports only, as a host that loads it per request would. The process
// has no application object of its own, so every cycle also creates and destroys the library's.
// Memory must stay flat once the first cycles have warmed up.
//   bench_library_cycles [N]   (default 100)
#include "ProcessMemory.h"
#include "platform/DynamicLibrary.h"
#include "r13.h"
#include "support/DemoPlantFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

using r13::platform::DynamicLibrary;

struct Exports {
    DynamicLibrary library;
    int(R13_CALL *DBSyncXE)(void *, void *, const char *) = nullptr;
    int(R13_CALL *R13RenderPdf)(const char *, const char *) = nullptr;
    int(R13_CALL *LibExit)() = nullptr;
    const char *(R13_CALL *R13LastError)() = nullptr;
};

template <class F> bool resolve(const DynamicLibrary &library, const char *name, F &function)
{
    function = library.function<F>(name);
    return function != nullptr;
}

bool load(Exports &exports)
{
    if (!exports.library.open(R13_LIBRARY_PATH)) {
        std::fprintf(stderr, "load: %s\n", exports.library.errorText().c_str());
        return false;
    }
    return resolve(exports.library, "DBSyncXE", exports.DBSyncXE) &&
           resolve(exports.library, "R13RenderPdf", exports.R13RenderPdf) &&
           resolve(exports.library, "LibExit", exports.LibExit) &&
           resolve(exports.library, "R13LastError", exports.R13LastError);
}

// False when the library is still mapped afterwards: its start and stop could not run again.
bool unload(Exports &exports)
{
    exports.library.close();
    return !DynamicLibrary::isMapped(R13_LIBRARY_PATH);
}

bool succeeded(const Exports &exports, int result, int cycle, const char *step)
{
    if (result != 0)
        std::fprintf(stderr, "cycle %d, %s: %s\n", cycle, step, exports.R13LastError());
    return result == 0;
}

double milliseconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 100;
    r13::test::DemoPlantFile plant;
    if (cycles < 1 || !plant.dir.isValid()) {
        std::fprintf(stderr, "usage: bench_library_cycles [N]\n");
        return 1;
    }
    QByteArray connectionText;
    try {
        plant.create(3, 60);
        // The library reads the role password from its setting, as the plant's host provides it.
        qputenv("R13_ROLE_PASSWORD", plant.options.rolePassword.toUtf8());
        connectionText = plant.connectionText();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    const QByteArray pdf = QFile::encodeName(plant.dir.filePath(QStringLiteral("map.pdf")));
    const char *filters = "linha=2\nabate=08/03/2024:10/03/2024";

    r13::bench::MemoryWatch memory(cycles);
    int failed = 0;
    double renderTotal = 0;
    double first = 0;
    double slowest = 0;
    qint64 pdfSize = 0;
    QElapsedTimer total;
    total.start();
    for (int done = 1; done <= cycles; ++done) {
        QElapsedTimer one;
        one.start();
        QFile::remove(QFile::decodeName(pdf));
        Exports exports;
        bool ok = load(exports);
        if (ok) {
            ok = succeeded(exports, exports.DBSyncXE(nullptr, nullptr, connectionText.constData()), done,
                           "DBSyncXE");
            if (ok) {
                QElapsedTimer render;
                render.start();
                ok = succeeded(exports, exports.R13RenderPdf(filters, pdf.constData()), done, "R13RenderPdf");
                renderTotal += milliseconds(render);
            }
            // Released whatever happened before, as a host does before unloading.
            ok = succeeded(exports, exports.LibExit(), done, "LibExit") && ok;
        }
        pdfSize = QFileInfo(QFile::decodeName(pdf)).size();
        if (ok && pdfSize <= 0) {
            std::fprintf(stderr, "cycle %d: no PDF written\n", done);
            ok = false;
        }
        if (!unload(exports)) {
            std::fprintf(stderr, "cycle %d: the library stayed mapped\n", done);
            ok = false;
        }
        if (!ok)
            ++failed;
        const double ms = milliseconds(one);
        if (done == 1)
            first = ms;
        slowest = std::max(slowest, ms);
        memory.sample(done);
    }
    const double seconds = total.nsecsElapsed() / 1e9;

    std::printf("plant: %d days x %d carcasses\n", plant.options.days, plant.options.carcassesPerDay);
    std::printf("cycles: %d cycles\n", cycles);
    std::printf("pdf_size: %.1f KiB\n", pdfSize / 1024.0);
    std::printf("total_time: %.2f s\n", seconds);
    std::printf("time_per_cycle: %.1f ms\n", seconds * 1000 / cycles);
    std::printf("render_per_cycle: %.1f ms\n", renderTotal / cycles);
    std::printf("first_cycle: %.1f ms\n", first);
    std::printf("slowest_cycle: %.1f ms\n", slowest);
    std::printf("failed_cycles: %d cycles\n", failed);
    const bool flat = memory.report("library_cycles");
    std::printf("library_cycles_result: %s\n", failed == 0 && flat ? "PASS" : "FAIL");
    return failed == 0 && flat ? 0 : 1;
}
