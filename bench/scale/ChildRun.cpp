/*
 * Runs a program as a child process, waits for it without a time limit and reports exit code, wall
 * time and peak memory, with one implementation for Windows and one for POSIX systems. Both send
 * the child's standard output and error to the same log, start the clock just before the launch
 * and stop it once the child has ended. A child that could not be started leaves the outcome at
 * its defaults, so callers check `started` before the other fields.
 */
#include "ChildRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
extern char **environ;
#endif

namespace r13::bench {

#ifdef _WIN32

namespace {

QString quoted(const QString &argument)
{
    // An empty argument has to be quoted as well, or it would vanish from the command line and
    // shift those after it.
    if (!argument.isEmpty() && !argument.contains(QLatin1Char(' ')) && !argument.contains(QLatin1Char('"')))
        return argument;
    QString text = argument;
    text.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

ChildOutcome runChild(const QString &program, const QStringList &arguments, const QString &logFile)
{
    ChildOutcome outcome;
    // TRUE makes the log handle inheritable; together with the TRUE passed to CreateProcessW it
    // lets the child write to it.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE log =
        CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(logFile).utf16()),
                    GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = log;
    startup.hStdError = log;
    QString commandLine = quoted(QDir::toNativeSeparators(program));
    for (const QString &argument : arguments)
        commandLine += QLatin1Char(' ') + quoted(argument);
    // CreateProcessW may write into the command line it is given, so it gets a buffer of its own
    // that can be changed.
    std::wstring command = commandLine.toStdWString();
    PROCESS_INFORMATION process{};
    QElapsedTimer clock;
    clock.start();
    outcome.started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                     &startup, &process);
    if (outcome.started) {
        WaitForSingleObject(process.hProcess, INFINITE);
        outcome.seconds = clock.nsecsElapsed() / 1e9;
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        outcome.exitCode = int(code);
        // The counters can still be read after the child has ended, as long as its process handle
        // is open.
        PROCESS_MEMORY_COUNTERS counters{};
        if (GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters))
            outcome.peakMegabytes = double(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    if (log != INVALID_HANDLE_VALUE)
        CloseHandle(log);
    return outcome;
}

#else

ChildOutcome runChild(const QString &program, const QStringList &arguments, const QString &logFile)
{
    ChildOutcome outcome;
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    // These pointers lead into the byte arrays in `texts`, so they are taken once that list is
    // complete, and it must live until the spawn. The null pointer marks the end of the list.
    std::vector<char *> argv;
    for (QByteArray &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray log = QFile::encodeName(logFile);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The actions run in the order they were added: standard output must already be the log when
    // standard error is made a copy of it.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    QElapsedTimer clock;
    clock.start();
    pid_t child = 0;
    outcome.started = posix_spawn(&child, argv.front(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!outcome.started)
        return outcome;
    int status = 0;
    struct rusage usage {};
    // wait4 tells this one child's own peak; the children's total of getrusage would keep the
    // largest of every run so far.
    while (wait4(child, &status, 0, &usage) < 0) {
        // A signal that interrupts the wait only means waiting again. After any other error the
        // outcome says started, with exit code -1.
        if (errno != EINTR)
            return outcome;
    }
    outcome.seconds = clock.nsecsElapsed() / 1e9;
    // A child ended by a signal gets 128 plus its number, as in a shell: signal 9 gives 137.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.peakMegabytes = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    return outcome;
}

#endif

} // namespace r13::bench
