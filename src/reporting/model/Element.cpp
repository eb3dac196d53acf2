/*
 * Builds and edits one element through chained setters that write straight into its fields, many
 * of them inside its ItemStyle. The constructor fixes the kind and name and prepares what two
 * kinds need from the start: a nested report and a visible pen. The setters do not check the kind,
 * so a property can be stored on an element that has no use for it. The geometry setters all edit
 * one rectangle, so their order matters when both a width and a right edge are given.
 */
#include "reporting/model/Element.h"

#include "reporting/model/SubReport.h"

namespace r13::reporting {

Element::Element(ElementKind kind, const QString &name) : m_kind(kind), m_name(name)
{
    // The nested report takes the element's name; for other kinds subReport() returns null.
    if (kind == ElementKind::SubReport)
        m_subReport = std::make_unique<SubReport>(name);
    // The style's default weight is 0, so a line starts at half a point instead.
    if (kind == ElementKind::Line)
        m_style.penWidthPoints = 0.5;
}

// Defined here because unique_ptr needs the complete SubReport type to delete it, and the header
// only declares that type.
Element::~Element() = default;

Element &Element::setGeometry(double left, double top, double width, double height)
{
    m_geometry = QRectF(left, top, width, height);
    return *this;
}

Element &Element::setLeft(double millimetres)
{
    // Moves the box and keeps its width; QRectF::setLeft would hold the right edge and resize it.
    m_geometry.moveLeft(millimetres);
    return *this;
}

Element &Element::setTop(double millimetres)
{
    m_geometry.moveTop(millimetres);
    return *this;
}

Element &Element::setWidth(double millimetres)
{
    m_geometry.setWidth(millimetres);
    return *this;
}

Element &Element::setHeight(double millimetres)
{
    m_geometry.setHeight(millimetres);
    return *this;
}

Element &Element::setRightEdge(double millimetres)
{
    // Uses the width as it is now, so set the width first: with width 30, a right edge of 100 puts
    // the left at 70, and a later setWidth(40) moves the right edge to 110.
    m_geometry.moveRight(millimetres);
    return *this;
}

Element &Element::setVisible(bool visible)
{
    m_visible = visible;
    return *this;
}

Element &Element::setFont(const QString &family, double points, bool bold, bool italic)
{
    m_style.fontFamily = family;
    m_style.pointSize = points;
    m_style.bold = bold;
    m_style.italic = italic;
    return *this;
}

Element &Element::setFontSize(double points)
{
    m_style.pointSize = points;
    return *this;
}

Element &Element::setBold(bool bold)
{
    m_style.bold = bold;
    return *this;
}

Element &Element::setItalic(bool italic)
{
    m_style.italic = italic;
    return *this;
}

Element &Element::setAlignment(Qt::Alignment alignment)
{
    // A horizontal flag alone, such as AlignRight, gets AlignTop added; a vertical flag from the
    // caller is kept.
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignTop;
    m_style.alignment = int(alignment);
    return *this;
}

Element &Element::setTextColor(const QColor &color)
{
    m_style.textColor = color.rgba();
    return *this;
}

Element &Element::setAutoSize(bool on)
{
    m_autoSize = on;
    return *this;
}

Element &Element::setCanGrow(bool on)
{
    m_canGrow = on;
    // Growing depends on wrapping, so both switch together, also when turned off.
    m_style.wordWrap = on;
    return *this;
}

Element &Element::setText(const QString &text)
{
    m_text = text;
    return *this;
}

Element &Element::setField(const QString &field)
{
    m_field = field;
    return *this;
}

Element &Element::setDisplayFormat(const QString &picture)
{
    m_displayFormat = picture;
    return *this;
}

Element &Element::setBlankWhenZero(bool on)
{
    m_blankWhenZero = on;
    return *this;
}

Element &Element::setFillColor(const QColor &color)
{
    // An invalid QColor would give opaque black from rgba(), so it is stored as alpha 0.
    m_style.fillColor = color.isValid() ? color.rgba() : 0u;
    return *this;
}

Element &Element::setBorder(double weightPoints, const QColor &color)
{
    m_style.penWidthPoints = weightPoints;
    m_style.penColor = color.rgba();
    return *this;
}

Element &Element::setLinePosition(LinePosition position)
{
    m_linePosition = position;
    return *this;
}

Element &Element::setStretchWithBand(bool on)
{
    m_stretchWithBand = on;
    return *this;
}

Element &Element::setImage(const QImage &image)
{
    m_image = image;
    return *this;
}

Element &Element::setSystemVariable(SystemVariable variable)
{
    m_systemVariable = variable;
    return *this;
}

Element &Element::setCalc(CalcKind kind, const Group *resetGroup)
{
    m_calcKind = kind;
    // Not owned: the group has to stay alive as long as this pointer is used.
    m_resetGroup = resetGroup;
    return *this;
}

} // namespace r13::reporting
