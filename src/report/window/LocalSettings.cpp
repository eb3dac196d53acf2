#include "report/window/LocalSettings.h"

#include <QDir>
#include <QStandardPaths>

namespace r13::report {

QString localSettingsPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("R13/r13-relatorio.ini"));
}

} // namespace r13::report
