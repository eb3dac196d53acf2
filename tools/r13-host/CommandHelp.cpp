#include "Commands.h"

#include <QCommandLineParser>

namespace r13::host {

QString commandHelpText(const QCommandLineParser &parser, const QString &invocation)
{
    const QString text = parser.helpText();
    const QString usage = QStringLiteral("Usage: ");
    // Every command has options (--help at least), so Qt writes the program just before them.
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    const qsizetype options = text.lastIndexOf(QStringLiteral(" [options]"), lineEnd);
    if (!text.startsWith(usage) || options < 0)
        return usage + invocation + QLatin1Char('\n') + text;
    return usage + invocation + text.mid(options);
}

} // namespace r13::host
