#include "reporting/layout/BandRenderer.h"

#include "formats/DateTexts.h"
#include "reporting/layout/TotalsBook.h"
#include "reporting/model/Band.h"
#include "reporting/model/ReportError.h"
#include "reporting/model/RowSource.h"

#include <algorithm>

namespace r13::reporting {

namespace {

// Room for the difference between the measuring device and the one that paints.
constexpr double AutoSizeSlack = 1.01;

bool isText(ElementKind kind)
{
    return kind == ElementKind::Label || kind == ElementKind::DataText || kind == ElementKind::Memo ||
           kind == ElementKind::SystemVariable || kind == ElementKind::Calc;
}

QRectF lineRect(const Element &element)
{
    const QRectF g = element.geometry();
    switch (element.linePosition()) {
    case LinePosition::Top:
        return QRectF(g.left(), g.top(), g.width(), 0.0);
    case LinePosition::Bottom:
        return QRectF(g.left(), g.bottom(), g.width(), 0.0);
    case LinePosition::Left:
        return QRectF(g.left(), g.top(), 0.0, g.height());
    case LinePosition::Right:
        return QRectF(g.right(), g.top(), 0.0, g.height());
    }
    return g;
}

QRectF fittedImageRect(const QRectF &box, const QSize &imageSize)
{
    if (imageSize.isEmpty() || box.isEmpty())
        return box;
    const double scale = std::min(box.width() / imageSize.width(), box.height() / imageSize.height());
    const QSizeF size(imageSize.width() * scale, imageSize.height() * scale);
    return QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                  size.height());
}

} // namespace

BandRenderer::BandRenderer(PageSet &pages, const TotalsBook &totals, const QDateTime &printMoment)
    : m_pages(pages), m_totals(totals), m_printMoment(printMoment)
{
}

BandRenderer::Cached &BandRenderer::cached(const Element &element, const RowSource *source)
{
    auto found = m_cache.find(&element);
    if (found == m_cache.end()) {
        found = m_cache.emplace(&element, Cached()).first;
        found->second.name = quint32(m_pages.addName(element.name()));
    }
    Cached &c = found->second;
    if (c.styleIndex < 0 || c.style != element.style()) {
        c.style = element.style();
        c.styleIndex = m_pages.addStyle(c.style);
    }
    if (c.picture != element.displayFormat()) {
        c.picture = element.displayFormat();
        c.format = DisplayFormat(c.picture);
    }
    const bool readsField = element.kind() == ElementKind::DataText || element.kind() == ElementKind::Memo;
    if (readsField && (c.source != source || c.field < 0)) {
        c.source = source;
        c.field = source ? source->fieldIndex(element.field()) : -1;
        if (source && c.field < 0)
            throw ReportError(
                QStringLiteral("O elemento \"%1\" mostra o campo \"%2\", que não existe nos dados.")
                    .arg(element.name(), element.field()));
    }
    return c;
}

QString BandRenderer::textOf(const Element &element, Cached &cache, const RowSource *source, int row) const
{
    switch (element.kind()) {
    case ElementKind::Label:
        return element.text();
    case ElementKind::DataText:
    case ElementKind::Memo: {
        if (!source || row < 0)
            return QString();
        const QVariant value = source->value(row, cache.field);
        if (element.blankWhenZero() && DisplayFormat::isNumeric(value) && value.toDouble() == 0.0)
            return QString();
        return cache.format.format(value);
    }
    case ElementKind::Calc:
        return Total::text(m_totals.value(&element), cache.format, element.blankWhenZero());
    case ElementKind::SystemVariable:
        switch (element.systemVariable()) {
        case SystemVariable::PrintDateTime:
            return m_printMoment.toString(formats::dateTimeMinutesPattern());
        case SystemVariable::PrintDate:
            return formats::formatDate(m_printMoment.date());
        case SystemVariable::PageNumber:
        case SystemVariable::PageCount:
        case SystemVariable::PageOfPages:
            // Measured with a wide sample; the real number comes when the page is known.
            return PageSet::pageOfPagesSample();
        }
        return QString();
    default:
        return QString();
    }
}

QRectF BandRenderer::textRect(const Element &element, const Cached &cache, const QString &text,
                              double &bandHeight, bool bandGrows)
{
    QRectF rect = element.geometry();
    if (element.autoSize() && !text.isEmpty()) {
        const QSizeF size = m_measurer.size(cache.style, text);
        const double width = size.width() * AutoSizeSlack;
        const Qt::Alignment align(cache.style.alignment);
        if (align & Qt::AlignRight)
            rect.setLeft(rect.right() - width);
        else if (align & Qt::AlignHCenter)
            rect = QRectF(rect.center().x() - width / 2, rect.top(), width, rect.height());
        else
            rect.setWidth(width);
        rect.setHeight(std::max(rect.height(), size.height()));
    }
    if (element.canGrow() && !text.isEmpty()) {
        const double needed = m_measurer.wrappedHeight(cache.style, text, rect.width());
        rect.setHeight(std::max(rect.height(), needed));
    }
    if (bandGrows)
        bandHeight = std::max(bandHeight, rect.bottom());
    return rect;
}

double BandRenderer::prepare(const Band &band, const RowSource *source, int row, std::vector<PageItem> &items,
                             std::vector<const Element *> *subReports)
{
    items.clear();
    m_stretching.clear();
    m_oneLine.clear();
    if (!band.isVisible())
        return 0.0;
    double height = band.height();
    for (const auto &owned : band.elements()) {
        const Element &element = *owned;
        if (!element.isVisible())
            continue;
        if (element.kind() == ElementKind::SubReport) {
            if (!subReports)
                throw ReportError(QStringLiteral("O sub-relatório \"%1\" só pode ficar na banda de resumo.")
                                      .arg(element.name()));
            subReports->push_back(&element);
            continue;
        }
        Cached &cache = cached(element, source);
        PageItem item;
        item.style = quint16(cache.styleIndex);
        item.name = cache.name;
        if (isText(element.kind())) {
            QString text = textOf(element, cache, source, row);
            if (text.isEmpty())
                continue;
            item.setRect(textRect(element, cache, text, height, band.canGrow()));
            if (element.kind() == ElementKind::SystemVariable) {
                switch (element.systemVariable()) {
                case SystemVariable::PageNumber:
                    item.pageText = PageItem::PageText::PageNumber;
                    text.clear();
                    break;
                case SystemVariable::PageCount:
                    item.pageText = PageItem::PageText::PageCount;
                    text.clear();
                    break;
                case SystemVariable::PageOfPages:
                    item.pageText = PageItem::PageText::PageOfPages;
                    text.clear();
                    break;
                default:
                    break;
                }
            }
            item.kind = PageItem::Kind::Text;
            item.text = std::move(text);
            if (item.pageText == PageItem::PageText::None && !element.autoSize() && !element.canGrow() &&
                !cache.style.wordWrap)
                m_oneLine.push_back(items.size());
        } else if (element.kind() == ElementKind::Rectangle) {
            item.kind = PageItem::Kind::Rectangle;
            item.setRect(element.geometry());
        } else if (element.kind() == ElementKind::Line) {
            item.kind = PageItem::Kind::Line;
            item.setRect(lineRect(element));
        } else if (element.kind() == ElementKind::Image) {
            const QImage image = element.image();
            if (image.isNull())
                continue;
            item.kind = PageItem::Kind::Image;
            item.image = m_pages.addImage(image);
            item.setRect(fittedImageRect(element.geometry(), image.size()));
        } else {
            continue;
        }
        if (element.stretchesWithBand())
            m_stretching.push_back(items.size());
        items.push_back(std::move(item));
    }
    for (const size_t index : m_stretching) {
        PageItem &item = items[index];
        const bool horizontalLine = item.kind == PageItem::Kind::Line && item.height == 0.0f;
        if (!horizontalLine)
            item.height = float(std::max(0.0, height - double(item.y)));
    }
    m_fit.fit(items, m_oneLine);
    return height;
}

double BandRenderer::measure(const Band &band, const RowSource *source, int row)
{
    if (!band.isVisible())
        return 0.0;
    double height = band.height();
    if (!band.canGrow())
        return height;
    for (const auto &owned : band.elements()) {
        const Element &element = *owned;
        if (!element.isVisible() || !isText(element.kind()) || !(element.canGrow() || element.autoSize()))
            continue;
        Cached &cache = cached(element, source);
        const QString text = textOf(element, cache, source, row);
        if (!text.isEmpty())
            textRect(element, cache, text, height, true);
    }
    return height;
}

} // namespace r13::reporting
