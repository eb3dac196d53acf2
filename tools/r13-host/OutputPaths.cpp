#include "OutputPaths.h"

#include <QDir>
#include <QFileInfo>

namespace r13::host {

namespace {

QString comparablePath(const QString &path)
{
    const QFileInfo file(path);
    if (const QString canonical = file.canonicalFilePath(); !canonical.isEmpty())
        return canonical;
    if (const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath(); !folder.isEmpty())
        return QDir(folder).filePath(file.fileName());
    return QDir::cleanPath(file.absoluteFilePath());
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace

bool samePath(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity sensitivity = Qt::CaseSensitive;
#endif
    return comparablePath(a).compare(comparablePath(b), sensitivity) == 0;
}

std::optional<QString> outputConflict(const QList<NamedPath> &outputs, const QList<NamedPath> &inputs)
{
    for (int i = 0; i < outputs.size(); ++i) {
        const NamedPath &output = outputs.at(i);
        for (const NamedPath &input : inputs) {
            if (samePath(output.path, input.path))
                return QStringLiteral("A saída %1 (\"%2\") é %3, que seria sobrescrito. Escolha outro "
                                      "arquivo para a saída.")
                    .arg(output.what, shown(output.path), input.what);
        }
        for (int j = 0; j < i; ++j) {
            if (samePath(output.path, outputs.at(j).path))
                return QStringLiteral("As saídas %1 e %2 apontam para o mesmo arquivo (\"%3\"): uma "
                                      "substituiria a outra. Dê um arquivo diferente a cada saída.")
                    .arg(outputs.at(j).what, output.what, shown(output.path));
        }
    }
    return std::nullopt;
}

} // namespace r13::host
