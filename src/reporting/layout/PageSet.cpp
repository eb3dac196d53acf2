#include "reporting/layout/PageSet.h"

#include "reporting/layout/PageCodec.h"
#include "reporting/layout/TextMeasurer.h"
#include "reporting/model/ReportError.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace r13::reporting {

const Page PageSet::page(int index) const
{
    if (index < 0 || index >= pageCount())
        throw std::out_of_range("PageSet::page: no such page");
    Page page;
    page.items =
        size_t(index) < m_packed.size() ? PageCodec::unpack(m_packed[size_t(index)]) : m_openPage.items;
    if (!m_counted)
        return page;
    const int count = pageCount();
    for (PageItem &item : page.items) {
        if (item.pageText == PageItem::PageText::PageCount)
            item.text = QString::number(count);
        else if (item.pageText == PageItem::PageText::PageOfPages) {
            item.text = pageOfPagesText(index + 1, count);
            if (item.text.size() > pageOfPagesSample().size() && item.style < m_longPageTextStyle.size() &&
                m_longPageTextStyle[item.style] >= 0)
                item.style = quint16(m_longPageTextStyle[item.style]);
        }
    }
    return page;
}

QString PageSet::pageOfPagesText(int page, int count)
{
    return QStringLiteral("Página %1 de %2").arg(page).arg(count);
}

Page &PageSet::appendPage()
{
    closePage();
    m_isOpen = true;
    return m_openPage;
}

void PageSet::setPage(int index, std::vector<PageItem> items)
{
    if (index < 0 || index >= pageCount())
        throw std::out_of_range("PageSet::setPage: no such page");
    if (size_t(index) < m_packed.size())
        m_packed[size_t(index)] = PageCodec::pack(items);
    else
        m_openPage.items = std::move(items);
}

void PageSet::countPages()
{
    closePage();
    m_counted = true;
    m_longPageTextStyle.assign(m_styles.size(), -1);
    const QString longest = pageOfPagesText(pageCount(), pageCount());
    if (longest.size() <= pageOfPagesSample().size())
        return;
    TextMeasurer measurer;
    for (size_t i = 0; i < m_longPageTextStyle.size(); ++i) {
        ItemStyle smaller = m_styles[i];
        const double sample = measurer.advance(smaller, pageOfPagesSample());
        const double wide = measurer.advance(smaller, longest);
        if (sample <= 0 || wide <= sample)
            continue;
        smaller.pointSize = std::floor(smaller.pointSize * sample / wide * 100) / 100;
        m_longPageTextStyle[i] = addStyle(smaller);
    }
}

void PageSet::closePage()
{
    if (!m_isOpen)
        return;
    m_packed.push_back(PageCodec::pack(m_openPage.items));
    // The next page reuses the room: pages of a listing hold about as many items each.
    m_openPage.items.clear();
    m_isOpen = false;
}

int PageSet::addStyle(const ItemStyle &style)
{
    for (size_t i = 0; i < m_styles.size(); ++i) {
        if (m_styles[i] == style)
            return int(i);
    }
    if (m_styles.size() > std::numeric_limits<quint16>::max())
        throw ReportError(QStringLiteral("O relatório usa estilos demais."));
    m_styles.push_back(style);
    return int(m_styles.size() - 1);
}

int PageSet::addImage(const QImage &image)
{
    for (size_t i = 0; i < m_images.size(); ++i) {
        if (m_images[i].cacheKey() == image.cacheKey())
            return int(i);
    }
    m_images.push_back(image);
    return int(m_images.size() - 1);
}

int PageSet::addName(const QString &name)
{
    const auto found = m_nameIndex.constFind(name);
    if (found != m_nameIndex.constEnd())
        return found.value();
    m_names << name;
    m_nameIndex.insert(name, int(m_names.size() - 1));
    return int(m_names.size() - 1);
}

std::vector<PageItem> PageSet::itemsNamed(int pageIndex, const QString &elementName) const
{
    std::vector<PageItem> found;
    const int index = m_nameIndex.value(elementName, -1);
    if (index < 0 || pageIndex < 0 || pageIndex >= pageCount())
        return found;
    Page all = page(pageIndex);
    for (PageItem &item : all.items) {
        if (int(item.name) == index)
            found.push_back(std::move(item));
    }
    return found;
}

void PageSet::clear()
{
    m_packed.clear();
    m_openPage.items.clear();
    m_isOpen = false;
    m_counted = false;
    m_styles.clear();
    m_longPageTextStyle.clear();
    m_images.clear();
    m_names.clear();
    m_nameIndex.clear();
}

} // namespace r13::reporting
