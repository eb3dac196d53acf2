#include "support/PrivateCups.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace r13::test {

namespace {

const QString Backend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString Driver = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString SystemSettings = QStringLiteral("/etc/cups");

QString findProgram(const QString &name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return found;
}

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

PrivateCups::PrivateCups()
{
    m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_previousServer = qgetenv("CUPS_SERVER");
    if (!start())
        m_scheduler.kill();
}

PrivateCups::~PrivateCups()
{
    if (m_scheduler.state() != QProcess::NotRunning) {
        m_scheduler.terminate();
        if (!m_scheduler.waitForFinished(10000))
            m_scheduler.kill();
        m_scheduler.waitForFinished(5000);
    }
    if (!m_queueSettings.isEmpty())
        QFile::remove(m_queueSettings);
    if (m_hadServer)
        qputenv("CUPS_SERVER", m_previousServer);
    else
        qunsetenv("CUPS_SERVER");
}

bool PrivateCups::run(const QString &program, const QStringList &arguments, QString *output) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(30000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PrivateCups::start()
{
#ifdef Q_OS_WIN
    m_missingPackages = true; // nothing to install: printing tests skip
    m_unavailable = QStringLiteral("a print queue of the test's own needs CUPS, which Windows lacks");
    return false;
#endif
    const QString scheduler = findProgram(QStringLiteral("cupsd"));
    const QString admin = findProgram(QStringLiteral("lpadmin"));
    const QString status = findProgram(QStringLiteral("lpstat"));
    if (scheduler.isEmpty() || admin.isEmpty() || status.isEmpty() || !QFileInfo::exists(Backend) ||
        !QFileInfo::exists(Driver)) {
        m_missingPackages = true;
        m_unavailable =
            QStringLiteral("cupsd, lpadmin, lpstat or the cups-pdf backend is missing: install the "
                           "cups and printer-driver-cups-pdf packages (scripts/install-deps.sh)");
        return false;
    }
#ifndef Q_OS_WIN
    if (geteuid() != 0) {
        m_unavailable = QStringLiteral("a private CUPS with the cups-pdf backend needs root");
        return false;
    }
#endif
    if (!m_dir.isValid()) {
        m_unavailable = QStringLiteral("no temporary folder");
        return false;
    }
    // The scheduler's filters run as lp: they must reach the folders.
    const QString root = m_dir.path();
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    QDir dir(root);
    for (const char *sub : {"etc", "spool", "cache", "state", "log", "tmp", "out"})
        dir.mkpath(QLatin1String(sub));
    QFile::setPermissions(dir.filePath(QStringLiteral("tmp")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    const QString socket = dir.filePath(QStringLiteral("cups.sock"));
    const QString files = dir.filePath(QStringLiteral("etc/cups-files.conf"));
    const QString settings = dir.filePath(QStringLiteral("etc/cupsd.conf"));
    const bool written =
        writeFile(files, QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                        "StateDir %1/state\nTempDir %1/tmp\nAccessLog %1/log/access_log\n"
                                        "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\nUser lp\n"
                                        "Group lp\nSystemGroup root\nSandboxing relaxed\n")
                             .arg(root)) &&
        writeFile(settings,
                  QStringLiteral("LogLevel info\nListen %1\nBrowsing Off\nDefaultAuthType None\n"
                                 "WebInterface No\n<Location />\n  Order allow,deny\n  Allow all\n"
                                 "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                 "  </Limit>\n</Policy>\n")
                      .arg(socket));
    m_queue = QStringLiteral("r13teste%1").arg(QCoreApplication::applicationPid());
    m_queueSettings = QStringLiteral("%1/cups-pdf-%2.conf").arg(SystemSettings, m_queue);
    if (!written || !writeFile(m_queueSettings, QStringLiteral("Out %1/out\nAnonDirName %1/out\n"
                                                               "Spool %1/cups-pdf-spool\nLabel 0\nGrp lp\n")
                                                    .arg(root))) {
        m_unavailable = QStringLiteral("cannot write the scheduler's settings (%1)").arg(m_queueSettings);
        return false;
    }
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    m_scheduler.setProcessChannelMode(QProcess::MergedChannels);
    m_scheduler.start(scheduler,
                      {QStringLiteral("-f"), QStringLiteral("-c"), settings, QStringLiteral("-s"), files});
    if (!m_scheduler.waitForStarted(10000)) {
        m_unavailable = QStringLiteral("cupsd did not start: %1").arg(m_scheduler.errorString());
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    QString answer;
    while (!run(status, {QStringLiteral("-r")}, &answer) ||
           !answer.contains(QStringLiteral("scheduler is running"))) {
        if (clock.elapsed() > 20000 || m_scheduler.state() == QProcess::NotRunning) {
            m_unavailable = QStringLiteral("cupsd did not answer: %1").arg(log());
            return false;
        }
        QThread::msleep(100);
    }
    QString output;
    // The PDF printer turns a job into PostScript and back; through pdftocairo the texts stay
    // readable in what it writes, so a test can read them.
    if (!run(admin,
             {QStringLiteral("-p"), m_queue, QStringLiteral("-v"), QStringLiteral("cups-pdf:/") + m_queue,
              QStringLiteral("-P"), Driver, QStringLiteral("-E"), QStringLiteral("-o"),
              QStringLiteral("pdftops-renderer-default=pdftocairo")},
             &output)) {
        m_unavailable = QStringLiteral("lpadmin failed: %1").arg(output);
        return false;
    }
    return true;
}

QStringList PrivateCups::waitForOutput(int milliseconds) const
{
    const QString status = findProgram(QStringLiteral("lpstat"));
    QElapsedTimer clock;
    clock.start();
    QString jobs;
    do {
        QThread::msleep(200);
        if (!run(status, {QStringLiteral("-o"), m_queue}, &jobs))
            jobs = QStringLiteral("?");
    } while (!jobs.trimmed().isEmpty() && clock.elapsed() < milliseconds);
    QFileInfoList found =
        QDir(m_dir.filePath(QStringLiteral("out")))
            .entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
    QStringList paths;
    for (const QFileInfo &file : found)
        paths << file.absoluteFilePath();
    return paths;
}

QString PrivateCups::log() const
{
    QFile file(m_dir.filePath(QStringLiteral("log/error_log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll().right(4000)) : QString();
}

} // namespace r13::test
