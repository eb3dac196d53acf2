#pragma once

#include "reporting/output/FontSubset.h"

#include <QRawFont>
#include <QString>
#include <QVector>
#include <memory>
#include <vector>

namespace r13::reporting {

class PdfFile;

// The faces a PDF document draws with: each becomes one composite font whose codes are the face's
// glyph numbers, embedded as a subset of the glyphs used (TrueType or CFF outlines, as the face has
// them), with the text each glyph stands for so that the document's text can be searched and copied.
class PdfFonts {
public:
    // The number of `font`'s face (its resource /F<number>); throws PdfUnsupported for a face that
    // cannot be embedded this way.
    int faceOf(const QRawFont &font);
    // Qt's stand-in for characters no installed font covers: a font without tables or a name,
    // which draws every glyph as a box.
    static bool isPlaceholder(const QRawFont &font);
    // Whether faceOf() takes `font`.
    static bool canEmbed(const QRawFont &font);
    // Notes glyphs of face `face` as drawn.
    void use(int face, const QVector<quint32> &glyphs);
    // Whether `glyphs` can stand one for one for the characters of `text` (as many) in the text
    // that copying and searching read: not where a glyph already stands for another character.
    bool canMap(int face, const QVector<quint32> &glyphs, QStringView text) const;
    void map(int face, const QVector<quint32> &glyphs, QStringView text);
    int faceCount() const { return int(m_faces.size()); }
    // Whether the face's own design is bold or italic; a style asking for more is drawn by the
    // writer (stroked, slanted), as Qt draws it, from the one embedded face.
    bool isBold(int face) const { return m_faces[size_t(face)].outlines->isBold(); }
    bool isItalic(int face) const { return m_faces[size_t(face)].outlines->isItalic(); }
    // A glyph's advance in thousandths of the font size, as the font's widths give it.
    double width(int face, quint32 glyph) const;

    // Writes every face's objects; returns their object numbers by face.
    std::vector<int> write(PdfFile &file) const;

private:
    struct Face {
        QString key;
        QRawFont font;
        std::unique_ptr<FontSubset> outlines;
        std::vector<bool> used;
        std::vector<QString> text; // by glyph: the characters it shows
    };

    std::vector<Face> m_faces;
    std::vector<std::pair<QRawFont, int>> m_known; // raw fonts (one per size) already seen
};

} // namespace r13::reporting
