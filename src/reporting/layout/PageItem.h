#pragma once

#include <QRectF>
#include <QString>
#include <QtGlobal>

namespace r13::reporting {

// One positioned thing on a laid-out page. Geometry is millimetres from the paper's top-left
// corner, kept in floats (a 100,000-row report holds millions of items). A line runs along its
// rectangle, which then has zero width (vertical) or zero height (horizontal).
struct PageItem {
    enum class Kind : quint8 { Text, Rectangle, Line, Image };
    // Texts that depend on the page they land on, filled in when the page (or the whole report) is
    // known.
    enum class PageText : quint8 { None, PageNumber, PageCount, PageOfPages };

    Kind kind = Kind::Text;
    PageText pageText = PageText::None;
    quint16 style = 0; // index into PageSet::style()
    qint32 image = -1; // index into PageSet::image() for Image items
    quint32 name = 0;  // index into PageSet::name(): the element that made the item
    float x = 0, y = 0, width = 0, height = 0;
    QString text;

    QRectF rect() const { return QRectF(x, y, width, height); }
    void setRect(const QRectF &r)
    {
        x = float(r.x());
        y = float(r.y());
        width = float(r.width());
        height = float(r.height());
    }
};

} // namespace r13::reporting
