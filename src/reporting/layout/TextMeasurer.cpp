#include "reporting/layout/TextMeasurer.h"

#include "reporting/model/Units.h"

#include <QHash>
#include <cmath>
#include <functional>

namespace r13::reporting {

namespace {

constexpr double MillimetresPerDot = MillimetresPerInch / TextMeasurer::Resolution;
// Bounds the cache for reports whose texts never repeat.
constexpr int CacheLimit = 20000;
// Characters below this one draw one glyph each, whatever comes next (no marks, no shaping).
constexpr char16_t SimpleLimit = 0x0300;

} // namespace

TextMeasurer::TextMeasurer() : m_device(1, 1, QImage::Format_ARGB32_Premultiplied)
{
    const int dotsPerMetre = int(std::lround(Resolution / 0.0254));
    m_device.setDotsPerMeterX(dotsPerMetre);
    m_device.setDotsPerMeterY(dotsPerMetre);
}

size_t TextMeasurer::KeyHash::operator()(const Key &key) const
{
    return size_t(qHash(key.text)) ^ (size_t(key.font) << 24) ^ std::hash<double>()(key.width);
}

int TextMeasurer::fontIndex(const ItemStyle &style)
{
    for (size_t i = 0; i < m_metrics.size(); ++i) {
        const ItemStyle &s = m_metrics[i].style;
        if (s.pointSize == style.pointSize && s.bold == style.bold && s.italic == style.italic &&
            s.fontFamily == style.fontFamily)
            return int(i);
    }
    m_metrics.push_back(Font{style, QFontMetricsF(style.font(), &m_device), {}});
    return int(m_metrics.size() - 1);
}

const QSizeF *TextMeasurer::cached(const Key &key) const
{
    const auto found = m_cache.find(key);
    return found == m_cache.end() ? nullptr : &found->second;
}

void TextMeasurer::remember(Key key, const QSizeF &size)
{
    if (m_cache.size() >= size_t(CacheLimit))
        m_cache.clear();
    m_cache.emplace(std::move(key), size);
}

QSizeF TextMeasurer::size(const ItemStyle &style, const QString &text)
{
    Key key{fontIndex(style), -1.0, text};
    if (const QSizeF *known = cached(key))
        return *known;
    const QRectF bounds = m_metrics[size_t(key.font)].metrics.boundingRect(
        QRectF(0, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    const QSizeF result(bounds.width() * MillimetresPerDot, bounds.height() * MillimetresPerDot);
    remember(std::move(key), result);
    return result;
}

double TextMeasurer::wrappedHeight(const ItemStyle &style, const QString &text, double width)
{
    Key key{fontIndex(style), width, text};
    if (const QSizeF *known = cached(key))
        return known->height();
    const QRectF bounds = m_metrics[size_t(key.font)].metrics.boundingRect(
        QRectF(0, 0, width / MillimetresPerDot, 1.0e7), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
        text);
    const double height = bounds.height() * MillimetresPerDot;
    remember(std::move(key), QSizeF(width, height));
    return height;
}

double TextMeasurer::advance(const ItemStyle &style, const QString &text)
{
    Font &font = m_metrics[size_t(fontIndex(style))];
    double dots = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= SimpleLimit || u < 0x20) {
            Key key{fontIndex(style), -2.0, text};
            if (const QSizeF *known = cached(key))
                return known->width();
            const double width = font.metrics.horizontalAdvance(text) * MillimetresPerDot;
            remember(std::move(key), QSizeF(width, 0));
            return width;
        }
        if (font.advances.empty())
            font.advances.assign(SimpleLimit, -1.0);
        double &known = font.advances[u];
        if (known < 0)
            known = font.metrics.horizontalAdvance(c);
        dots += known;
    }
    return dots * MillimetresPerDot;
}

double TextMeasurer::ascent(const ItemStyle &style)
{
    return m_metrics[size_t(fontIndex(style))].metrics.ascent() * MillimetresPerDot;
}

} // namespace r13::reporting
