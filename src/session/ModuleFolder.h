#pragma once

#include <QString>

namespace r13::session {

// Folder of the module that contains this code: the shared library when it was linked into one,
// else the program. Empty when the system cannot tell.
QString moduleFolder();

} // namespace r13::session
