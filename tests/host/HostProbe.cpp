// A host without Qt of its own: loads the report library by file name and drives it through
// its exports only, one step per argument, printing "<step> <result> <R13LastError>" per line.
//
//   r13_hostprobe LIBRARY STEP...
//   steps: load, unload, connect:FILE, connect-null, company:N, modeless, exit,
//          pdf:OPTIONS_FILE|OUT (R13RenderPdf with the file's text as its options; a bar, as
//          Windows paths hold colons),
//          hidden:SYMBOL (prints 1 when the library does not export SYMBOL),
//          cycles:N:FILE (N times load, connect, exit, unload; prints the cycles that failed,
//          including any after which the library stayed mapped)
#include "platform/DynamicLibrary.h"
#include "r13.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using r13::platform::DynamicLibrary;

struct Exports {
    int(R13_CALL *DBSyncXE)(void *, void *, const char *) = nullptr;
    int(R13_CALL *SetEmpresa)(double) = nullptr;
    int(R13_CALL *Ex_F_RMapeamentoDesossaV6)(void *, unsigned char) = nullptr;
    int(R13_CALL *LibExit)() = nullptr;
    const char *(R13_CALL *R13LastError)() = nullptr;
    int(R13_CALL *R13RenderPdf)(const char *, const char *) = nullptr;
};

template <class F> bool resolve(const DynamicLibrary &library, const char *name, F &function)
{
    function = library.function<F>(name);
    return function != nullptr;
}

bool load(const char *path, DynamicLibrary &library, Exports &exports)
{
    if (!library.open(path)) {
        std::fprintf(stderr, "load: %s\n", library.errorText().c_str());
        return false;
    }
    return resolve(library, "DBSyncXE", exports.DBSyncXE) &&
           resolve(library, "SetEmpresa", exports.SetEmpresa) &&
           resolve(library, "Ex_F_RMapeamentoDesossaV6", exports.Ex_F_RMapeamentoDesossaV6) &&
           resolve(library, "LibExit", exports.LibExit) &&
           resolve(library, "R13LastError", exports.R13LastError) &&
           resolve(library, "R13RenderPdf", exports.R13RenderPdf);
}

bool unload(const char *path, DynamicLibrary &library, Exports &exports)
{
    library.close();
    exports = Exports{};
    // Still mapped means its start/stop pair cannot run again on the next load.
    return !DynamicLibrary::isMapped(path);
}

std::string readFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void report(const std::string &step, int result, const Exports &exports)
{
    std::printf("%s %d %s\n", step.c_str(), result, exports.R13LastError ? exports.R13LastError() : "");
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "uso: r13_hostprobe BIBLIOTECA PASSO...\n");
        return 2;
    }
    const char *path = argv[1];
    DynamicLibrary library;
    Exports exports;
    for (int i = 2; i < argc; ++i) {
        const std::string step = argv[i];
        const std::string argument = step.substr(step.find(':') + 1);
        if (step == "load") {
            report(step, load(path, library, exports) ? 0 : 1, exports);
        } else if (step == "unload") {
            std::printf("unload %d\n", unload(path, library, exports) ? 0 : 1);
        } else if (step.rfind("connect:", 0) == 0) {
            const std::string text = readFile(argument);
            report("connect", exports.DBSyncXE(nullptr, nullptr, text.c_str()), exports);
        } else if (step == "connect-null") {
            report(step, exports.DBSyncXE(nullptr, nullptr, nullptr), exports);
        } else if (step.rfind("company:", 0) == 0) {
            report("company", exports.SetEmpresa(std::atof(argument.c_str())), exports);
        } else if (step == "modeless") {
            report(step, exports.Ex_F_RMapeamentoDesossaV6(nullptr, 0), exports);
        } else if (step.rfind("pdf:", 0) == 0) {
            const std::string options = readFile(argument.substr(0, argument.find('|')));
            const std::string out = argument.substr(argument.find('|') + 1);
            report("pdf", exports.R13RenderPdf(options.c_str(), out.c_str()), exports);
        } else if (step == "exit") {
            report(step, exports.LibExit(), exports);
        } else if (step.rfind("hidden:", 0) == 0) {
            std::printf("hidden %d\n", library.symbol(argument.c_str()) == nullptr ? 1 : 0);
        } else if (step.rfind("cycles:", 0) == 0) {
            const int count = std::atoi(argument.c_str());
            const std::string text = readFile(argument.substr(argument.find(':') + 1));
            int failed = 0;
            for (int cycle = 0; cycle < count; ++cycle) {
                const bool ok = load(path, library, exports) &&
                                exports.DBSyncXE(nullptr, nullptr, text.c_str()) == 0 &&
                                exports.LibExit() == 0;
                if (!ok && exports.R13LastError)
                    std::fprintf(stderr, "ciclo %d: %s\n", cycle, exports.R13LastError());
                if (!unload(path, library, exports) || !ok)
                    ++failed;
            }
            std::printf("cycles %d\n", failed);
        } else {
            std::fprintf(stderr, "passo desconhecido: %s\n", step.c_str());
            return 2;
        }
        std::fflush(stdout);
    }
    return 0;
}
