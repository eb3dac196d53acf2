#pragma once

#include <QString>
#include <QStringList>

namespace r13::db {

// A connection's parameter list: lines NAME=VALUE. Names are compared without regard to
// case; when a name is on several lines the first counts. Nothing is trimmed.
class ConnectionParams {
public:
    static inline const QString Database = QStringLiteral("Database");
    static inline const QString UserName = QStringLiteral("User_Name");
    static inline const QString Password = QStringLiteral("Password");

    ConnectionParams() = default;
    explicit ConnectionParams(QStringList lines) : m_lines(std::move(lines)) {}

    // Value of the first line named `name`; empty when there is none.
    QString value(const QString &name) const;
    bool contains(const QString &name) const;
    // Replaces the value of the first line named `name`, or appends a line.
    void setValue(const QString &name, const QString &value);
    // Removes every line named `name`, so no later duplicate takes its place.
    void remove(const QString &name);

    const QStringList &lines() const { return m_lines; }
    void setLines(const QStringList &lines) { m_lines = lines; }
    // The lines with the password's value masked, for messages and logs.
    QStringList redactedLines() const;

    friend bool operator==(const ConnectionParams &, const ConnectionParams &) = default;

private:
    int indexOf(const QString &name) const;
    QStringList m_lines;
};

} // namespace r13::db
