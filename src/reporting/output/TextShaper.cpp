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

// The characters each glyph of a line stands for, in the order the runs draw them (a right-to-left
// run's glyphs in reading order, as Qt gives them). The glyphs of one cluster (characters shaped
// together) take its characters in reading order, one each and the last what remains; a glyph
// beyond them stands for a zero-width space, which shows nothing.
std::vector<QString> glyphTexts(const QTextLine &line, const QString &text, const QList<QGlyphRun> &runs)
{
    struct Glyph {
        quint32 index;
        QPointF position;
    };
    std::vector<Glyph> glyphs;
    for (const QGlyphRun &run : runs) {
        const QVector<quint32> indexes = run.glyphIndexes();
        const QVector<QPointF> positions = run.positions();
        for (qsizetype k = 0; k < std::min(indexes.size(), positions.size()); ++k)
            glyphs.push_back(Glyph{indexes[k], positions[k]});
    }
    const size_t count = glyphs.size();
    const int start = line.textStart(), lineEnd = start + line.textLength();
    // Glyphs and characters joined when a character draws a glyph: each group is a cluster.
    std::vector<size_t> parent(count + size_t(lineEnd - start));
    for (size_t i = 0; i < parent.size(); ++i)
        parent[i] = i;
    const auto root = [&parent](size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    // Qt places a character's glyphs asked for alone a little apart from where the whole line has
    // them (past a soft hyphen, by its width): each is the nearest glyph of its number, allowing
    // for the last shift seen.
    double shift = 0;
    for (int i = start; i < lineEnd;) {
        const int length =
            text.at(i).isHighSurrogate() && i + 1 < lineEnd && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        for (const QGlyphRun &piece : line.glyphRuns(i, length)) {
            const QVector<quint32> indexes = piece.glyphIndexes();
            const QVector<QPointF> positions = piece.positions();
            for (qsizetype k = 0; k < std::min(indexes.size(), positions.size()); ++k) {
                size_t best = count;
                double distance = 0;
                for (size_t g = 0; g < count; ++g) {
                    if (glyphs[g].index != indexes[k] || glyphs[g].position.y() != positions[k].y())
                        continue;
                    const double d = std::abs(positions[k].x() - shift - glyphs[g].position.x());
                    if (best == count || d < distance) {
                        best = g;
                        distance = d;
                    }
                }
                if (best == count)
                    continue;
                shift = positions[k].x() - glyphs[best].position.x();
                parent[root(best)] = root(count + size_t(i - start));
                if (length == 2)
                    parent[root(count + size_t(i + 1 - start))] = root(count + size_t(i - start));
            }
        }
        i += length;
    }
    std::vector<QString> result(count);
    std::vector<bool> done(count, false);
    for (size_t g = 0; g < count; ++g) {
        if (done[g])
            continue;
        const size_t cluster = root(g);
        std::vector<size_t> members;
        for (size_t h = g; h < count; ++h) {
            if (root(h) == cluster) {
                members.push_back(h);
                done[h] = true;
            }
        }
        QString characters;
        for (int i = start; i < lineEnd; ++i) {
            if (root(count + size_t(i - start)) == cluster)
                characters += text.at(i);
        }
        qsizetype at = 0;
        for (size_t k = 0; k < members.size(); ++k) {
            qsizetype length = at < characters.size() && characters.at(at).isHighSurrogate() ? 2 : 1;
            if (k + 1 == members.size())
                length = characters.size() - at;
            QString piece = characters.mid(at, std::max<qsizetype>(0, length));
            at += piece.size();
            result[members[k]] = piece.isEmpty() ? QString(QChar(0x200B)) : piece;
        }
    }
    return result;
}

// Whether the glyphs of `runs` stand for the characters of `text` one for one, in order (a wrapped
// line's last blank draws no glyph).
bool oneForOne(const QString &text, const QList<QGlyphRun> &runs)
{
    if (!setOneForOne(text))
        return false;
    qsizetype glyphs = 0;
    for (const QGlyphRun &run : runs)
        glyphs += run.glyphIndexes().size();
    return glyphs <= text.size() && QStringView(text).mid(glyphs).trimmed().isEmpty();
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
        std::vector<QString> glyphs;
        if (!oneForOne(characters, runs))
            glyphs = glyphTexts(line, layout.text(), runs);
        shaped.lines.push_back(
            ShapedLine{std::move(characters), size_t(runs.size()), std::move(texts), std::move(glyphs)});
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
