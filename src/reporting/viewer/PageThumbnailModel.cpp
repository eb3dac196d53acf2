/*
 * Serves page numbers and lazily rendered, cached pictures to a list view; the cache is keyed by
 * row alone, so new pages or a new size must empty it within the model reset.
 */
#include "reporting/viewer/PageThumbnailModel.h"

#include "reporting/layout/PageSet.h"
#include "reporting/output/PageImage.h"

namespace r13::reporting {

PageThumbnailModel::PageThumbnailModel(QObject *parent) : QAbstractListModel(parent) {}

void PageThumbnailModel::setPages(std::shared_ptr<const PageSet> pages)
{
    beginResetModel();
    m_pages = std::move(pages);
    m_cache.clear();
    endResetModel();
}

void PageThumbnailModel::setThumbnailSize(const QSize &size)
{
    beginResetModel();
    m_size = size;
    m_cache.clear();
    endResetModel();
}

int PageThumbnailModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent asks for the children of a row, and rows have none.
    return parent.isValid() || !m_pages ? 0 : m_pages->pageCount();
}

QVariant PageThumbnailModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_pages || index.row() >= m_pages->pageCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::number(index.row() + 1);
    if (role == Qt::SizeHintRole)
        return m_size + QSize(12, 24);
    if (role != Qt::DecorationRole)
        return QVariant();
    // The cache owns its images and may drop one at a later insert, so the caller gets a copy by
    // value.
    if (const QImage *known = m_cache.object(index.row()))
        return *known;
    QImage image = renderPageImage(*m_pages, index.row(), m_size);
    ++m_renders;
    m_cache.insert(index.row(), new QImage(image));
    return image;
}

} // namespace r13::reporting
