#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QImage>
#include <QSize>
#include <memory>

namespace r13::reporting {

class PageSet;

// One row per page: its number as text and, as decoration, a small picture of it. Pictures are
// rendered only when a view asks for them (the rows in sight) and a bounded number is kept, so a
// list of 2,000 pages costs what the visible ones cost.
class PageThumbnailModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit PageThumbnailModel(QObject *parent = nullptr);

    void setPages(std::shared_ptr<const PageSet> pages);
    // The box each picture fits in, pixels.
    QSize thumbnailSize() const { return m_size; }
    void setThumbnailSize(const QSize &size);
    // How many pictures were rendered so far.
    int renderCount() const { return m_renders; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const PageSet> m_pages;
    QSize m_size{90, 127};
    mutable QCache<int, QImage> m_cache{200};
    mutable int m_renders = 0;
};

} // namespace r13::reporting
