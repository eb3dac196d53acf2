/*
 * Cuts the host's text into lines and leaves their parsing to the parameter list.
 */
#include "host/ConnectionText.h"

#include <QRegularExpression>

namespace r13::host {

db::ConnectionParams connectionTextParams(const QString &text)
{
    // CR LF must come first, or each such pair would add an empty line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return db::ConnectionParams(text.split(lineEnd));
}

} // namespace r13::host
