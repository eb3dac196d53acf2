#pragma once

#include <QString>

namespace r13::ui {

// The settings of this computer's user for the library's windows: one INI file,
// "R13/r13-relatorio.ini" in the user's configuration folder (QStandardPaths). Never holds a
// password.
QString userSettingsPath();

// The folder a file the library writes is offered in: the last folder the person wrote one to,
// else the Documents folder, else the home folder; always one that exists (nothing is created).
QString startFolder();

// Remembers the folder of `filePath` (a file just written) for startFolder, at once; the file is
// written on a thread of its own (SettingsWriter), as writing it waits for the disk.
void rememberFolder(const QString &filePath);

// A file the person asked for, just written: its folder remembered, and where it went said (a
// file gives no sign of its own, unlike a printer). On the window's thread.
void fileWritten(const QString &filePath);

} // namespace r13::ui
