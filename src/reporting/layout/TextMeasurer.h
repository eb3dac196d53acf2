#pragma once

#include "reporting/model/ItemStyle.h"

#include <QFontMetricsF>
#include <QImage>
#include <QSizeF>
#include <unordered_map>
#include <vector>

namespace r13::reporting {

// Measures text for auto-sized elements and growing memos at a fixed resolution, so the layout is
// the same whatever screen or printer shows it later (needs a QGuiApplication, no widgets).
// Results are millimetres and cached: a listing repeats the same few texts many times.
class TextMeasurer {
public:
    TextMeasurer();

    // The text's size on one line (lines broken only at '\n').
    QSizeF size(const ItemStyle &style, const QString &text);
    // The height of the text wrapped at `width` millimetres.
    double wrappedHeight(const ItemStyle &style, const QString &text, double width);
    // The advance of the text on one line, and the font's ascent (cheap: a listing measures every
    // value it prints).
    double advance(const ItemStyle &style, const QString &text);
    double ascent(const ItemStyle &style);

    static constexpr int Resolution = 1200; // dots per inch of the measuring device

private:
    struct Key {
        int font;     // index into m_metrics
        double width; // < 0: one line
        QString text;
        bool operator==(const Key &other) const
        {
            return font == other.font && width == other.width && text == other.text;
        }
    };
    struct KeyHash {
        size_t operator()(const Key &key) const;
    };
    struct Font {
        ItemStyle style;
        QFontMetricsF metrics;
        // Advances of the first characters in dots, measured when first met (< 0: not yet). Kerning
        // is off, so a text of them is as wide as their sum.
        std::vector<double> advances;
    };
    int fontIndex(const ItemStyle &style);
    const QSizeF *cached(const Key &key) const;
    void remember(Key key, const QSizeF &size);

    QImage m_device;
    std::vector<Font> m_metrics;
    std::unordered_map<Key, QSizeF, KeyHash> m_cache;
};

} // namespace r13::reporting
