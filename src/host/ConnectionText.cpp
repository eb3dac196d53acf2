#include "host/ConnectionText.h"

#include <QRegularExpression>

namespace r13::host {

ConnectionText::ConnectionText(const QString &text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    m_lines = text.split(lineEnd);
}

bool ConnectionText::contains(const QString &name) const
{
    for (const QString &line : m_lines) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString ConnectionText::value(const QString &name) const
{
    for (const QString &line : m_lines) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

} // namespace r13::host
