/*
 * Reads big-endian fields from font tables, and builds and searches the table directory of a font
 * file. Field reads go through bounds-checked helpers that return 0 outside the data, so a caller
 * must be able to live with a zero. Positions computed from such fields are compared with the
 * table's size before data is taken from them.
 */
#include "reporting/output/FontTables.h"

namespace r13::reporting::fonttables {

namespace {

quint32 u8(const QByteArray &table, qsizetype at)
{
    return at >= 0 && at < table.size() ? quint8(table.at(at)) : 0;
}

void put16(QByteArray &out, quint32 value)
{
    // Each cast keeps the low byte, so only the lower 16 bits are written: 0x12345 gives 23 45.
    out.append(char(value >> 8)).append(char(value));
}

void put32(QByteArray &out, quint32 value)
{
    put16(out, value >> 16);
    put16(out, value & 0xffff);
}

// An offset of `size` bytes (CFF's OffSize), big-endian.
quint32 offset(const QByteArray &table, qsizetype at, quint32 size)
{
    // Bytes 01 02 03 with a size of 3 give 0x010203, or 66051.
    quint32 value = 0;
    for (quint32 i = 0; i < size; ++i)
        value = value << 8 | u8(table, at + qsizetype(i));
    return value;
}

// A CFF INDEX at `at`: where its first element's data starts and ends, and where the INDEX ends;
// false where it runs outside the table.
bool cffIndex(const QByteArray &cff, qsizetype at, qsizetype &first, qsizetype &firstEnd, qsizetype &end)
{
    const quint32 count = u16(cff, at);
    // An empty INDEX is just its 2-byte count, with no offset size or offsets after it.
    if (count == 0) {
        first = firstEnd = end = at + 2;
        return at + 2 <= cff.size();
    }
    const quint32 size = u8(cff, at + 2);
    if (size < 1 || size > 4)
        return false;
    // 64 bits: offsets near 4 GB must not wrap where qsizetype has 32.
    const qint64 offsets = qint64(at) + 3, data = offsets + qint64(count + 1) * size - 1;
    if (data > cff.size())
        return false;
    // Offsets count from the byte before the data, hence the - 1 above. With at = 4, one element
    // and size 1, the offsets lie at 7 and 8 and `data` is 8, so offset 1 means byte 9.
    const qint64 a = data + offset(cff, qsizetype(offsets), size);
    const qint64 b = data + offset(cff, qsizetype(offsets + size), size);
    const qint64 c = data + offset(cff, qsizetype(offsets + qint64(count) * size), size);
    // Offsets that run backwards or past the table make the INDEX unusable.
    if (!(a <= b && b <= c && c <= cff.size()))
        return false;
    first = qsizetype(a);
    firstEnd = qsizetype(b);
    end = qsizetype(c);
    return true;
}

} // namespace

quint32 u16(const QByteArray &table, qsizetype at)
{
    if (at < 0 || at + 2 > table.size())
        return 0;
    return quint32(quint8(table.at(at))) << 8 | quint8(table.at(at + 1));
}

int s16(const QByteArray &table, qsizetype at)
{
    // Narrowing to 16 bits first restores the sign: 0xFF38 becomes -200.
    return int(qint16(quint16(u16(table, at))));
}

quint32 u32(const QByteArray &table, qsizetype at)
{
    return u16(table, at) << 16 | u16(table, at + 2);
}

QByteArray sfnt(std::vector<std::pair<const char *, QByteArray>> tables, bool cffOutlines)
{
    const auto count = quint32(tables.size());
    // The header's search fields need the largest power of two not above the count: 6 tables give
    // power 4 and log 2, written as 64, 2 and 32.
    quint32 power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    QByteArray out;
    put32(out, cffOutlines ? 0x4f54544f : 0x00010000); // 'OTTO' or TrueType
    put16(out, count);
    put16(out, power * 16);
    put16(out, log);
    put16(out, count * 16 - power * 16);
    // Data follows the 12-byte header and 16 bytes per table, so 6 tables start at 108.
    quint32 at = 12 + 16 * count;
    for (auto &[tag, data] : tables) {
        // The directory records the length before padding, while the checksum and the next offset
        // use the padded data, which keeps tables on 4-byte boundaries.
        const auto length = quint32(data.size());
        while (data.size() % 4)
            data.append('\0');
        quint32 sum = 0;
        for (qsizetype i = 0; i + 4 <= data.size(); i += 4)
            sum += u32(data, i);
        out.append(tag, 4);
        put32(out, sum);
        put32(out, at);
        put32(out, length);
        at += quint32(data.size());
    }
    for (const auto &table : tables)
        out.append(table.second);
    return out;
}

QByteArray table(const QByteArray &sfnt, const char *tag)
{
    const quint32 count = u16(sfnt, 4);
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype entry = 12 + qsizetype(i) * 16;
        // A count larger than the file can hold ends the search here.
        if (entry + 16 > sfnt.size())
            break;
        if (sfnt.mid(entry, 4) == QByteArray(tag, 4)) {
            // 64 bits: offsets near 4 GB must not wrap where qsizetype has 32.
            const qint64 at = u32(sfnt, entry + 8), length = u32(sfnt, entry + 12);
            return at + length <= sfnt.size() ? sfnt.mid(qsizetype(at), qsizetype(length)) : QByteArray();
        }
    }
    return QByteArray();
}

bool isCidKeyed(const QByteArray &cff)
{
    qsizetype first = 0, firstEnd = 0, end = 0;
    // Header, then the Name INDEX, then the Top DICT INDEX.
    if (!cffIndex(cff, qsizetype(u8(cff, 2)), first, firstEnd, end) ||
        !cffIndex(cff, end, first, firstEnd, end))
        return false;
    // Skip the operands before the first operator.
    qsizetype at = first;
    while (at < firstEnd) {
        const quint32 b = u8(cff, at);
        // Bytes up to 21 are operators, and 12 starts a two-byte one; 12 30 is ROS. ROS has to
        // come first, so the first operator settles the answer.
        if (b <= 21)
            return b == 12 && u8(cff, at + 1) == 30;
        // The steps include the leading byte: 28 carries 2 more bytes, 29 carries 4, and 247 to
        // 254 carry 1.
        if (b == 28)
            at += 3;
        else if (b == 29)
            at += 5;
        else if (b == 30) {
            // A real number: nibbles up to the one that ends it (0xf).
            for (++at; at < firstEnd && (u8(cff, at) & 0x0f) != 0x0f && (u8(cff, at) & 0xf0) != 0xf0; ++at) {
            }
            ++at;
        } else if (b >= 247 && b <= 254)
            at += 2;
        else
            at += 1;
    }
    return false;
}

int glyphTop(const QByteArray &loca, const QByteArray &glyf, bool longOffsets, quint32 glyph, int fallback)
{
    // Short loca entries store half the offset: 256 means byte 512.
    const qint64 start = longOffsets ? u32(loca, qsizetype(glyph) * 4) : u16(loca, qsizetype(glyph) * 2) * 2;
    const qint64 end =
        longOffsets ? u32(loca, qsizetype(glyph + 1) * 4) : u16(loca, qsizetype(glyph + 1) * 2) * 2;
    // A glyph header takes 10 bytes; equal offsets mark a glyph without an outline, such as a
    // space.
    if (end - start < 10 || end > glyf.size())
        return fallback;
    // The contour count, xMin, yMin and xMax take 2 bytes each, which puts yMax at byte 8.
    return s16(glyf, qsizetype(start + 8));
}

} // namespace r13::reporting::fonttables
