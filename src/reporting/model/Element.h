#pragma once

#include "reporting/model/ItemStyle.h"
#include "reporting/model/Units.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>

namespace r13::reporting {

class Group;
class SubReport;

enum class ElementKind { Label, DataText, Memo, Rectangle, Line, Image, SystemVariable, Calc, SubReport };
enum class LinePosition { Top, Bottom, Left, Right };
enum class SystemVariable { PrintDateTime, PrintDate, PageNumber, PageCount, PageOfPages };
enum class CalcKind { Count, Sum };

// One element of a band. Geometry is millimetres from the band's top-left corner; the *Inches
// setters exist because the report code moves columns in inches at run time. Setters return the
// element so a definition reads as one statement per element.
class Element {
public:
    Element(ElementKind kind, const QString &name);
    ~Element();
    Element(const Element &) = delete;
    Element &operator=(const Element &) = delete;

    ElementKind kind() const { return m_kind; }
    QString name() const { return m_name; }

    QRectF geometry() const { return m_geometry; }
    Element &setGeometry(double left, double top, double width, double height);
    Element &setLeft(double millimetres);
    Element &setTop(double millimetres);
    Element &setWidth(double millimetres);
    Element &setHeight(double millimetres);
    Element &setLeftInches(double inches) { return setLeft(millimetresFromInches(inches)); }
    Element &setTopInches(double inches) { return setTop(millimetresFromInches(inches)); }
    Element &setWidthInches(double inches) { return setWidth(millimetresFromInches(inches)); }
    // Right-aligned captions are given by their right edge: keeps the width, moves the left edge.
    Element &setRightEdge(double millimetres);

    bool isVisible() const { return m_visible; }
    Element &setVisible(bool visible);

    // Text look (labels, data texts, memos, system variables, calcs).
    const ItemStyle &style() const { return m_style; }
    Element &setFont(const QString &family, double points, bool bold = false, bool italic = false);
    Element &setFontSize(double points);
    Element &setBold(bool bold);
    Element &setItalic(bool italic);
    Element &setAlignment(Qt::Alignment alignment);
    Element &setTextColor(const QColor &color);
    // Auto-size: the text's own width, anchored at the edge (or centre) its alignment names.
    bool autoSize() const { return m_autoSize; }
    Element &setAutoSize(bool on);
    // Memos wrap at their width and grow downwards with their text; the band grows with them.
    bool canGrow() const { return m_canGrow; }
    Element &setCanGrow(bool on);

    QString text() const { return m_text; }
    Element &setText(const QString &text);
    QString field() const { return m_field; }
    Element &setField(const QString &field);
    QString displayFormat() const { return m_displayFormat; }
    Element &setDisplayFormat(const QString &picture);
    bool blankWhenZero() const { return m_blankWhenZero; }
    Element &setBlankWhenZero(bool on);

    // Shapes: an invalid fill colour means none; the outline is drawn when its weight is > 0.
    Element &setFillColor(const QColor &color);
    Element &setBorder(double weightPoints, const QColor &color = Qt::black);
    Element &setLineWeight(double points) { return setBorder(points, QColor::fromRgba(m_style.penColor)); }
    LinePosition linePosition() const { return m_linePosition; }
    Element &setLinePosition(LinePosition position);
    // Stretches the element to the bottom of its band (rules between columns, boxes around totals).
    bool stretchesWithBand() const { return m_stretchWithBand; }
    Element &setStretchWithBand(bool on);

    // Pictures are scaled to fit the box keeping their aspect ratio, centred.
    QImage image() const { return m_image; }
    Element &setImage(const QImage &image);

    SystemVariable systemVariable() const { return m_systemVariable; }
    Element &setSystemVariable(SystemVariable variable);

    // Counts count every row of their range; sums add the field, an empty value adding 0. A null
    // reset group means the total never resets (the whole report or sub-report).
    CalcKind calcKind() const { return m_calcKind; }
    const Group *resetGroup() const { return m_resetGroup; }
    Element &setCalc(CalcKind kind, const Group *resetGroup);

    SubReport *subReport() const { return m_subReport.get(); }

private:
    friend class Band;
    ElementKind m_kind;
    QString m_name;
    QRectF m_geometry;
    bool m_visible = true;
    ItemStyle m_style;
    bool m_autoSize = false;
    bool m_canGrow = false;
    QString m_text;
    QString m_field;
    QString m_displayFormat;
    bool m_blankWhenZero = false;
    LinePosition m_linePosition = LinePosition::Top;
    bool m_stretchWithBand = false;
    QImage m_image;
    SystemVariable m_systemVariable = SystemVariable::PrintDateTime;
    CalcKind m_calcKind = CalcKind::Count;
    const Group *m_resetGroup = nullptr;
    std::unique_ptr<SubReport> m_subReport;
};

} // namespace r13::reporting
