#include "Commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <optional>

namespace r13::host {

QString commandHelpText(const QCommandLineParser &parser, const QString &invocation)
{
    // Qt 5 reads the program's name from the application object and crashes without one; a
    // command has none yet while it reads its options, so one lives just for the help.
    std::optional<QCoreApplication> helpOnly;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "r13-host";
        static char *argv[] = {name, nullptr};
        helpOnly.emplace(argc, argv);
    }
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
