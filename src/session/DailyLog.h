#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <stdexcept>

namespace r13::session {

// The daily log could not be created, opened, written or closed. what() is the Portuguese
// message (UTF-8) naming the file.
class DailyLogError : public std::runtime_error {
public:
    DailyLogError(const QString &filePath, const QString &message);
    const QString &filePath() const { return m_filePath; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    QString m_filePath;
};

// Appends entries to one text file per day: <folder>/<Nome>yymmdd.txt, or
// Notificacoes_yymmdd.txt when Nome is empty. Lines end in CRLF and are written in the
// system's 8-bit encoding. An existing log is only ever appended to.
class DailyLog {
public:
    // Local time; read once for the file's date and again for an entry's time stamp.
    using Clock = std::function<QDateTime()>;

    // The folder "LogPDV" beside the host program's executable, with the system clock.
    DailyLog();
    DailyLog(QString folder, Clock clock);

    const QString &folder() const { return m_folder; }

    // Writes one entry for `msg` (case-sensitive, first match wins):
    //   contains "INICIO": the line msg;
    //   contains "FIM":    the line msg and an empty line;
    //   otherwise:         "dd/mm/yyyy hh:mm:ss - msg".
    // Creates the folder with its parents when missing; when it cannot be created, writes
    // nothing and returns quietly. Throws DailyLogError when the file cannot be opened,
    // written or closed; the file's earlier content is never lost.
    void save(const QString &msg, const QString &nome) const;

    // "LogPDV" inside the folder of the running program's executable.
    static QString defaultFolder();

private:
    QString entryText(const QString &msg) const;

    QString m_folder;
    Clock m_clock;
};

} // namespace r13::session
