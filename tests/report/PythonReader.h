#pragma once

// Reads an exported file back with a real reader (openpyxl, Python's csv and json modules) run by
// python3, and hands over what it saw as JSON.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QString>

// The readers are the build machine's python3: a Windows test run under wine has none and skips
// what needs them (scripts/compare-windows-report.sh reads a workbook written under wine).
#ifdef Q_OS_WIN
#define R13_SKIP_WITHOUT_READERS() QSKIP("python3 exists only on the Linux side")
#else
#define R13_SKIP_WITHOUT_READERS() (void)0
#endif

// The reader's output, or a null document with `error` set.
inline QJsonDocument readWithPython(const QString &script, const QString &file, QString &error)
{
    const QString dir =
        qEnvironmentVariable("R13_TEST_SOURCE_DIR") + QStringLiteral("/tests/report/readers/");
    // The system's interpreter, which has the Debian packages (python3-openpyxl); a python3
    // of the user's own earlier in PATH may lack them.
    const QString system = QStringLiteral("/usr/bin/python3");
    QProcess python;
    python.start(QFile::exists(system) ? system : QStringLiteral("python3"), {dir + script, file});
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        error = QStringLiteral("python3 %1: %2 %3")
                    .arg(script, python.errorString(), QString::fromUtf8(python.readAllStandardError()));
        return QJsonDocument();
    }
    QJsonParseError parse{};
    const QJsonDocument out = QJsonDocument::fromJson(python.readAllStandardOutput(), &parse);
    if (out.isNull())
        error = parse.errorString();
    return out;
}
