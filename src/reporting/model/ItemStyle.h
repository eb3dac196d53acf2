#pragma once

#include <QFont>
#include <QRgb>
#include <QString>

namespace r13::reporting {

// How one laid-out item looks: its font and alignment when it is text, its fill and outline when it
// is a shape. Items share styles by index in their PageSet, so a page of thousands of items stays
// small. Sizes are points, colours 0xAARRGGBB; a fill with alpha 0 means no fill.
struct ItemStyle {
    QString fontFamily = QStringLiteral("Arial");
    double pointSize = 8.0;
    bool bold = false;
    bool italic = false;
    int alignment = int(Qt::AlignLeft | Qt::AlignTop); // Qt::Alignment flags
    bool wordWrap = false;
    QRgb textColor = 0xff000000;
    QRgb fillColor = 0x00000000;
    QRgb penColor = 0xff000000;
    double penWidthPoints = 0.0; // 0 draws no outline (lines always draw, at least hairline)

    // The font at pointSize; hinting and kerning are off so text measures the same on every
    // device (the layout is measured once, then painted on screens, printers and PDF).
    QFont font() const;
    bool operator==(const ItemStyle &other) const;
    bool operator!=(const ItemStyle &other) const { return !(*this == other); }
};

} // namespace r13::reporting
