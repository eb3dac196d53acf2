#pragma once

#include <QByteArray>
#include <QString>

namespace r13::session {

// Text in the system's 8-bit encoding: the ANSI code page on Windows, the locale's
// encoding elsewhere. Characters the encoding cannot hold become a replacement character,
// so the result is always well-formed in that encoding.
QByteArray toSystemEncoding(const QString &text);
QString fromSystemEncoding(const QByteArray &bytes);

} // namespace r13::session
