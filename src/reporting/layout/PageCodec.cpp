#include "reporting/layout/PageCodec.h"

#include <cstring>
#include <stdexcept>

namespace r13::reporting::PageCodec {

namespace {

// Chosen by measurement on the plant's month: level 1 packs a page to about a fifth in some
// 40 microseconds, and higher levels gain little on these short, repetitive items.
constexpr int Level = 1;
constexpr quint8 WideText = 0x80; // the text has a character beyond Latin-1: kept as UTF-16

void putNumber(QByteArray &out, quint32 value)
{
    while (value >= 0x80) {
        out.append(char(value | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

void putFloat(QByteArray &out, float value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof bytes);
}

bool latin1(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

class Input {
public:
    explicit Input(const QByteArray &bytes) : m_at(bytes.constData()), m_end(m_at + bytes.size()) {}

    bool atEnd() const { return m_at == m_end; }
    const char *take(qsizetype size)
    {
        if (size < 0 || size > m_end - m_at)
            throw std::runtime_error("packed page: truncated");
        const char *start = m_at;
        m_at += size;
        return start;
    }
    quint8 byte() { return quint8(*take(1)); }
    quint32 number()
    {
        quint32 value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const quint8 b = byte();
            value |= quint32(b & 0x7F) << shift;
            if (!(b & 0x80))
                return value;
        }
        throw std::runtime_error("packed page: bad number");
    }
    float real()
    {
        float value = 0;
        std::memcpy(&value, take(sizeof value), sizeof value);
        return value;
    }

private:
    const char *m_at;
    const char *m_end;
};

} // namespace

QByteArray pack(const std::vector<PageItem> &items)
{
    QByteArray out;
    out.reserve(qsizetype(items.size()) * 40);
    putNumber(out, quint32(items.size()));
    for (const PageItem &item : items) {
        const bool wide = !latin1(item.text);
        out.append(char(quint8(item.kind) | quint8(quint8(item.pageText) << 2) | (wide ? WideText : 0)));
        putNumber(out, item.style);
        putNumber(out, quint32(item.image + 1));
        putNumber(out, item.name);
        putFloat(out, item.x);
        putFloat(out, item.y);
        putFloat(out, item.width);
        putFloat(out, item.height);
        putNumber(out, quint32(item.text.size()));
        if (wide) {
            out.append(reinterpret_cast<const char *>(item.text.constData()),
                       item.text.size() * qsizetype(sizeof(QChar)));
        } else {
            out.append(item.text.toLatin1());
        }
    }
    return qCompress(out, Level);
}

std::vector<PageItem> unpack(const QByteArray &packed)
{
    const QByteArray bytes = qUncompress(packed);
    if (bytes.isEmpty())
        throw std::runtime_error("packed page: not deflated");
    Input in(bytes);
    const quint32 count = in.number();
    if (count > quint32(bytes.size()))
        throw std::runtime_error("packed page: bad count");
    std::vector<PageItem> items(count);
    for (PageItem &item : items) {
        const quint8 head = in.byte();
        item.kind = PageItem::Kind(head & 3);
        item.pageText = PageItem::PageText((head >> 2) & 3);
        item.style = quint16(in.number());
        item.image = qint32(in.number()) - 1;
        item.name = in.number();
        item.x = in.real();
        item.y = in.real();
        item.width = in.real();
        item.height = in.real();
        const qsizetype length = qsizetype(in.number());
        if (length == 0)
            continue;
        if (head & WideText) {
            const char *units = in.take(length * qsizetype(sizeof(QChar)));
            item.text = QString(length, Qt::Uninitialized);
            std::memcpy(static_cast<void *>(item.text.data()), units, size_t(length) * sizeof(QChar));
        } else {
            item.text = QString::fromLatin1(in.take(length), length);
        }
    }
    if (!in.atEnd())
        throw std::runtime_error("packed page: trailing bytes");
    return items;
}

} // namespace r13::reporting::PageCodec
