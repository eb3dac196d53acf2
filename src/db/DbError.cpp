#include "db/DbError.h"

#include <QRegularExpression>

namespace r13::db {

namespace {

QString composeText(const QString &message, const QString &statement)
{
    if (statement.isEmpty())
        return message;
    return message + QStringLiteral("\nComando: ") + statement;
}

} // namespace

DbError::DbError(const QString &message, const QString &driverText, const QString &statement)
    : std::runtime_error(composeText(redact(message), redact(statement)).toStdString()),
      m_message(redact(message)), m_driverText(redact(driverText)), m_statement(redact(statement))
{
}

QString DbError::redact(const QString &text, const QString &password)
{
    // A quoted password doubles its inner quotes, and an unclosed one runs to the end: mask it all.
    static const QRegularExpression identifiedBy(
        QStringLiteral(R"((IDENTIFIED\s+BY\s+)("(?:[^"]|"")*"?|\S+))"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(identifiedBy, QStringLiteral("\\1****"));
    // Shorter passwords would mask ordinary words and digits of the message.
    if (password.size() >= 4)
        result.replace(password, QStringLiteral("****"));
    return result;
}

FieldNotFoundError::FieldNotFoundError(const QString &fieldName)
    : DbError(QStringLiteral("Campo '%1' não encontrado.").arg(fieldName)), m_fieldName(fieldName)
{
}

} // namespace r13::db
