#include "ui/FileFolders.h"

#include "platform/DiskSync.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace r13::ui {

namespace {

const QString LastFolderKey = QStringLiteral("arquivos/ultima-pasta");

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString userSettingsPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("R13/r13-relatorio.ini"));
}

QString startFolder()
{
    const QSettings settings(userSettingsPath(), QSettings::IniFormat);
    // Qt names Documents even where the folder was never made (a fresh or trimmed account).
    for (const QString &candidate : {settings.value(LastFolderKey).toString(),
                                     QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)})
        if (isFolder(candidate))
            return QDir::cleanPath(candidate);
    return QDir::homePath();
}

void rememberFolder(const QString &filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!isFolder(folder))
        return;
    QSettings settings(userSettingsPath(), QSettings::IniFormat);
    settings.setValue(LastFolderKey, folder);
    platform::beforeDiskSync("settings file");
    settings.sync();
}

} // namespace r13::ui
