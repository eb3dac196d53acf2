#pragma once

#include <QString>
#include <QStringList>

namespace r13::bench {

// One program run to its end as a child process, with what it cost: wall time and the most
// memory it held resident (the child alone, not this process).
struct ChildOutcome {
    bool started = false;
    int exitCode = -1;
    double seconds = 0;
    double peakMegabytes = -1; // -1 where the system does not tell
};

// Runs `program` with `arguments` in this process's environment; its standard output and error
// go to `logFile` (created or truncated), so a failure can be read afterwards.
ChildOutcome runChild(const QString &program, const QStringList &arguments, const QString &logFile);

} // namespace r13::bench
