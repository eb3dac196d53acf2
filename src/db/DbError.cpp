#include "db/DbError.h"

#include <QRegularExpression>

namespace r13::db {

DbError::DbError(const QString &message, const QString &driverText, const QString &statement)
    : std::runtime_error(redact(message).toStdString()), m_message(redact(message)),
      m_driverText(redact(driverText)), m_statement(redact(statement))
{
}

QString DbError::redact(const QString &text)
{
    // Only places that carry a secret by their form are masked. Searching the text for the
    // password itself would tell it: with the password "senha", "usuário/senha inválido" would
    // read "usuário/**** inválido", which names the password by the word it hides. No logon
    // error of a database or driver quotes the password given to it.
    //
    // After IDENTIFIED BY: a quoted password doubles its inner quotes, and an unclosed one runs
    // to the end.
    static const QRegularExpression identifiedBy(
        QStringLiteral(R"((IDENTIFIED\s+BY\s+)("(?:[^"]|"")*"?|\S+))"),
        QRegularExpression::CaseInsensitiveOption);
    // An ODBC PWD= value: braced with "}" doubled (an unclosed one runs to the end), or up to ";".
    static const QRegularExpression odbcPassword(
        QStringLiteral(R"((\bPWD\s*=\s*)(\{(?:[^}]|\}\})*\}?|[^;\r\n]*))"),
        QRegularExpression::CaseInsensitiveOption);
    // A connection text's PASSWORD= line: its value runs to the end of the line.
    static const QRegularExpression passwordLine(QStringLiteral(R"((\bPASSWORD\s*=\s*)([^\r\n]*))"),
                                                 QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(identifiedBy, QStringLiteral("\\1****"));
    result.replace(odbcPassword, QStringLiteral("\\1****"));
    result.replace(passwordLine, QStringLiteral("\\1****"));
    return result;
}

FieldNotFoundError::FieldNotFoundError(const QString &fieldName)
    : DbError(QStringLiteral("Campo '%1' não encontrado.").arg(fieldName)), m_fieldName(fieldName)
{
}

} // namespace r13::db
