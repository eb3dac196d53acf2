/*
 * Reads the tables of a TrueType face and writes a smaller font program holding only the glyphs a
 * document uses. The constructor copies the raw tables, checks their sizes and takes the metrics
 * from them; if a needed table is short or absent, the metrics keep their defaults and the face
 * stays invalid. Subsetting first adds the parts of composite glyphs, then numbers the kept
 * glyphs, copies outlines and metrics under the new numbers, and finally writes the table
 * directory and the tables.
 */
#include "reporting/output/TrueTypeSubset.h"

#include <QRawFont>
#include <algorithm>
#include <utility>

namespace r13::reporting {

namespace {

// Big-endian fields, zero outside the table: a damaged font draws nothing rather than crash.
quint32 u16(const QByteArray &table, qsizetype at)
{
    if (at < 0 || at + 2 > table.size())
        return 0;
    return quint32(quint8(table.at(at))) << 8 | quint8(table.at(at + 1));
}

int s16(const QByteArray &table, qsizetype at)
{
    return int(qint16(quint16(u16(table, at))));
}

quint32 u32(const QByteArray &table, qsizetype at)
{
    return u16(table, at) << 16 | u16(table, at + 2);
}

void put16(QByteArray &out, quint32 value)
{
    out.append(char(value >> 8)).append(char(value));
}

void put32(QByteArray &out, quint32 value)
{
    put16(out, value >> 16);
    put16(out, value & 0xffff);
}

void pad4(QByteArray &data)
{
    while (data.size() % 4)
        data.append('\0');
}

quint32 checksum(const QByteArray &padded)
{
    // The sum wraps at 32 bits, as the format's checksum does. Bytes after the last full word
    // would be left out, so the data must be padded first.
    quint32 sum = 0;
    for (qsizetype at = 0; at + 4 <= padded.size(); at += 4)
        sum += u32(padded, at);
    return sum;
}

// Composite glyph flags of the TrueType format.
constexpr quint32 ArgsAreWords = 0x0001, HasScale = 0x0008, MoreComponents = 0x0020, HasXYScale = 0x0040,
                  HasTwoByTwo = 0x0080;

} // namespace

TrueTypeSubset::TrueTypeSubset(const QRawFont &font)
{
    m_head = font.fontTable("head");
    m_hhea = font.fontTable("hhea");
    m_maxp = font.fontTable("maxp");
    m_hmtx = font.fontTable("hmtx");
    m_loca = font.fontTable("loca");
    m_glyf = font.fontTable("glyf");
    m_cvt = font.fontTable("cvt ");
    m_fpgm = font.fontTable("fpgm");
    m_prep = font.fontTable("prep");
    // These sizes cover the fixed offsets read below from the three tables, and the bytes subset()
    // overwrites in its copies: up to 51 in head, 35 in hhea and 5 in maxp.
    if (m_head.size() < 54 || m_hhea.size() < 36 || m_maxp.size() < 6 || m_hmtx.isEmpty() ||
        m_loca.isEmpty() || m_glyf.isEmpty())
        return;
    m_unitsPerEm = int(u16(m_head, 18));
    m_box = QRectF(QPointF(s16(m_head, 36), s16(m_head, 38)), QPointF(s16(m_head, 40), s16(m_head, 42)));
    m_longOffsets = s16(m_head, 50) == 1;
    m_ascent = s16(m_hhea, 4);
    m_descent = s16(m_hhea, 6);
    m_metricCount = int(u16(m_hhea, 34));
    const QByteArray os2 = font.fontTable("OS/2");
    const QByteArray post = font.fontTable("post");
    // A signed 16.16 fixed-point number: 0xFFF40000 becomes -786432 / 65536 = -12 degrees.
    m_italicAngle = post.size() >= 8 ? qint32(u32(post, 4)) / 65536.0 : 0.0;
    const quint32 macStyle = u16(m_head, 44);
    m_bold = (macStyle & 1) != 0 || u16(os2, 4) >= 600;
    m_italic = (macStyle & 2) != 0 || (u16(os2, 62) & 1) != 0 || m_italicAngle != 0;
    m_glyphCount = int(u16(m_maxp, 4));
    const qsizetype locaEntries = m_loca.size() / (m_longOffsets ? 4 : 2);
    // The offset table has one entry more than there are glyphs, because a glyph ends where the
    // next begins. A truncated table lowers the count: 20 bytes of short offsets are 10 entries,
    // enough for 9 glyphs.
    m_glyphCount = int(std::min<qsizetype>(m_glyphCount, locaEntries - 1));
    m_capHeight = m_ascent;
    if (u16(os2, 0) >= 2 && os2.size() >= 90) {
        m_capHeight = s16(os2, 88);
    } else {
        // Older tables lack it: the top of the capital H.
        const QVector<quint32> h = font.glyphIndexesForString(QStringLiteral("H"));
        // glyph() needs the count and the offset format, so both must be set before this. Bytes 8
        // and 9 of an outline hold its yMax.
        if (h.size() == 1 && h.first() != 0 && glyph(h.first()).size() >= 10)
            m_capHeight = s16(glyph(h.first()), 8);
    }
    m_valid = m_unitsPerEm > 0 && m_glyphCount > 0 && m_metricCount > 0;
}

int TrueTypeSubset::advance(quint32 glyph) const
{
    // Glyphs past the last full metric share its advance: with 3 metrics, glyph 7 reads entry 2,
    // at byte 8.
    const quint32 metric = std::min(glyph, quint32(m_metricCount - 1));
    return int(u16(m_hmtx, qsizetype(metric) * 4));
}

QByteArray TrueTypeSubset::glyph(quint32 index) const
{
    if (index >= quint32(m_glyphCount))
        return QByteArray();
    const qsizetype start = m_longOffsets ? u32(m_loca, index * 4) : u16(m_loca, index * 2) * 2;
    const qsizetype end = m_longOffsets ? u32(m_loca, (index + 1) * 4) : u16(m_loca, (index + 1) * 2) * 2;
    // Equal offsets are normal for a glyph without an outline, such as the space. Reversed
    // offsets, or an end past the table, also give an empty result.
    if (end <= start || end > m_glyf.size())
        return QByteArray();
    return m_glyf.mid(start, end - start);
}

QByteArray TrueTypeSubset::subset(std::vector<bool> used, std::vector<quint16> &numbers) const
{
    used.resize(size_t(m_glyphCount), false);
    if (!used.empty())
        used[0] = true; // .notdef
    // Parts of composite glyphs, which may be composites themselves: walk until nothing is added.
    std::vector<quint32> pending;
    for (size_t g = 0; g < used.size(); ++g) {
        if (used[g])
            pending.push_back(quint32(g));
    }
    while (!pending.empty()) {
        const QByteArray data = glyph(pending.back());
        pending.pop_back();
        if (data.size() < 10 || s16(data, 0) >= 0)
            continue;
        for (qsizetype at = 10; at + 4 <= data.size();) {
            const quint32 flags = u16(data, at);
            const quint32 part = u16(data, at + 2);
            // Marking a part before queueing it lets each glyph enter the queue at most once, so
            // composites that refer to each other in a circle still end the walk.
            if (part < used.size() && !used[part]) {
                used[part] = true;
                pending.push_back(part);
            }
            // A record is 4 bytes of flags and part number, two arguments of one or two bytes
            // each, and an optional scale. Flags 0x0029 give 4 + 4 + 2 = 10 bytes, with another
            // record following.
            at += 4 + ((flags & ArgsAreWords) ? 4 : 2);
            at += (flags & HasScale) ? 2 : (flags & HasXYScale) ? 4 : (flags & HasTwoByTwo) ? 8 : 0;
            if (!(flags & MoreComponents))
                break;
        }
    }

    numbers.assign(used.size(), 0);
    quint32 kept = 0;
    for (size_t g = 0; g < used.size(); ++g) {
        // The old order is kept, so glyph 0 stays 0. With 0, 5 and 9 used, numbers[5] is 1,
        // numbers[9] is 2 and the list is cut to 10 entries below.
        if (used[g])
            numbers[g] = quint16(kept++);
    }
    while (!numbers.empty() && numbers.back() == 0 && !used[numbers.size() - 1])
        numbers.pop_back();
    QByteArray glyf, loca, hmtx;
    for (size_t g = 0; g < used.size(); ++g) {
        if (!used[g])
            continue;
        put32(loca, quint32(glyf.size()));
        put16(hmtx, quint32(advance(quint32(g))));
        // Past the full metrics only 2-byte side bearings follow: with 3 metrics, glyph 5 has its
        // own at 12 + 2 * 2 = 16. The output gives each kept glyph a full pair, which is why
        // numberOfHMetrics becomes the kept count.
        put16(hmtx, u16(m_hmtx, g < size_t(m_metricCount) ? qsizetype(g) * 4 + 2
                                                          : qsizetype(m_metricCount) * 4 +
                                                                qsizetype(g - size_t(m_metricCount)) * 2));
        QByteArray data = glyph(quint32(g));
        if (data.size() >= 10 && s16(data, 0) < 0) {
            // A composite names its parts by number: give them their new ones.
            for (qsizetype at = 10; at + 4 <= data.size();) {
                const quint32 flags = u16(data, at);
                const quint32 part = u16(data, at + 2);
                const quint32 number = part < numbers.size() ? numbers[part] : 0;
                // Writing detaches this copy from m_glyf, so the source face stays as read for the
                // next subset.
                data[int(at + 2)] = char(number >> 8);
                data[int(at + 3)] = char(number);
                at += 4 + ((flags & ArgsAreWords) ? 4 : 2);
                at += (flags & HasScale) ? 2 : (flags & HasXYScale) ? 4 : (flags & HasTwoByTwo) ? 8 : 0;
                if (!(flags & MoreComponents))
                    break;
            }
        }
        glyf.append(data);
        pad4(glyf);
    }
    put32(loca, quint32(glyf.size()));
    QByteArray hhea = m_hhea, maxp = m_maxp;
    hhea[34] = char(kept >> 8);
    hhea[35] = char(kept); // numberOfHMetrics
    maxp[4] = char(kept >> 8);
    maxp[5] = char(kept); // numGlyphs
    QByteArray head = m_head;
    head[8] = head[9] = head[10] = head[11] = '\0'; // checkSumAdjustment, unused in a PDF
    head[50] = '\0';
    head[51] = '\1'; // long loca offsets

    // Tables in the order of their tags, as the table directory lists them.
    std::vector<std::pair<const char *, QByteArray>> tables;
    if (!m_cvt.isEmpty())
        tables.emplace_back("cvt ", m_cvt);
    if (!m_fpgm.isEmpty())
        tables.emplace_back("fpgm", m_fpgm);
    tables.emplace_back("glyf", glyf);
    tables.emplace_back("head", head);
    tables.emplace_back("hhea", hhea);
    tables.emplace_back("hmtx", hmtx);
    tables.emplace_back("loca", loca);
    tables.emplace_back("maxp", maxp);
    if (!m_prep.isEmpty())
        tables.emplace_back("prep", m_prep);

    const quint32 count = quint32(tables.size());
    quint32 power = 1, log = 0;
    // Finds the largest power of two not above the table count for the directory's search fields:
    // 9 tables give 8 and 3, written as 128, 3 and 144 - 128 = 16.
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    QByteArray out;
    put32(out, 0x00010000);
    put16(out, count);
    put16(out, power * 16);
    put16(out, log);
    put16(out, count * 16 - power * 16);
    quint32 offset = 12 + 16 * count;
    for (auto &[tag, data] : tables) {
        // Taken before pad4(), because the directory records the length without padding while the
        // offsets step over the padded data.
        const quint32 length = quint32(data.size());
        pad4(data);
        out.append(tag, 4);
        put32(out, checksum(data));
        put32(out, offset);
        put32(out, length);
        offset += quint32(data.size());
    }
    for (const auto &table : tables)
        out.append(table.second);
    return out;
}

} // namespace r13::reporting
