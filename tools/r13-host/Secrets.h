#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QTextStream;

// Secrets reach the commands without the command line, which every local user can read (the
// process list, /proc/PID/cmdline): from an environment variable or from a file.
namespace r13::host {

// The database user's password: the PASSWORD of `pdf` and `run`, and the --password of `demo-db`.
inline constexpr char passwordVariable[] = "R13_PASSWORD";
// The role password the library itself reads; `demo-db` gives it to the plant it makes.
inline constexpr char rolePasswordVariable[] = "R13_ROLE_PASSWORD";

// The value of the environment variable `name`; nothing when it is unset or empty.
std::optional<QString> secretFromEnvironment(const char *name);

// The first line of the file `path`, without its line end. Nothing, with the reason written to
// `err`, when the file cannot be read, holds a NUL or has an empty first line.
std::optional<QString> secretFromFile(const QString &path, QTextStream &err);

// The connection text of `--connection TEXTO|@ARQUIVO` in the system's 8-bit encoding; with
// R13_PASSWORD set, its value is the text's PASSWORD (a line put first, as the first line of a
// key counts). Nothing, with the reason written to `err`, when the file cannot be read or is
// not text, or the password holds a line break.
std::optional<QByteArray> readConnectionText(const QString &option, QTextStream &err);

// The help of --connection, which says how to keep the passwords off the command line.
QString connectionOptionHelp();

} // namespace r13::host
