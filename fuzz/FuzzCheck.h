#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace r13::fuzz {

// A broken invariant is a crash to libFuzzer: it saves the input as the reproducer.
inline void check(bool condition, const char *what, const QString &detail = QString())
{
    if (condition)
        return;
    // Control characters escaped, so that the whole detail shows on a terminal.
    QString shown;
    for (const QChar c : detail) {
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\n'))
            shown += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    std::fprintf(stderr, "invariant broken: %s\n%s\n", what, shown.toUtf8().constData());
    std::abort();
}

// Reads the input front to back; past the end every read gives zero.
class InputReader {
public:
    InputReader(const unsigned char *data, std::size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    std::size_t remaining() const { return m_size - m_pos; }

    unsigned char byte() { return atEnd() ? 0 : m_data[m_pos++]; }

    // Up to `count` bytes as they are.
    QByteArray bytes(std::size_t count)
    {
        const std::size_t n = count < remaining() ? count : remaining();
        QByteArray out(reinterpret_cast<const char *>(m_data + m_pos), int(n));
        m_pos += n;
        return out;
    }

    // Bytes up to the next zero byte (dropped) or the end.
    QByteArray field()
    {
        std::size_t end = m_pos;
        while (end < m_size && m_data[end] != 0)
            ++end;
        QByteArray out(reinterpret_cast<const char *>(m_data + m_pos), int(end - m_pos));
        m_pos = end < m_size ? end + 1 : end;
        return out;
    }

    QByteArray rest() { return bytes(remaining()); }

private:
    const unsigned char *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace r13::fuzz
