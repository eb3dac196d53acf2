/*
 * Reads a face's metrics from its tables on construction and, on request, cuts the face down to
 * the glyphs in use. The constructor gives up early when a required table is missing or too short,
 * and callers should test validity before asking for advances or a subset. Subsetting packs the
 * drawing tables into a temporary font file, hands it to HarfBuzz and translates the resulting
 * glyph order into a table from old numbers to new.
 */
#include "reporting/output/FontSubset.h"

#include "reporting/output/FontTables.h"

#include <algorithm>
#include <hb-subset.h>
#include <memory>

namespace r13::reporting {

namespace {

// A HarfBuzz destroy call drops one reference, so each pointer below must own exactly one.
template <typename T, void (*destroy)(T *)> struct HbDeleter {
    void operator()(T *object) const { destroy(object); }
};
using HbBlob = std::unique_ptr<hb_blob_t, HbDeleter<hb_blob_t, hb_blob_destroy>>;
using HbFace = std::unique_ptr<hb_face_t, HbDeleter<hb_face_t, hb_face_destroy>>;
using HbInput = std::unique_ptr<hb_subset_input_t, HbDeleter<hb_subset_input_t, hb_subset_input_destroy>>;
using HbPlan = std::unique_ptr<hb_subset_plan_t, HbDeleter<hb_subset_plan_t, hb_subset_plan_destroy>>;

QByteArray bytesOf(hb_blob_t *blob)
{
    // The data belongs to the blob, so it is copied before the caller releases the blob.
    unsigned int length = 0;
    const char *data = hb_blob_get_data(blob, &length);
    return QByteArray(data, int(length));
}

// Only the tables a PDF reader draws with go to the subsetter: no layout tables (whose closure would
// pull in glyphs never drawn), names or hinting programs.
std::vector<std::pair<const char *, QByteArray>> drawingTables(const QRawFont &font,
                                                               FontSubset::Outlines outlines)
{
    std::vector<std::pair<const char *, QByteArray>> tables;
    // Tags must be added in ascending order, capitals before small letters, because sfnt() writes
    // the directory in the order it receives.
    const auto add = [&](const char *tag) { tables.emplace_back(tag, font.fontTable(tag)); };
    if (outlines == FontSubset::Outlines::Cff)
        add("CFF ");
    if (outlines == FontSubset::Outlines::TrueType)
        add("glyf");
    add("head");
    add("hhea");
    add("hmtx");
    if (outlines == FontSubset::Outlines::TrueType)
        add("loca");
    add("maxp");
    return tables;
}

} // namespace

FontSubset::FontSubset(const QRawFont &font) : m_font(font)
{
    const QByteArray head = font.fontTable("head");
    const QByteArray hhea = font.fontTable("hhea");
    const QByteArray maxp = font.fontTable("maxp");
    m_hmtx = font.fontTable("hmtx");
    // These sizes cover the fixed fields read below, such as the loca format at byte 50 of head
    // and the metric count at 34 of hhea.
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || m_hmtx.isEmpty())
        return;
    // A glyf table goes with its loca, the smaller of the two to read.
    if (!font.fontTable("loca").isEmpty()) {
        m_outlines = Outlines::TrueType;
    } else {
        // A CID-keyed face would need its CIDs read from the subset; Qt's writer draws those.
        const QByteArray cff = font.fontTable("CFF ");
        if (cff.isEmpty() || fonttables::isCidKeyed(cff))
            return;
        m_outlines = Outlines::Cff;
    }
    using namespace fonttables;
    m_unitsPerEm = int(u16(head, 18));
    // Font units point upwards, so top() of this rectangle is yMin, the lowest edge.
    m_box = QRectF(QPointF(s16(head, 36), s16(head, 38)), QPointF(s16(head, 40), s16(head, 42)));
    m_ascent = s16(hhea, 4);
    m_descent = s16(hhea, 6);
    // A full hmtx entry takes 4 bytes, so a 400-byte table limits the count to 100 whatever hhea
    // claims.
    m_metricCount = int(std::min<qsizetype>(u16(hhea, 34), m_hmtx.size() / 4));
    const QByteArray os2 = font.fontTable("OS/2");
    const QByteArray post = font.fontTable("post");
    // The angle is a signed 16.16 fixed-point number: 0xFFF40000 gives -12.0.
    m_italicAngle = post.size() >= 8 ? qint32(u32(post, 4)) / 65536.0 : 0.0;
    const quint32 macStyle = u16(head, 44);
    // Without an OS/2 table its fields read as 0, and macStyle alone decides on bold.
    m_bold = (macStyle & 1) != 0 || u16(os2, 4) >= 600;
    m_italic = (macStyle & 2) != 0 || (u16(os2, 62) & 1) != 0 || m_italicAngle != 0;
    m_glyphCount = int(u16(maxp, 4));
    m_capHeight = m_ascent;
    // The capital height sits at byte 88 and exists from table version 2 on, hence both tests.
    if (u16(os2, 0) >= 2 && os2.size() >= 90) {
        m_capHeight = s16(os2, 88);
    } else if (m_outlines == Outlines::TrueType) {
        // Older tables lack it: the top of the capital H.
        const QVector<quint32> h = font.glyphIndexesForString(QStringLiteral("H"));
        // Glyph 0 means the face has no H; the ascent then stays.
        if (h.size() == 1 && h.first() != 0)
            m_capHeight = glyphTop(font.fontTable("loca"), font.fontTable("glyf"), s16(head, 50) == 1,
                                   h.first(), m_ascent);
    }
    // Set last, so each early return above leaves the face invalid.
    m_valid = m_unitsPerEm > 0 && m_glyphCount > 0 && m_metricCount > 0;
}

int FontSubset::advance(quint32 glyph) const
{
    // Glyphs past the last full entry share its advance: with 3 entries, glyph 7 reads entry 2, at
    // byte 8.
    const quint32 metric = std::min(glyph, quint32(m_metricCount - 1));
    return int(fonttables::u16(m_hmtx, qsizetype(metric) * 4));
}

QByteArray FontSubset::subset(const std::vector<bool> &used, std::vector<quint16> &numbers) const
{
    numbers.clear();
    const QByteArray file = fonttables::sfnt(drawingTables(m_font, m_outlines), m_outlines == Outlines::Cff);
    // The blob borrows the bytes of `file`, which is declared first and so outlives everything
    // built on it.
    const HbBlob blob(
        hb_blob_create(file.constData(), unsigned(file.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr));
    const HbFace face(hb_face_create(blob.get(), 0));
    const HbInput input(hb_subset_input_create_or_fail());
    if (!input)
        return QByteArray();
    hb_set_t *glyphs = hb_subset_input_glyph_set(input.get());
    for (size_t g = 0; g < used.size() && g < size_t(m_glyphCount); ++g) {
        if (used[g])
            hb_set_add(glyphs, hb_codepoint_t(g));
    }
    // .notdef keeps its outline: Qt draws it (a box) for characters the face lacks.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NO_HINTING | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    const HbPlan plan(hb_subset_plan_create_or_fail(face.get(), input.get()));
    if (!plan)
        return QByteArray();
    const HbFace subsetFace(hb_subset_plan_execute_or_fail(plan.get()));
    if (!subsetFace)
        return QByteArray();

    // The plan owns this map, so it is not destroyed here.
    const hb_map_t *newToOld = hb_subset_plan_new_to_old_glyph_mapping(plan.get());
    const unsigned int kept = hb_face_get_glyph_count(subsetFace.get());
    for (hb_codepoint_t newGlyph = 0; newGlyph < kept && newGlyph <= 0xffff; ++newGlyph) {
        const hb_codepoint_t oldGlyph = hb_map_get(newToOld, newGlyph);
        // A glyph without a mapping comes back as HB_MAP_VALUE_INVALID, which this test also
        // skips.
        if (oldGlyph >= quint32(m_glyphCount))
            continue;
        // If new glyphs 0, 1 and 2 come from 0, 36 and 72, the table ends with 73 entries,
        // numbers[36] = 1 and numbers[72] = 2.
        if (numbers.size() <= oldGlyph)
            numbers.resize(oldGlyph + 1, 0);
        numbers[oldGlyph] = quint16(newGlyph);
    }
    const HbBlob program(hb_face_reference_blob(subsetFace.get()));
    return bytesOf(program.get());
}

} // namespace r13::reporting
