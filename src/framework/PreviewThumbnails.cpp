#include "framework/PreviewThumbnails.h"

#include "framework/RequestProgress.h"
#include "reporting/layout/PageSet.h"
#include "reporting/viewer/PageThumbnailModel.h"
#include "reporting/viewer/PageViewer.h"
#include "ui/EventGuard.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <utility>

namespace r13::framework {

namespace {

constexpr QSize PictureBox(84, 119); // A4 in a box of about this size, pixels
constexpr int Spacing = 6;

// A small page on the strip's dark ground with its number below it; the page shown gets a
// frame in the highlight colour.
class ThumbnailDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QImage picture = index.data(Qt::DecorationRole).value<QImage>();
        const QRect cell = option.rect;
        const QRect page(cell.left() + (cell.width() - picture.width()) / 2, cell.top() + 4, picture.width(),
                         picture.height());
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(page.adjusted(-4, -4, 4, 4), option.palette.color(QPalette::Highlight));
        painter->fillRect(page.translated(2, 2), option.palette.color(QPalette::Shadow));
        painter->drawImage(page.topLeft(), picture);
        painter->setPen(option.palette.color(QPalette::BrightText));
        const QRect caption(cell.left(), page.bottom() + 5, cell.width(), cell.bottom() - page.bottom() - 5);
        painter->drawText(caption, Qt::AlignHCenter | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        Q_UNUSED(option)
        // Asking for the picture here would draw every page; the model knows the size.
        return index.data(Qt::SizeHintRole).toSize();
    }
};

} // namespace

PreviewThumbnails::PreviewThumbnails(reporting::PageViewer *viewer, QWidget *parent)
    : QListView(parent), m_viewer(viewer), m_model(new reporting::PageThumbnailModel(this))
{
    setObjectName(QStringLiteral("Thumbnails"));
    m_model->setThumbnailSize(PictureBox);
    setModel(m_model);
    setItemDelegate(new ThumbnailDelegate(this));
    // Every row the same size: the view then asks the model for the rows in sight only.
    setUniformItemSizes(true);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setSpacing(Spacing);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setBackgroundRole(QPalette::Dark);
    viewport()->setBackgroundRole(QPalette::Dark);
    // The model's cells are the picture with a margin of 6 pixels on each side.
    setFixedWidth(PictureBox.width() + 12 + 2 * Spacing + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                  2);

    connect(viewer, &reporting::PageViewer::pageChanged, this,
            ui::guarded([this] { followViewer(m_viewer->absolutePageNo()); }));
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) {
        ui::runGuarded([&] { m_viewer->gotoPage(index.row() + 1); });
    });
}

PreviewThumbnails::~PreviewThumbnails() = default;

void PreviewThumbnails::followViewer(int absolutePageNo)
{
    if (m_viewer->pages() != m_pages) {
        std::shared_ptr<const reporting::PageSet> old = std::exchange(m_pages, m_viewer->pages());
        m_model->setPages(m_pages);
        releaseAside(std::move(old));
    }
    if (absolutePageNo < 1 || absolutePageNo > m_model->rowCount()) {
        clearSelection();
        return;
    }
    const QModelIndex current = m_model->index(absolutePageNo - 1);
    setCurrentIndex(current);
    scrollTo(current);
}

} // namespace r13::framework
