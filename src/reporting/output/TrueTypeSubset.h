#pragma once

#include <QByteArray>
#include <QRectF>
#include <vector>

class QRawFont;

namespace r13::reporting {

// A TrueType face read from its tables (glyph outlines in `glyf`): the metrics a PDF font needs and
// a copy of the face that keeps only the glyphs a document uses, under their own glyph numbers.
class TrueTypeSubset {
public:
    explicit TrueTypeSubset(const QRawFont &font);

    // False for faces without TrueType outlines (CFF), which this class cannot cut.
    bool isValid() const { return m_valid; }
    int glyphCount() const { return m_glyphCount; }
    int unitsPerEm() const { return m_unitsPerEm; }
    // Font units.
    QRectF boundingBox() const { return m_box; }
    int ascent() const { return m_ascent; }
    int descent() const { return m_descent; }
    // Height of capitals (the ascent where the face does not give it).
    int capHeight() const { return m_capHeight; }
    // Degrees counter-clockwise from the vertical, negative for faces leaning right.
    double italicAngle() const { return m_italicAngle; }
    // What the face itself is drawn as (a bold or an italic design), from its tables.
    bool isBold() const { return m_bold; }
    bool isItalic() const { return m_italic; }
    int advance(quint32 glyph) const;

    // The face with the outlines of `used` glyphs only (indexed by glyph; .notdef and the parts of
    // composite glyphs are added), numbered anew in their order; `numbers` receives each glyph's
    // new number by its old one (0 for glyphs left out), up to the last one kept.
    QByteArray subset(std::vector<bool> used, std::vector<quint16> &numbers) const;

private:
    QByteArray glyph(quint32 index) const;

    bool m_valid = false;
    int m_glyphCount = 0;
    int m_unitsPerEm = 1000;
    int m_ascent = 0, m_descent = 0, m_capHeight = 0, m_metricCount = 0;
    double m_italicAngle = 0;
    bool m_bold = false, m_italic = false;
    bool m_longOffsets = false;
    QRectF m_box;
    QByteArray m_head, m_hhea, m_maxp, m_hmtx, m_loca, m_glyf, m_cvt, m_fpgm, m_prep;
};

} // namespace r13::reporting
