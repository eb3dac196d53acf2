#include "ui/FileFolders.h"

#include "ui/Messages.h"
#include "ui/SettingsWriter.h"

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
    const QString path = userSettingsPath();
    // A folder on its way to the file is the last one already.
    const std::optional<QVariant> pending = pendingSetting(path, LastFolderKey);
    const QString last =
        pending ? pending->toString() : QSettings(path, QSettings::IniFormat).value(LastFolderKey).toString();
    // Qt names Documents even where the folder was never made (a fresh or trimmed account).
    for (const QString &candidate :
         {last, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)})
        if (isFolder(candidate))
            return QDir::cleanPath(candidate);
    return QDir::homePath();
}

void rememberFolder(const QString &filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!isFolder(folder))
        return;
    writeSettingAside(userSettingsPath(), LastFolderKey, folder);
}

void fileWritten(const QString &filePath)
{
    rememberFolder(filePath);
    showMessage(MessageKind::Information,
                QStringLiteral("Arquivo gravado: %1").arg(QDir::toNativeSeparators(filePath)));
}

} // namespace r13::ui
