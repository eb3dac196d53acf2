#include "db/ConnectionParams.h"

namespace r13::db {

namespace {

QString lineName(const QString &line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.left(eq);
}

bool hasName(const QString &line, const QString &name)
{
    return line.contains(QLatin1Char('=')) && lineName(line).compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

int ConnectionParams::indexOf(const QString &name) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        if (hasName(m_lines.at(i), name))
            return i;
    }
    return -1;
}

QString ConnectionParams::value(const QString &name) const
{
    const int i = indexOf(name);
    if (i < 0)
        return {};
    const QString &line = m_lines.at(i);
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

bool ConnectionParams::contains(const QString &name) const
{
    return indexOf(name) >= 0;
}

void ConnectionParams::setValue(const QString &name, const QString &value)
{
    const QString line = name + QLatin1Char('=') + value;
    const int i = indexOf(name);
    if (i < 0)
        m_lines.append(line);
    else
        m_lines[i] = line;
}

void ConnectionParams::remove(const QString &name)
{
    for (int i = m_lines.size() - 1; i >= 0; --i) {
        if (hasName(m_lines.at(i), name))
            m_lines.removeAt(i);
    }
}

QStringList ConnectionParams::redactedLines() const
{
    QStringList out;
    for (const QString &line : m_lines)
        out.append(hasName(line, Password) ? lineName(line) + QStringLiteral("=****") : line);
    return out;
}

} // namespace r13::db
