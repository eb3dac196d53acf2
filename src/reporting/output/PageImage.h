#pragma once

#include <QImage>
#include <QSize>

namespace r13::reporting {

class PageSet;

// A picture of page `index` (from 0) as large as fits in `maxSize` keeping the paper's shape, on
// white: for thumbnails and quick looks. A null image for a page that does not exist.
QImage renderPageImage(const PageSet &pages, int index, const QSize &maxSize);

} // namespace r13::reporting
