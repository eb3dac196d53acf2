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
        const ItemStyle &s = m_metrics[i].first;
        if (s.pointSize == style.pointSize && s.bold == style.bold && s.italic == style.italic &&
            s.fontFamily == style.fontFamily)
            return int(i);
    }
    m_metrics.emplace_back(style, QFontMetricsF(style.font(), &m_device));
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
    const QRectF bounds = m_metrics[size_t(key.font)].second.boundingRect(QRectF(0, 0, 0, 0),
                                                                          Qt::AlignLeft | Qt::AlignTop, text);
    const QSizeF result(bounds.width() * MillimetresPerDot, bounds.height() * MillimetresPerDot);
    remember(std::move(key), result);
    return result;
}

double TextMeasurer::wrappedHeight(const ItemStyle &style, const QString &text, double width)
{
    Key key{fontIndex(style), width, text};
    if (const QSizeF *known = cached(key))
        return known->height();
    const QRectF bounds = m_metrics[size_t(key.font)].second.boundingRect(
        QRectF(0, 0, width / MillimetresPerDot, 1.0e7), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
        text);
    const double height = bounds.height() * MillimetresPerDot;
    remember(std::move(key), QSizeF(width, height));
    return height;
}

} // namespace r13::reporting
