#include "reporting/layout/PageSet.h"

#include "reporting/model/ReportError.h"

#include <limits>

namespace r13::reporting {

Page &PageSet::appendPage()
{
    m_pages.emplace_back();
    return m_pages.back();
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

std::vector<const PageItem *> PageSet::itemsNamed(int pageIndex, const QString &elementName) const
{
    std::vector<const PageItem *> found;
    const int index = m_nameIndex.value(elementName, -1);
    if (index < 0 || pageIndex < 0 || pageIndex >= pageCount())
        return found;
    for (const PageItem &item : page(pageIndex).items) {
        if (int(item.name) == index)
            found.push_back(&item);
    }
    return found;
}

void PageSet::clear()
{
    m_pages.clear();
    m_styles.clear();
    m_images.clear();
    m_names.clear();
    m_nameIndex.clear();
}

} // namespace r13::reporting
