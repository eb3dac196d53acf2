#include "session/RolePasswordSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <utility>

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

QString iniValue(const QString &iniPath)
{
    if (iniPath.isEmpty() || !QFileInfo(iniPath).isFile())
        return {};
    QSettings settings(iniPath, QSettings::IniFormat);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    settings.setIniCodec("UTF-8"); // Qt 6 reads UTF-8 by default
#endif
    const QVariant stored = settings.value(QStringLiteral("database/RolePassword"));
    // An unquoted value with commas comes back as a list; put the commas back.
    if (stored.userType() == QMetaType::QStringList)
        return stored.toStringList().join(QLatin1Char(','));
    return stored.toString();
}

} // namespace

RolePasswordSetting::RolePasswordSetting() : RolePasswordSetting(libraryFolder()) {}

RolePasswordSetting::RolePasswordSetting(QString iniFolder) : m_iniFolder(std::move(iniFolder)) {}

QString RolePasswordSetting::iniFilePath() const
{
    if (m_iniFolder.isEmpty())
        return {};
    return QDir(m_iniFolder).absoluteFilePath(QLatin1String(iniFileName));
}

QString RolePasswordSetting::value() const
{
    const QString fromEnvironment = qEnvironmentVariable(environmentVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return iniValue(iniFilePath());
}

QString RolePasswordSetting::libraryFolder()
{
#ifdef Q_OS_WIN
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&moduleAnchor), &module))
        return {};
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(module, path, static_cast<DWORD>(std::size(path)));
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

QString roleStatement(const QString &rolePassword)
{
    QString quoted = rolePassword;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QStringLiteral("SET ROLE KEPLO_USER IDENTIFIED BY \"") + quoted + QLatin1Char('"');
}

} // namespace r13::session
