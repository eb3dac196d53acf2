#pragma once

#include "reporting/model/ItemStyle.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringView>
#include <unordered_map>
#include <vector>

namespace r13::reporting {

// A text laid out in its box once: the glyphs a painter's drawText(box, flags, text) would draw,
// with their positions in measuring dots (TextMeasurer::Resolution) from the box's top-left corner.
struct ShapedLine {
    QString text; // the characters the line shows, in reading order
    size_t runs;  // how many of the text's runs, in order, draw it
    // For a line of a script shaped or read right to left: the characters each run shows.
    std::vector<QString> runTexts;
    // Where the glyphs do not stand one for one for the characters in order: what each glyph of
    // the line's runs, in the runs' order, stands for in copied text, in reading order. Empty when
    // glyph k stands for character k.
    std::vector<QString> glyphTexts;
};

// Whether the characters of `text` may each draw as a glyph of its own, left to right (no script
// that shapes or reads right to left, no combining mark, no character outside the basic plane).
bool setOneForOne(QStringView text);
struct ShapedText {
    std::vector<QGlyphRun> runs;
    std::vector<ShapedLine> lines;
    bool clip = false; // the text reaches out of its box, which cuts it
};

// Breaks and shapes each distinct text of a style and box once, as drawText with the style's
// alignment and word wrap does, at the resolution the layout was measured at. Painters and the PDF
// writer draw the cached glyphs instead of shaping the same texts again on every page and paint.
class TextShaper {
public:
    TextShaper();

    // `box` in millimetres. The reference stays valid until the next call.
    const ShapedText &shape(const ItemStyle &style, const QString &text, const QSizeF &box);

private:
    struct Font {
        QString family;
        double pointSize;
        bool bold, italic;
        QFont font;
        QFontMetricsF metrics;
    };
    struct Key {
        int font;
        int flags;
        double width, height; // measuring dots
        QString text;
        bool operator==(const Key &other) const
        {
            return font == other.font && flags == other.flags && width == other.width &&
                   height == other.height && text == other.text;
        }
    };
    struct KeyHash {
        size_t operator()(const Key &key) const;
    };
    int fontIndex(const ItemStyle &style);
    ShapedText layOut(const Font &font, int flags, const QSizeF &box, const QString &text);

    QImage m_device;
    std::vector<Font> m_fonts;
    std::unordered_map<Key, ShapedText, KeyHash> m_cache;
};

} // namespace r13::reporting
