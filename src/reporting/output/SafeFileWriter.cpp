#include "reporting/output/SafeFileWriter.h"

#include "reporting/model/ReportError.h"

#include <QDir>
#include <QFileInfo>

namespace r13::reporting {

namespace {

QString writeError(const QString &path, const QString &reason)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

SafeFileWriter::SafeFileWriter(const QString &path) : m_path(path)
{
    if (path.trimmed().isEmpty())
        throw ReportError(QStringLiteral("Informe o nome do arquivo a gravar."));
    const QFileInfo info(path);
    if (info.isDir())
        throw ReportError(writeError(path, QStringLiteral("o caminho é uma pasta.")));
    if (info.exists() && !info.isFile()) {
        m_direct = std::make_unique<QFile>(path);
        if (!m_direct->open(QIODevice::WriteOnly))
            throw ReportError(writeError(path, m_direct->errorString()));
        return;
    }
    m_save = std::make_unique<QSaveFile>(path);
    if (!m_save->open(QIODevice::WriteOnly))
        throw ReportError(writeError(path, m_save->errorString()));
}

SafeFileWriter::~SafeFileWriter()
{
    if (m_save)
        m_save->cancelWriting();
}

QIODevice *SafeFileWriter::device()
{
    return m_save ? static_cast<QIODevice *>(m_save.get()) : static_cast<QIODevice *>(m_direct.get());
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
    if (!m_failure.isEmpty())
        throw ReportError(writeError(m_path, m_failure));
    if (t_commitGate && !(*t_commitGate)([this] { replaceTarget(); }))
        throw ReportError(writeError(m_path, QStringLiteral("a gravação foi cancelada.")));
    if (!t_commitGate)
        replaceTarget();
}

void SafeFileWriter::replaceTarget()
{
    if (m_save) {
        if (m_save->error() != QFileDevice::NoError || !m_save->commit())
            throw ReportError(writeError(m_path, m_save->errorString()));
        m_save.reset();
        return;
    }
    const bool flushed = m_direct->flush();
    const QFileDevice::FileError error = m_direct->error();
    const QString reason = m_direct->errorString();
    m_direct->close();
    if (!flushed || error != QFileDevice::NoError)
        throw ReportError(writeError(m_path, reason));
}

} // namespace r13::reporting
