/*
 * Gathers the passwords and the connection text the commands need and hands each back as an
 * optional, so a caller stops on an empty result. Failed reads and unusable content are explained
 * on the caller's error stream, while an unset environment variable is silent because it is a
 * normal case. Both file paths go through one reader that refuses binary content. The connection
 * text is built last, from the option or its file, with the environment password put in front.
 */
#include "Secrets.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace r13::host {

namespace {

// The whole file, or nothing with the reason in `err`; `what` names the file for a person.
std::optional<QByteArray> readTextFile(const QString &path, const QString &what, QTextStream &err)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << QStringLiteral("Não foi possível ler o %1 ").arg(what) << QDir::toNativeSeparators(path)
            << QStringLiteral(": ") << file.errorString() << '\n';
        return std::nullopt;
    }
    QByteArray content = file.readAll();
    // An empty file passes here as valid content; callers decide whether that is enough.
    if (content.contains('\0')) {
        err << QStringLiteral("O %1 ").arg(what) << QDir::toNativeSeparators(path)
            << QStringLiteral(" não é um arquivo de texto.\n");
        return std::nullopt;
    }
    return content;
}

} // namespace

std::optional<QString> secretFromEnvironment(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

std::optional<QString> secretFromFile(const QString &path, QTextStream &err)
{
    const std::optional<QByteArray> content = readTextFile(path, QStringLiteral("arquivo de senha"), err);
    if (!content)
        return std::nullopt;
    QString secret = QString::fromLocal8Bit(*content);
    // Cuts at the first CR or LF, so "abc\r\nxyz" gives "abc" under either line-end style. Spaces
    // are kept as part of the secret. A file that starts with a blank line ends up empty and is
    // refused below.
    const qsizetype end = secret.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (end >= 0)
        secret.truncate(end);
    if (secret.isEmpty()) {
        err << QStringLiteral("O arquivo de senha ") << QDir::toNativeSeparators(path)
            << QStringLiteral(" não tem a senha na primeira linha.\n");
        return std::nullopt;
    }
    return secret;
}

std::optional<QByteArray> readConnectionText(const QString &option, QTextStream &err)
{
    std::optional<QByteArray> text = option.toLocal8Bit();
    if (option.startsWith(QLatin1Char('@')))
        text = readTextFile(option.mid(1), QStringLiteral("arquivo de conexão"), err);
    if (!text)
        return std::nullopt;
    if (const std::optional<QString> password = secretFromEnvironment(passwordVariable)) {
        // A break would end the PASSWORD line early and turn the rest of the password into a line
        // of its own.
        if (password->contains(QLatin1Char('\r')) || password->contains(QLatin1Char('\n'))) {
            err << QStringLiteral(
                       "A senha de %1 tem uma quebra de linha, que o texto de conexão não comporta.\n")
                       .arg(QString::fromLatin1(passwordVariable));
            return std::nullopt;
        }
        // With the password "abc", the text "A=1" becomes "PASSWORD=abc\r\nA=1".
        text->prepend(QByteArray("PASSWORD=") + password->toLocal8Bit() + QByteArray("\r\n"));
    }
    return text;
}

QString connectionOptionHelp()
{
    return QStringLiteral("texto de conexão (linhas NOME=VALOR), ou @ARQUIVO para lê-lo de um arquivo. Uma "
                          "senha escrita na linha de comando fica visível a todos os usuários do computador: "
                          "ponha-a no ARQUIVO ou na variável de ambiente %1, que vale como a linha PASSWORD= "
                          "(a senha da atribuição KEPLO_USER vem de %2 ou do r13.ini)")
        .arg(QString::fromLatin1(passwordVariable), QString::fromLatin1(rolePasswordVariable));
}

} // namespace r13::host
