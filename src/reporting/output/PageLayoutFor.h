#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

namespace r13::reporting {

// The paper of a laid-out report with no margins of the device's own: the layout already holds
// the report's margins. A page wider than tall is the landscape form of its portrait size.
inline QPageLayout pageLayoutFor(const QSizeF &millimetres)
{
    const bool landscape = millimetres.width() > millimetres.height();
    const QSizeF portrait = landscape ? millimetres.transposed() : millimetres;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

} // namespace r13::reporting
