#include "platform/ScratchFile.h"

#include "platform/DiskFull.h"
#include "platform/DiskSync.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>
#include <stdexcept>

namespace r13::platform {

namespace {

const QString LockSuffix = QStringLiteral(".lock");
// What SQLite may leave beside a database file.
const QStringList SideSuffixes{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

QString uniquePart()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString part;
    for (int i = 0; i < 6; ++i)
        part += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return part;
}

// The lock of `path`, or nullptr when a live run holds it or it cannot be made (`error`).
std::unique_ptr<QLockFile> lockOf(const QString &path, QLockFile::LockError *error = nullptr)
{
    auto lock = std::make_unique<QLockFile>(path + LockSuffix);
    // Held as long as a run needs it: only a dead holder makes it stale, never its age.
    lock->setStaleLockTime(0);
    // Qt syncs a lock file it writes.
    beforeDiskSync("lock file");
    if (lock->tryLock(0))
        return lock;
    // A lock that names no process (cut short by a crash while being written) is stale once it is
    // older than any run takes to write its few bytes.
    qint64 pid = 0;
    QString host, application;
    const QFileInfo lockFile(path + LockSuffix);
    if (lock->error() == QLockFile::LockFailedError && !lock->getLockInfo(&pid, &host, &application) &&
        lockFile.lastModified().secsTo(QDateTime::currentDateTime()) > 60 &&
        QFile::remove(lockFile.filePath()) && lock->tryLock(0))
        return lock;
    if (error)
        *error = lock->error();
    return nullptr;
}

// Read right after the failed call, before anything else sets the system's error.
QString reasonOfFailure(const QString &folder, const QString &reason)
{
    if (lastErrorIsDiskFull())
        return QString::fromUtf8(DiskFullReason);
    QStorageInfo volume(folder);
    if (volume.isValid() && volume.bytesAvailable() >= 0 && volume.bytesAvailable() < 64 * 1024)
        return QString::fromUtf8(DiskFullReason);
    return reason;
}

void removeEntry(const QString &path)
{
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
    for (const QString &side : SideSuffixes)
        QFile::remove(path + side);
}

} // namespace

ScratchFile::ScratchFile(const QString &folder, const QString &stem, const QString &suffix, Kind kind)
    : m_kind(kind)
{
    sweep(folder, stem, suffix);
    const QDir dir(folder);
    QString failure = QStringLiteral("nenhum nome livre");
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = dir.filePath(stem + QLatin1Char('.') + uniquePart() + suffix);
        QLockFile::LockError error = QLockFile::NoError;
        std::unique_ptr<QLockFile> lock = lockOf(path, &error);
        if (!lock && error == QLockFile::LockFailedError)
            continue;
        if (!lock) {
            failure = reasonOfFailure(folder, QStringLiteral("falha ao criar o bloqueio"));
            break;
        }
        if (QFileInfo::exists(path))
            continue;
        if (kind == Kind::Folder) {
            if (!dir.mkdir(QFileInfo(path).fileName())) {
                failure = reasonOfFailure(folder, QStringLiteral("falha ao criar a pasta"));
                break;
            }
        } else if (QFile file(path); !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            failure = reasonOfFailure(folder, file.errorString());
            break;
        }
        m_path = path;
        m_lock = std::move(lock);
        return;
    }
    throw std::runtime_error(QStringLiteral("Não foi possível criar um arquivo temporário em \"%1\": %2.")
                                 .arg(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()), failure)
                                 .toStdString());
}

ScratchFile::~ScratchFile()
{
    if (!m_kept)
        removeEntry(m_path);
    m_lock->unlock();
}

int ScratchFile::sweep(const QString &folder, const QString &stem, const QString &suffix)
{
    const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(stem) +
                                     QStringLiteral("\\.[A-Za-z0-9]{6}") +
                                     QRegularExpression::escape(suffix) + QLatin1Char('$'));
    const QDir dir(folder);
    int removed = 0;
    QStringList seen;
    for (QString name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name.endsWith(LockSuffix))
            name.chop(LockSuffix.size());
        for (const QString &side : SideSuffixes) {
            if (name.endsWith(side))
                name.chop(side.size());
        }
        if (!pattern.match(name).hasMatch() || seen.contains(name))
            continue;
        seen << name;
        const QString path = dir.filePath(name);
        const std::unique_ptr<QLockFile> lock = lockOf(path);
        if (!lock)
            continue; // a live run's
        if (QFileInfo::exists(path))
            ++removed;
        removeEntry(path);
        lock->unlock();
    }
    return removed;
}

} // namespace r13::platform
