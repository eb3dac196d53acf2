#include "reporting/output/PageImage.h"

#include "reporting/layout/PageSet.h"
#include "reporting/output/PagePainter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace r13::reporting {

QImage renderPageImage(const PageSet &pages, int index, const QSize &maxSize)
{
    const QSizeF paper = pages.pageSize();
    if (index < 0 || index >= pages.pageCount() || maxSize.isEmpty() || paper.isEmpty())
        return QImage();
    const double scale = std::min(maxSize.width() / paper.width(), maxSize.height() / paper.height());
    const QSize size(std::max(1, int(std::lround(paper.width() * scale))),
                     std::max(1, int(std::lround(paper.height() * scale))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    PagePainter::paintPage(pages, index, painter, QPointF(0, 0), scale);
    return image;
}

} // namespace r13::reporting
