#pragma once

#include <QString>
#include <stdexcept>

namespace r13::db {

// A failure of the data-access layer: the database's own message (driverText) and, when a
// statement was running, that statement. Passwords never reach the text: the role password
// of "IDENTIFIED BY" and the values of PWD= and PASSWORD= are masked before the error is built.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, const QString &driverText = {}, const QString &statement = {});

    QString message() const { return m_message; }
    QString driverText() const { return m_driverText; }
    QString statement() const { return m_statement; }

    // Masks secrets in a statement or message where its form shows one: the word after
    // IDENTIFIED BY, an ODBC string's PWD= value, a connection text's PASSWORD= value.
    static QString redact(const QString &text);

private:
    QString m_message;
    QString m_driverText;
    QString m_statement;
};

// A field name that no field of the data set bears ("Campo 'X' não encontrado.").
class FieldNotFoundError : public DbError {
public:
    explicit FieldNotFoundError(const QString &fieldName);
    QString fieldName() const { return m_fieldName; }

private:
    QString m_fieldName;
};

} // namespace r13::db
