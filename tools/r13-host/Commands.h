#pragma once

#include <QStringList>

class QCommandLineParser;

namespace r13::host {

// Subcommands of r13-host. `arguments` starts with how the command was called: the executable's
// file name and the command's name ("r13-host pdf"). Each returns the process exit code: 0 on
// success, 1 on failure, 2 on a usage error.
int runDemoDb(const QStringList &arguments);
int runHost(const QStringList &arguments);
int runPdf(const QStringList &arguments);
int runView(const QStringList &arguments);

// The parser's help with `invocation` (arguments[0] of a command) as the program in its first
// line: "Usage: r13-host pdf [options] ...". The parser alone would print "<executable_name>"
// there, as no application object exists yet when a command reads its options.
QString commandHelpText(const QCommandLineParser &parser, const QString &invocation);

} // namespace r13::host
