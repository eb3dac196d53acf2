/*
 * Hands on the library's settings path, so callers here need not know it.
 */
#include "report/window/LocalSettings.h"

#include "ui/FileFolders.h"

namespace r13::report {

QString localSettingsPath()
{
    return ui::userSettingsPath();
}

} // namespace r13::report
