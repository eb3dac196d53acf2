#include "session/ModuleFolder.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <iterator>
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace r13::session {

namespace {

// Any object of ours will do: its address tells the system which loaded file holds this code.
const char moduleAnchor = 0;

} // namespace

QString moduleFolder()
{
#ifdef Q_OS_WIN
    // Unchanged reference count: asking must not keep the library loaded.
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&moduleAnchor), &module))
        return {};
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(module, path, static_cast<DWORD>(std::size(path)));
    // A full buffer means a truncated path.
    if (length == 0 || length >= std::size(path))
        return {};
    return QFileInfo(QString::fromWCharArray(path, static_cast<int>(length))).absolutePath();
#else
    Dl_info info{};
    if (dladdr(&moduleAnchor, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
#endif
}

} // namespace r13::session
