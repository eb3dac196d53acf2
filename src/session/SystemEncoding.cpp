#include "session/SystemEncoding.h"

#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QStringDecoder>
#include <QStringEncoder>
#else
#include <QTextCodec>
#endif

namespace r13::session {

// Qt 6 dropped QTextCodec from its core, and Qt 5.15 lacks QStringConverter: this file is
// the one place that knows both.

QByteArray toSystemEncoding(const QString &text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(text);
#else
    return QTextCodec::codecForLocale()->fromUnicode(text);
#endif
}

QString fromSystemEncoding(const QByteArray &bytes)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QStringDecoder decoder(QStringConverter::System);
    return decoder.decode(bytes);
#else
    return QTextCodec::codecForLocale()->toUnicode(bytes);
#endif
}

} // namespace r13::session
