#include "HostLibrary.h"

#include "platform/ExecutablePath.h"

#include <QDir>
#include <QFileInfo>

namespace r13::host {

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
    if (!m_library.open(QDir::toNativeSeparators(path).toStdString())) {
        m_error = QStringLiteral("Não foi possível carregar a biblioteca %1: %2")
                      .arg(QDir::toNativeSeparators(path), QString::fromStdString(m_library.errorText()));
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
    void *found = m_library.symbol(name);
    if (!found)
        m_error += (m_error.isEmpty() ? QString() : QStringLiteral(", ")) + QString::fromLatin1(name);
    return found;
}

void *HostLibrary::symbol(const char *name) const
{
    return m_library.symbol(name);
}

void HostLibrary::unload()
{
    DBSyncXE = nullptr;
    SetEmpresa = nullptr;
    Ex_F_RMapeamentoDesossaV6 = nullptr;
    LibExit = nullptr;
    R13LastError = nullptr;
    m_library.close();
}

QString HostLibrary::lastError() const
{
    const char *text = R13LastError ? R13LastError() : nullptr;
    return text ? QString::fromLocal8Bit(text) : QString();
}

QString HostLibrary::defaultPath()
{
#ifdef Q_OS_WIN
    const QString fileName = QStringLiteral("r13.dll");
#else
    const QString fileName = QStringLiteral("libr13.so");
#endif
    const QString executable = QString::fromStdWString(platform::executablePath().wstring());
    return QFileInfo(executable).dir().filePath(fileName);
}

} // namespace r13::host
