#include "session/DailyLog.h"

#include "formats/DateTexts.h"
#include "platform/ExecutablePath.h"
#include "session/SystemEncoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <utility>

namespace r13::session {

namespace {

constexpr QLatin1String crlf("\r\n");

QString fileNameFor(const QString &nome, const QDate &day)
{
    const QString prefix = nome.isEmpty() ? QStringLiteral("Notificacoes_") : nome;
    return prefix + QLocale::c().toString(day, QStringLiteral("yyMMdd")) + QStringLiteral(".txt");
}

[[noreturn]] void fail(const QString &path, const QString &action, const QString &reason)
{
    const QString nativePath = QDir::toNativeSeparators(path);
    throw DailyLogError(
        path, QStringLiteral("Erro de entrada/saída: não foi possível %1 o arquivo de log \"%2\" (%3).")
                  .arg(action, nativePath, reason));
}

// Append-only: O_APPEND creates a missing file and never truncates an existing one.
void appendToFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Unbuffered))
        fail(path, QStringLiteral("abrir"), file.errorString());
    if (file.write(bytes) != bytes.size())
        fail(path, QStringLiteral("gravar"), file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        fail(path, QStringLiteral("fechar"), file.errorString());
}

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object Qt cannot tell; ask the system directly.
    const std::filesystem::path executable = platform::executablePath();
    return QFileInfo(QString::fromStdWString(executable.wstring())).absolutePath();
}

} // namespace

DailyLogError::DailyLogError(const QString &filePath, const QString &message)
    : std::runtime_error(message.toStdString()), m_filePath(filePath)
{
}

DailyLog::DailyLog() : DailyLog(defaultFolder(), [] { return QDateTime::currentDateTime(); }) {}

DailyLog::DailyLog(QString folder, Clock clock) : m_folder(std::move(folder)), m_clock(std::move(clock)) {}

QString DailyLog::defaultFolder()
{
    return QDir(executableFolder()).filePath(QStringLiteral("LogPDV"));
}

void DailyLog::save(const QString &msg, const QString &nome) const
{
    const QString path = QDir(m_folder).filePath(fileNameFor(nome, m_clock().date()));
    // A log must never stop the caller's work just because its folder is out of reach.
    if (!QDir().mkpath(m_folder))
        return;
    appendToFile(path, toSystemEncoding(entryText(msg)));
}

QString DailyLog::entryText(const QString &msg) const
{
    if (msg.contains(QLatin1String("INICIO")))
        return msg + crlf;
    if (msg.contains(QLatin1String("FIM")))
        return msg + crlf + crlf;
    const QString stamp = QLocale::c().toString(m_clock(), formats::fixedDateTimePattern());
    return stamp + QStringLiteral(" - ") + msg + crlf;
}

} // namespace r13::session
