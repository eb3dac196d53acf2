#pragma once

#include "platform/DynamicLibrary.h"
#include "r13.h"

#include <QString>

namespace r13::host {

// The report library as the plant's host sees it: loaded by file name, reached only through
// its exports, unloaded when this object goes.
class HostLibrary {
public:
    using DBSyncXEFunction = int(R13_CALL *)(void *, void *, const char *);
    using SetEmpresaFunction = int(R13_CALL *)(double);
    using ReportFunction = int(R13_CALL *)(void *, unsigned char);
    using LibExitFunction = int(R13_CALL *)();
    using LastErrorFunction = const char *(R13_CALL *)();

    HostLibrary() = default;
    ~HostLibrary(); // unloads
    HostLibrary(const HostLibrary &) = delete;
    HostLibrary &operator=(const HostLibrary &) = delete;

    // Loads the file and resolves the five exports. On failure returns false, sets
    // errorText() to a Portuguese message and leaves nothing loaded.
    bool load(const QString &path);
    QString errorText() const { return m_error; }

    // The library's last error, from the system's 8-bit encoding.
    QString lastError() const;

    DBSyncXEFunction DBSyncXE = nullptr;
    SetEmpresaFunction SetEmpresa = nullptr;
    ReportFunction Ex_F_RMapeamentoDesossaV6 = nullptr;
    LibExitFunction LibExit = nullptr;
    LastErrorFunction R13LastError = nullptr;

    // An export beyond the five above, or nullptr when the library has none (or none is loaded).
    void *symbol(const char *name) const;

    // libr13.so (r13.dll) in the folder of the running executable.
    static QString defaultPath();

private:
    void *resolve(const char *name);
    void unload();

    platform::DynamicLibrary m_library;
    QString m_error;
};

} // namespace r13::host
