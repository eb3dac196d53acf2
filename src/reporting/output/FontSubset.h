#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QRectF>
#include <vector>

namespace r13::reporting {

// An OpenType face, with TrueType (`glyf`) or CFF outlines, read from its tables: the metrics a PDF
// font needs, and a copy of the face that keeps only the glyphs a document uses (HarfBuzz's
// subsetter: parts of composite glyphs added, hinting dropped, glyphs numbered anew).
class FontSubset {
public:
    enum class Outlines { TrueType, Cff };

    explicit FontSubset(const QRawFont &font);

    // False for faces this class cannot embed: no outlines it knows (Type 1, variable CFF2),
    // CID-keyed CFF, or metrics tables missing or damaged.
    bool isValid() const { return m_valid; }
    Outlines outlines() const { return m_outlines; }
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

    // The face with the `used` glyphs only (indexed by glyph; .notdef is always kept), as a font
    // file with the tables a PDF reader draws with. `numbers` receives each glyph's
    // new number by its old one (0 for glyphs left out), up to the last one kept. Empty when the
    // subsetter refuses the face.
    QByteArray subset(const std::vector<bool> &used, std::vector<quint16> &numbers) const;

private:
    QRawFont m_font; // tables are read again when the subset is made, not held meanwhile
    bool m_valid = false;
    Outlines m_outlines = Outlines::TrueType;
    int m_glyphCount = 0;
    int m_unitsPerEm = 1000;
    int m_ascent = 0, m_descent = 0, m_capHeight = 0, m_metricCount = 0;
    double m_italicAngle = 0;
    bool m_bold = false, m_italic = false;
    QRectF m_box;
    QByteArray m_hmtx;
};

} // namespace r13::reporting
