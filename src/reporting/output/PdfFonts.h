#pragma once

#include "reporting/output/FontSubset.h"

#include <QRawFont>
#include <QString>
#include <QVector>
#include <map>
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
    // The code that draws `glyph` of face `face` standing for `text` in what copying and searching
    // read. A glyph's first text makes its code the glyph's own number; a glyph drawn for other
    // texts too (a blank for a no-break space, a mark for part of a cluster) gets one more code per
    // text, beyond the face's glyphs, that draws the same glyph.
    // A face with CFF outlines has no codes beyond its glyphs (readers take a code's text by its
    // CID there, and the CIDs are the glyphs'): a glyph keeps its first text.
    quint32 code(int face, quint32 glyph, const QString &text);
    quint32 code(int face, quint32 glyph, QChar character);
    // Whether code() gives `glyph` a code that stands for `text`.
    bool takes(int face, quint32 glyph, const QString &text) const;
    bool hasMoreCodes(int face) const
    {
        return m_faces[size_t(face)].outlines->outlines() != FontSubset::Outlines::Cff;
    }
    int faceCount() const { return int(m_faces.size()); }
    // Whether the face's own design is bold or italic; a style asking for more is drawn by the
    // writer (stroked, slanted), as Qt draws it, from the one embedded face.
    bool isBold(int face) const { return m_faces[size_t(face)].outlines->isBold(); }
    bool isItalic(int face) const { return m_faces[size_t(face)].outlines->isItalic(); }
    // A code's advance in thousandths of the font size, as the font's widths give it.
    double width(int face, quint32 code) const;

    // Writes every face's objects; returns their object numbers by face.
    std::vector<int> write(PdfFile &file) const;

private:
    struct Face {
        QString key;
        QRawFont font;
        std::unique_ptr<FontSubset> outlines;
        std::vector<bool> used;
        std::vector<QString> text; // by glyph: the characters it shows
        // Codes beyond the glyphs: each draws `first` standing for `second`.
        std::vector<std::pair<quint32, QString>> more;
        std::map<std::pair<quint32, QString>, quint32> moreCodes;
        quint32 glyphOf(quint32 code) const
        {
            return code < text.size() ? code : more[code - text.size()].first;
        }
    };

    std::vector<Face> m_faces;
    std::vector<std::pair<QRawFont, int>> m_known; // raw fonts (one per size) already seen
};

} // namespace r13::reporting
