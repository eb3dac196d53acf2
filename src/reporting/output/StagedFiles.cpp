#include "reporting/output/StagedFiles.h"

#include "platform/FileReplace.h"
#include "reporting/model/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <filesystem>

namespace r13::reporting {

namespace {

std::filesystem::path fileSystemPath(const QString &path)
{
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
}

} // namespace

StagedFiles::~StagedFiles()
{
    for (const Entry &entry : m_entries) {
        if (!entry.placed && entry.staged != entry.target)
            QFile::remove(entry.staged);
    }
}

bool StagedFiles::isDirect(const QString &target)
{
    const QFileInfo info(target);
    return info.exists() && !info.isFile();
}

QString StagedFiles::stage(const QString &target)
{
    if (isDirect(target)) {
        m_entries.push_back(Entry{target, target, true});
        return target;
    }
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    // The suffix stays: writers may read the kind of file from it.
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString staged;
    do {
        staged = folder.filePath(QStringLiteral(".%1.%2.parcial%3")
                                     .arg(info.completeBaseName())
                                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
                                     .arg(suffix));
    } while (QFileInfo::exists(staged));
    m_entries.push_back(Entry{target, staged});
    return staged;
}

void StagedFiles::commit()
{
    QStringList failures;
    for (Entry &entry : m_entries) {
        if (entry.placed)
            continue;
        if (QFileInfo::exists(entry.target))
            QFile::setPermissions(entry.staged, QFile::permissions(entry.target));
        const std::string reason =
            platform::replaceFile(fileSystemPath(entry.staged), fileSystemPath(entry.target));
        if (reason.empty())
            entry.placed = true;
        else
            failures << QStringLiteral("\"%1\" (%2)")
                            .arg(QDir::toNativeSeparators(entry.target), QString::fromStdString(reason));
    }
    if (!failures.isEmpty())
        throw ReportError(QStringLiteral("Os arquivos foram gerados, mas não substituíram: %1.")
                              .arg(failures.join(QStringLiteral(", "))));
}

QString StagedFiles::inTargetTerms(QString message) const
{
    for (const Entry &entry : m_entries) {
        if (entry.staged != entry.target) {
            message.replace(QDir::toNativeSeparators(entry.staged), QDir::toNativeSeparators(entry.target));
            message.replace(entry.staged, entry.target);
        }
    }
    return message;
}

} // namespace r13::reporting
