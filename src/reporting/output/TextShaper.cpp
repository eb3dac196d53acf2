#include "reporting/output/TextShaper.h"

#include "reporting/layout/TextMeasurer.h"
#include "reporting/model/Units.h"

#include <QHash>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>

namespace r13::reporting {

namespace {

constexpr double DotsPerMillimetre = TextMeasurer::Resolution / MillimetresPerInch;
// Bounds the cache for reports whose texts never repeat.
constexpr size_t CacheLimit = 20000;

// What drawText does to a text before laying it out: line feeds break lines, other control
// characters of a listing become blanks.
QString prepared(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c == QLatin1Char('\n'))
            c = QChar::LineSeparator;
        else if (c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return result;
}

// The characters each run of a line shows: those under its glyphs, up to the next run's first.
std::vector<QString> runTexts(const QTextLine &line, const QString &text, const QList<QGlyphRun> &runs)
{
    std::vector<std::pair<int, size_t>> starts; // (first character, run)
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const QVector<QPointF> positions = runs[r].positions();
        const QVector<QPointF> advances = runs[r].rawFont().advancesForGlyphIndexes(runs[r].glyphIndexes());
        int first = line.textStart() + line.textLength();
        for (qsizetype k = 0; k < std::min(positions.size(), advances.size()); ++k)
            first = std::min(
                first, line.xToCursor(positions[k].x() + advances[k].x() / 2, QTextLine::CursorOnCharacter));
        starts.emplace_back(first, size_t(r));
    }
    std::sort(starts.begin(), starts.end());
    std::vector<QString> result(size_t(runs.size()));
    for (size_t i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts[i + 1].first : line.textStart() + line.textLength();
        QString characters = text.mid(starts[i].first, std::max(0, end - starts[i].first));
        // The blank between two runs is the gap between them.
        while (!characters.isEmpty() &&
               (characters.back().isSpace() || characters.back() == QChar::LineSeparator))
            characters.chop(1);
        result[starts[i].second] = std::move(characters);
    }
    return result;
}

} // namespace

bool setOneForOne(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Hebrew to Mongolian, the Indic additions, the presentation forms of Hebrew and Arabic.
        if ((u >= 0x0590 && u < 0x1D00) || (u >= 0xA800 && u < 0xAB00) || (u >= 0xFB1D && u < 0xFF00) ||
            c.isMark() || c.isSurrogate() || c.category() == QChar::Other_Format)
            return false;
    }
    return true;
}

TextShaper::TextShaper() : m_device(1, 1, QImage::Format_ARGB32_Premultiplied)
{
    const int dotsPerMetre = int(std::lround(TextMeasurer::Resolution / 0.0254));
    m_device.setDotsPerMeterX(dotsPerMetre);
    m_device.setDotsPerMeterY(dotsPerMetre);
}

size_t TextShaper::KeyHash::operator()(const Key &key) const
{
    return size_t(qHash(key.text)) ^ (size_t(key.font) << 24) ^ (size_t(key.flags) << 8) ^
           std::hash<double>()(key.width) ^ (std::hash<double>()(key.height) << 1);
}

int TextShaper::fontIndex(const ItemStyle &style)
{
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        const Font &f = m_fonts[i];
        if (f.pointSize == style.pointSize && f.bold == style.bold && f.italic == style.italic &&
            f.family == style.fontFamily)
            return int(i);
    }
    const QFont font(style.font(), &m_device);
    m_fonts.push_back(Font{style.fontFamily, style.pointSize, style.bold, style.italic, font,
                           QFontMetricsF(font, &m_device)});
    return int(m_fonts.size() - 1);
}

const ShapedText &TextShaper::shape(const ItemStyle &style, const QString &text, const QSizeF &box)
{
    const int flags = style.alignment | (style.wordWrap ? int(Qt::TextWordWrap) : 0);
    Key key{fontIndex(style), flags, box.width() * DotsPerMillimetre, box.height() * DotsPerMillimetre, text};
    const auto found = m_cache.find(key);
    if (found != m_cache.end())
        return found->second;
    if (m_cache.size() >= CacheLimit)
        m_cache.clear();
    ShapedText shaped = layOut(m_fonts[size_t(key.font)], flags, QSizeF(key.width, key.height), text);
    return m_cache.emplace(std::move(key), std::move(shaped)).first->second;
}

// The steps of QPainter::drawText(rect, flags, text) for left-to-right text: lines on whole dots,
// the leading between them, the last line the box can show, then each line aligned on its own.
ShapedText TextShaper::layOut(const Font &font, int flags, const QSizeF &box, const QString &text)
{
    ShapedText shaped;
    if (text.isEmpty())
        return shaped;
    const bool wrap = flags & Qt::TextWordWrap;
    QTextLayout layout(prepared(text), font.font, &m_device);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment((flags & Qt::AlignJustify) ? Qt::AlignJustify : Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const double lineWidth = wrap ? std::max(0.0, box.width()) : double(0x01000000);
    const double leading = font.metrics.leading();
    double height = -leading;
    double width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0.0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        if (height >= box.height())
            break;
    }
    layout.endLayout();

    double yOffset = 0;
    if (flags & Qt::AlignBottom)
        yOffset = box.height() - height;
    else if (flags & Qt::AlignVCenter)
        yOffset = (box.height() - height) / 2;
    double xOffset = 0;
    if (flags & Qt::AlignRight)
        xOffset = box.width() - width;
    else if (flags & Qt::AlignHCenter)
        xOffset = (box.width() - width) / 2;
    shaped.clip = !QRectF(QPointF(0, 0), box).contains(QRectF(xOffset, yOffset, width, height));

    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const double advance = line.horizontalAdvance();
        double x = 0;
        if (flags & Qt::AlignRight)
            x = box.width() - advance;
        else if (flags & Qt::AlignHCenter)
            x = (box.width() - advance) / 2;
        const QPointF offset(x, yOffset);
        QList<QGlyphRun> runs = line.glyphRuns();
        QString characters = layout.text().mid(line.textStart(), line.textLength());
        if (characters.endsWith(QChar::LineSeparator))
            characters.chop(1);
        std::vector<QString> texts;
        if (!setOneForOne(characters))
            texts = runTexts(line, layout.text(), runs);
        shaped.lines.push_back(ShapedLine{std::move(characters), size_t(runs.size()), std::move(texts)});
        for (QGlyphRun &run : runs) {
            QVector<QPointF> positions = run.positions();
            for (QPointF &p : positions)
                p += offset;
            run.setPositions(positions);
            shaped.runs.push_back(std::move(run));
        }
    }
    return shaped;
}

} // namespace r13::reporting
