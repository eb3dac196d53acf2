#include "reporting/layout/PageCodec.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace r13::reporting::PageCodec {

namespace {

// An item is written against the item of the same element before it on the page: in a listing
// the rows' items of one column differ in their top and text alone, so most items take their
// element, a head byte, their top and a short text. Deflating the page would pack it to a third
// more, but costs more per page than laying it out: zlib takes and gives back a quarter of a
// megabyte on every call.
constexpr quint8 WideText = 0x10;  // the text has a character beyond Latin-1: kept as UTF-16
constexpr quint8 SameStyle = 0x20; // style and image as the element's item before
constexpr quint8 SameBox = 0x40;   // left, width and height as the element's item before
constexpr quint8 SameText = 0x80;  // text as the element's item before

// Bytes are gathered in a plain string: appending to it costs a fraction of QByteArray's checks,
// and a page takes thousands of appends.
void putNumber(std::string &out, quint32 value)
{
    while (value >= 0x80) {
        out.push_back(char(value | 0x80));
        value >>= 7;
    }
    out.push_back(char(value));
}

void putFloat(std::string &out, float value)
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

bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameUnits(const QString &a, const QString &b)
{
    return a.size() == b.size() &&
           std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0;
}

class Input {
public:
    explicit Input(const QByteArray &bytes) : m_at(bytes.constData()), m_end(m_at + bytes.size()) {}

    bool atEnd() const { return m_at == m_end; }
    qsizetype left() const { return qsizetype(m_end - m_at); }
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
    std::string out;
    out.reserve(items.size() * 16 + 8);
    putNumber(out, quint32(items.size()));
    std::unordered_map<quint32, const PageItem *> last; // per element name
    for (const PageItem &item : items) {
        const PageItem *&before = last[item.name];
        const bool wide = !latin1(item.text);
        quint8 head = quint8(quint8(item.kind) | quint8(quint8(item.pageText) << 2) | (wide ? WideText : 0));
        if (before && before->style == item.style && before->image == item.image)
            head |= SameStyle;
        if (before && sameBits(before->x, item.x) && sameBits(before->width, item.width) &&
            sameBits(before->height, item.height))
            head |= SameBox;
        if (before && sameUnits(before->text, item.text))
            head |= SameText;
        putNumber(out, item.name);
        out.push_back(char(head));
        if (!(head & SameStyle)) {
            putNumber(out, item.style);
            putNumber(out, quint32(item.image + 1));
        }
        putFloat(out, item.y);
        if (!(head & SameBox)) {
            putFloat(out, item.x);
            putFloat(out, item.width);
            putFloat(out, item.height);
        }
        if (!(head & SameText)) {
            putNumber(out, quint32(item.text.size()));
            if (wide) {
                out.append(reinterpret_cast<const char *>(item.text.constData()),
                           size_t(item.text.size()) * sizeof(QChar));
            } else {
                for (const QChar c : item.text)
                    out.push_back(char(c.unicode()));
            }
        }
        before = &item;
    }
    return QByteArray(out.data(), qsizetype(out.size()));
}

std::vector<PageItem> unpack(const QByteArray &packed)
{
    Input in(packed);
    const quint32 count = in.number();
    if (count > quint32(in.left()))
        throw std::runtime_error("packed page: bad count");
    std::vector<PageItem> items(count);
    std::unordered_map<quint32, size_t> last; // per element name: index of its item before
    for (size_t i = 0; i < items.size(); ++i) {
        PageItem &item = items[i];
        item.name = in.number();
        const quint8 head = in.byte();
        const auto found = last.find(item.name);
        const PageItem *before = found == last.end() ? nullptr : &items[found->second];
        if ((head & (SameStyle | SameBox | SameText)) && !before)
            throw std::runtime_error("packed page: nothing to repeat");
        last[item.name] = i;
        item.kind = PageItem::Kind(head & 3);
        item.pageText = PageItem::PageText((head >> 2) & 3);
        if (head & SameStyle) {
            item.style = before->style;
            item.image = before->image;
        } else {
            item.style = quint16(in.number());
            item.image = qint32(in.number()) - 1;
        }
        item.y = in.real();
        if (head & SameBox) {
            item.x = before->x;
            item.width = before->width;
            item.height = before->height;
        } else {
            item.x = in.real();
            item.width = in.real();
            item.height = in.real();
        }
        if (head & SameText) {
            item.text = before->text;
            continue;
        }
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
