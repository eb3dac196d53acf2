#pragma once

#include <QString>

namespace r13::report {

// The report window's settings of this computer's user: the library's settings file
// (ui::userSettingsPath). Never holds a password.
QString localSettingsPath();

} // namespace r13::report
