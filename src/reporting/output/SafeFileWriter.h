#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <functional>
#include <memory>

namespace r13::reporting {

// Writes a file so that it is either complete or not there: a regular file goes to a temporary
// beside it and replaces the target only when everything was written and reached the disk. A
// device that is not a regular file (a pipe, /dev/full) is written directly, and its write errors
// still count. Every write through device() is checked, whatever the writer does with its result:
// one short write (a full disk) fails the file, and the old file stays.
class SafeFileWriter {
public:
    // Opens the target; throws ReportError with the system's reason when it cannot.
    explicit SafeFileWriter(const QString &path);
    ~SafeFileWriter(); // discards everything unless commit() succeeded
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    QIODevice *device();
    // Finishes the file; throws ReportError (and leaves no file) when any write failed.
    void commit();
    // Runs a commit, which waits for the disk and cannot stop now and then; may run it on a
    // thread of its own (the work then owns the writer). What the commit throws comes out of it.
    using CommitRunner = std::function<void(std::function<void()> commit)>;
    // Commits `file` through `run`, or here when `run` is empty.
    static void commitWith(std::shared_ptr<SafeFileWriter> file, const CommitRunner &run);
    // Marks the file as failed so that commit() throws and nothing replaces the target.
    void fail(const QString &reason);

    // Work that a cancel may leave running on another thread sets a gate on that thread:
    // commit() replaces the target only through it (`replace`), and once the work is dropped the
    // gate refuses (returns false); commit() then throws ReportError and leaves no file. Null
    // for none; the gate must outlive its setting.
    using CommitGate = std::function<bool(const std::function<void()> &replace)>;
    static void setThreadCommitGate(const CommitGate *gate);

private:
    class CheckedDevice;

    QFileDevice &target();
    // Records the failure of the last operation on the target, naming a full disk as such.
    void failOnTarget(qint64 bytesWanted);
    void replaceTarget();

    QString m_path;
    bool m_replaces = false; // a file was already there
    std::unique_ptr<QSaveFile> m_save;
    std::unique_ptr<QFile> m_direct;
    std::unique_ptr<CheckedDevice> m_checked;
    QString m_failure;
};

} // namespace r13::reporting
