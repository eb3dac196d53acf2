#include "HostLibrary.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace r13::host {

namespace {

#ifdef Q_OS_WIN
QString systemError()
{
    return QStringLiteral("código %1").arg(GetLastError());
}
#else
QString systemError()
{
    const char *text = dlerror();
    return text ? QString::fromLocal8Bit(text) : QString();
}
#endif

} // namespace

HostLibrary::~HostLibrary()
{
    unload();
}

bool HostLibrary::load(const QString &path)
{
    unload();
    m_error.clear();
    // This host reads every result and prints the library's error itself: no box, no
    // structured exception, unless the caller chose otherwise.
    if (!qEnvironmentVariableIsSet("R13_FALHAS"))
        qputenv("R13_FALHAS", "resultado");
    if (!QFileInfo(path).isFile()) {
        m_error = QStringLiteral("Biblioteca não encontrada: %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
#ifdef Q_OS_WIN
    m_handle = LoadLibraryW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()));
#else
    m_handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
#endif
    if (!m_handle) {
        m_error = QStringLiteral("Não foi possível carregar a biblioteca %1: %2")
                      .arg(QDir::toNativeSeparators(path), systemError());
        return false;
    }
    DBSyncXE = reinterpret_cast<DBSyncXEFunction>(resolve("DBSyncXE"));
    SetEmpresa = reinterpret_cast<SetEmpresaFunction>(resolve("SetEmpresa"));
    Ex_F_RMapeamentoDesossaV6 = reinterpret_cast<ReportFunction>(resolve("Ex_F_RMapeamentoDesossaV6"));
    LibExit = reinterpret_cast<LibExitFunction>(resolve("LibExit"));
    R13LastError = reinterpret_cast<LastErrorFunction>(resolve("R13LastError"));
    if (!m_error.isEmpty()) {
        m_error =
            QStringLiteral("A biblioteca %1 não exporta %2.").arg(QDir::toNativeSeparators(path), m_error);
        unload();
        return false;
    }
    return true;
}

void *HostLibrary::resolve(const char *name)
{
#ifdef Q_OS_WIN
    void *symbol = reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
#else
    void *symbol = dlsym(m_handle, name);
#endif
    if (!symbol)
        m_error += (m_error.isEmpty() ? QString() : QStringLiteral(", ")) + QString::fromLatin1(name);
    return symbol;
}

void *HostLibrary::symbol(const char *name) const
{
    if (!m_handle)
        return nullptr;
#ifdef Q_OS_WIN
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
#else
    return dlsym(m_handle, name);
#endif
}

void HostLibrary::unload()
{
    DBSyncXE = nullptr;
    SetEmpresa = nullptr;
    Ex_F_RMapeamentoDesossaV6 = nullptr;
    LibExit = nullptr;
    R13LastError = nullptr;
    if (!m_handle)
        return;
#ifdef Q_OS_WIN
    FreeLibrary(static_cast<HMODULE>(m_handle));
#else
    dlclose(m_handle);
#endif
    m_handle = nullptr;
}

QString HostLibrary::lastError() const
{
    const char *text = R13LastError ? R13LastError() : nullptr;
    return text ? QString::fromLocal8Bit(text) : QString();
}

QString HostLibrary::defaultPath()
{
#ifdef Q_OS_WIN
    wchar_t buffer[32768];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, DWORD(sizeof buffer / sizeof buffer[0]));
    const QString executable = QString::fromWCharArray(buffer, int(length));
    return QFileInfo(executable).dir().filePath(QStringLiteral("r13.dll"));
#else
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(executable).dir().filePath(QStringLiteral("libr13.so"));
#endif
}

} // namespace r13::host
