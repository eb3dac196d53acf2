#pragma once

#include <QStringList>

namespace r13::host {

// Subcommands of r13-host. `arguments` starts with the command's own name. Each returns the
// process exit code: 0 on success, 1 on failure, 2 on a usage error.
int runDemoDb(const QStringList &arguments);
int runHost(const QStringList &arguments);
int runPdf(const QStringList &arguments);
int runView(const QStringList &arguments);

} // namespace r13::host
