#pragma once

#include "reporting/layout/PageItem.h"
#include "reporting/model/ItemStyle.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QStringList>
#include <vector>

namespace r13::reporting {

struct Page {
    std::vector<PageItem> items;
};

// A laid-out report: pages of positioned items with the styles, pictures and element names they
// share. Every device replays it; tests read it without painting. Sizes in millimetres.
//
// Only the page being filled is kept as items; every page before it is packed (PageCodec) and
// unpacked on each read, so that memory follows the report's text and not its items. A read hands
// out a copy: hold the returned page, not a reference into it, across further reads.
class PageSet {
public:
    QSizeF pageSize() const { return m_pageSize; }
    void setPageSize(const QSizeF &millimetres) { m_pageSize = millimetres; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    int pageCount() const { return int(m_packed.size()) + (m_isOpen ? 1 : 0); }
    // Page `index` from 0, page-count texts filled in (see countPages()). Throws std::out_of_range.
    // Const, so that changing the copy instead of the page does not compile: setPage() changes it.
    const Page page(int index) const;
    // Starts a page after the last one and returns it to be filled; it stays open for changes until
    // the next appendPage() or countPages().
    Page &appendPage();
    void setPage(int index, std::vector<PageItem> items);

    // From now on the PageCount and PageOfPages texts of every page read this set's page count, as
    // those of a finished layout do. Pages read from an archive keep the texts they were saved with.
    // A PageOfPages text longer than the sample its box was laid out for (from page 10,000 on) is
    // set smaller, so that it takes no more room than the sample and covers nothing beside it.
    void countPages();

    // What a PageOfPages text reads, and the sample the layout measures its box with.
    static QString pageOfPagesText(int page, int count);
    static QString pageOfPagesSample() { return QStringLiteral("Página 0000 de 0000"); }

    int styleCount() const { return int(m_styles.size()); }
    const ItemStyle &style(int index) const { return m_styles.at(size_t(index)); }
    const ItemStyle &style(const PageItem &item) const { return style(item.style); }
    int addStyle(const ItemStyle &style); // returns the index of an equal style when there is one

    int imageCount() const { return int(m_images.size()); }
    const QImage &image(int index) const { return m_images.at(size_t(index)); }
    int addImage(const QImage &image); // the same picture (by cache key) is stored once

    int nameCount() const { return int(m_names.size()); }
    QString name(int index) const { return m_names.at(index); }
    QString name(const PageItem &item) const { return m_names.at(int(item.name)); }
    int addName(const QString &name);

    // Items of a page made by the named element, in painting order (for tests and callers that
    // read the layout).
    std::vector<PageItem> itemsNamed(int pageIndex, const QString &elementName) const;

    void clear();

private:
    void closePage();

    QSizeF m_pageSize{210.0, 297.0};
    QString m_title;
    std::vector<QByteArray> m_packed;
    Page m_openPage;
    bool m_isOpen = false;
    bool m_counted = false;
    std::vector<ItemStyle> m_styles;
    // By style: the smaller one a PageOfPages text longer than the sample is set in (-1: none).
    std::vector<int> m_longPageTextStyle;
    std::vector<QImage> m_images;
    QStringList m_names;
    QHash<QString, int> m_nameIndex;
};

} // namespace r13::reporting
