/*
 * Builds the font for a style and compares styles by value.
 */
#include "reporting/model/ItemStyle.h"

namespace r13::reporting {

QFont ItemStyle::font() const
{
    QFont f(fontFamily);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

bool ItemStyle::operator==(const ItemStyle &other) const
{
    // Sizes and weights are compared exactly. A field added to the struct must be added here too,
    // or styles differing only in it would count as equal.
    return fontFamily == other.fontFamily && pointSize == other.pointSize && bold == other.bold &&
           italic == other.italic && alignment == other.alignment && wordWrap == other.wordWrap &&
           textColor == other.textColor && fillColor == other.fillColor && penColor == other.penColor &&
           penWidthPoints == other.penWidthPoints;
}

} // namespace r13::reporting
