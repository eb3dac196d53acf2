#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace r13::test {

// A print scheduler owned by the test: CUPS with its configuration, socket, spool and logs in a
// temporary folder, and one PDF queue (cups-pdf) that writes what it prints into that folder.
// CUPS_SERVER points at it from construction on, so Qt's printer support finds the queue; set
// it up before anything asks for printers. Needs root (the PDF backend runs as root and reads
// its queue's settings from /etc/cups) and the cups and printer-driver-cups-pdf packages.
class PrivateCups {
public:
    PrivateCups();
    ~PrivateCups(); // stops the scheduler, removes the queue's settings from /etc/cups
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    // Empty when the queue is ready; otherwise why the tests that print cannot run.
    QString unavailable() const { return m_unavailable; }
    // True when this system cannot have the queue (packages not installed, or Windows): the
    // printing tests skip rather than fail.
    bool missingPackages() const { return m_missingPackages; }
    QString queue() const { return m_queue; }

    // Waits (up to `milliseconds`) until the queue has no job left and returns the PDF files it
    // wrote, oldest first.
    QStringList waitForOutput(int milliseconds = 60000) const;
    // The scheduler's error log, for a failure's message.
    QString log() const;

private:
    bool start();
    bool run(const QString &program, const QStringList &arguments, QString *output = nullptr) const;

    QTemporaryDir m_dir;
    QProcess m_scheduler;
    QString m_queue;
    QString m_queueSettings;
    QString m_unavailable;
    bool m_missingPackages = false;
    QByteArray m_previousServer;
    bool m_hadServer = false;
};

} // namespace r13::test
