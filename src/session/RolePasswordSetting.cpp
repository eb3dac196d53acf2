#include "session/RolePasswordSetting.h"

#include "session/ModuleFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <utility>

namespace r13::session {

namespace {

// QSettings would read backslashes as escapes and ";" as a comment, and so change a password
// written as it is; the file is read line by line instead.
QString iniValue(const QString &iniPath)
{
    if (iniPath.isEmpty() || !QFileInfo(iniPath).isFile())
        return {};
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return literalIniValue(file.readAll(), QStringLiteral("database"), QStringLiteral("RolePassword"));
}

QString trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

} // namespace

QString literalIniValue(const QByteArray &iniText, const QString &section, const QString &key)
{
    QString text = QString::fromUtf8(iniText);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QString current;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = trimBlanks(line);
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            current = trimBlanks(QStringView(trimmed).mid(1, trimmed.size() - 2));
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0 || current.compare(section, Qt::CaseInsensitive) != 0 ||
            trimBlanks(QStringView(line).left(equals)).compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QString value = trimBlanks(QStringView(line).mid(equals + 1));
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        return value.isNull() ? QStringLiteral("") : value;
    }
    return {};
}

RolePasswordSetting::RolePasswordSetting() : RolePasswordSetting(libraryFolder()) {}

RolePasswordSetting::RolePasswordSetting(QString iniFolder) : m_iniFolder(std::move(iniFolder)) {}

QString RolePasswordSetting::iniFilePath() const
{
    if (m_iniFolder.isEmpty())
        return {};
    return QDir(m_iniFolder).absoluteFilePath(QLatin1String(iniFileName));
}

QString RolePasswordSetting::value() const
{
    const QString fromEnvironment = qEnvironmentVariable(environmentVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return iniValue(iniFilePath());
}

QString RolePasswordSetting::origin() const
{
    if (!qEnvironmentVariable(environmentVariable).isEmpty())
        return QStringLiteral("A senha da atribuição vem da variável de ambiente %1.")
            .arg(QLatin1String(environmentVariable));
    const QString path = QDir::toNativeSeparators(iniFilePath());
    if (!iniValue(iniFilePath()).isNull())
        return QStringLiteral("A senha da atribuição vem de RolePassword na seção [database] de %1, lida "
                              "exatamente como escrita (barra invertida, ponto e vírgula e vírgula fazem "
                              "parte dela; só aspas em volta do valor inteiro são retiradas).")
            .arg(path);
    return QStringLiteral("Nenhuma senha da atribuição configurada: defina a variável de ambiente %1 ou "
                          "RolePassword na seção [database] de %2.")
        .arg(QLatin1String(environmentVariable), path.isEmpty() ? QString::fromLatin1(iniFileName) : path);
}

QString RolePasswordSetting::libraryFolder()
{
    return moduleFolder();
}

QString roleStatement(const QString &rolePassword)
{
    QString quoted = rolePassword;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QStringLiteral("SET ROLE KEPLO_USER IDENTIFIED BY \"") + quoted + QLatin1Char('"');
}

} // namespace r13::session
