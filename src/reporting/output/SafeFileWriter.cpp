#include "reporting/output/SafeFileWriter.h"

#include "platform/DiskFull.h"
#include "reporting/model/ReportError.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

namespace r13::reporting {

namespace {

QString writeError(const QString &path, const QString &reason)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString diskFullReason()
{
    return QString::fromUtf8(platform::DiskFullReason) + QLatin1Char('.');
}

// Qt leaves some failures without words ("Unknown error").
QString reasonOf(const QFileDevice &device)
{
    if (device.error() == QFileDevice::NoError || device.error() == QFileDevice::UnspecifiedError ||
        device.errorString() == QLatin1String("Unknown error"))
        return QStringLiteral("falha do sistema ao gravar.");
    return device.errorString();
}

} // namespace

// Passes writes on to the file and turns a short one into the file's failure: the PDF engines and
// QDataStream carry on after a failed write without a word.
class SafeFileWriter::CheckedDevice : public QIODevice {
public:
    explicit CheckedDevice(SafeFileWriter &owner) : m_owner(owner)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        if (!m_owner.m_failure.isEmpty())
            return -1;
        if (m_owner.target().write(data, length) == length)
            return length;
        m_owner.failOnTarget(length);
        return -1;
    }

private:
    SafeFileWriter &m_owner;
};

SafeFileWriter::SafeFileWriter(const QString &path) : m_path(path)
{
    if (path.trimmed().isEmpty())
        throw ReportError(QStringLiteral("Informe o nome do arquivo a gravar."));
    const QFileInfo info(path);
    if (info.isDir())
        throw ReportError(writeError(path, QStringLiteral("o caminho é uma pasta.")));
    m_replaces = info.isFile();
    if (info.exists() && !info.isFile()) {
        m_direct = std::make_unique<QFile>(path);
        if (!m_direct->open(QIODevice::WriteOnly))
            throw ReportError(writeError(path, m_direct->errorString()));
    } else {
        m_save = std::make_unique<QSaveFile>(path);
        if (!m_save->open(QIODevice::WriteOnly)) {
            failOnTarget(0);
            throw ReportError(writeError(path, m_failure));
        }
    }
    m_checked = std::make_unique<CheckedDevice>(*this);
}

SafeFileWriter::~SafeFileWriter()
{
    if (m_save)
        m_save->cancelWriting();
}

QIODevice *SafeFileWriter::device()
{
    return m_checked.get();
}

QFileDevice &SafeFileWriter::target()
{
    return m_save ? static_cast<QFileDevice &>(*m_save) : static_cast<QFileDevice &>(*m_direct);
}

void SafeFileWriter::failOnTarget(qint64 bytesWanted)
{
    // Read the system's error before anything else may overwrite it.
    bool diskFull = platform::lastErrorIsDiskFull() || target().error() == QFileDevice::ResourceError;
    if (!diskFull && m_save) {
        // Where the system's code got lost on the way: a failed write and a volume this close to
        // full tell the same.
        const QStorageInfo volume(QFileInfo(m_path).absolutePath());
        diskFull = volume.isValid() && volume.bytesAvailable() >= 0 &&
                   volume.bytesAvailable() < std::max<qint64>(bytesWanted, 64 * 1024);
    }
    fail(diskFull ? diskFullReason() : reasonOf(target()));
}

void SafeFileWriter::fail(const QString &reason)
{
    if (m_failure.isEmpty())
        m_failure = reason;
    if (m_save)
        m_save->cancelWriting();
}

namespace {

thread_local const SafeFileWriter::CommitGate *t_commitGate = nullptr;

} // namespace

void SafeFileWriter::setThreadCommitGate(const CommitGate *gate)
{
    t_commitGate = gate;
}

void SafeFileWriter::commit()
{
    // The writer's last bytes may still sit in Qt's buffer, and the system may take the volume's
    // last blocks only when the data goes to the disk: both must succeed before the old file goes.
    if (m_failure.isEmpty() && !target().flush())
        failOnTarget(0);
    if (m_failure.isEmpty() && m_save) {
        const std::string synced = platform::syncToDisk(m_save->handle());
        if (!synced.empty())
            fail(synced == platform::DiskFullReason ? diskFullReason() : QString::fromStdString(synced));
    }
    if (!m_failure.isEmpty()) {
        if (m_direct)
            m_direct->close();
        QString message = writeError(m_path, m_failure);
        if (m_replaces)
            message += QStringLiteral(" O arquivo que já existia não foi alterado.");
        throw ReportError(message);
    }
    if (t_commitGate && !(*t_commitGate)([this] { replaceTarget(); }))
        throw ReportError(writeError(m_path, QStringLiteral("a gravação foi cancelada.")));
    if (!t_commitGate)
        replaceTarget();
}

void SafeFileWriter::commitWith(std::shared_ptr<SafeFileWriter> file, const CommitRunner &run)
{
    if (!run) {
        file->commit();
        return;
    }
    run([file = std::move(file)] { file->commit(); });
}

void SafeFileWriter::replaceTarget()
{
    if (m_save) {
        if (m_save->error() != QFileDevice::NoError || !m_save->commit())
            throw ReportError(writeError(m_path, reasonOf(*m_save)));
        m_save.reset();
        return;
    }
    m_direct->close();
    if (m_direct->error() != QFileDevice::NoError)
        throw ReportError(writeError(m_path, reasonOf(*m_direct)));
}

} // namespace r13::reporting
