#pragma once

#include "reporting/model/Element.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace r13::reporting {

enum class BandKind { PageHeader, PageFooter, GroupHeader, GroupFooter, Detail, Summary, Title };

// A horizontal strip of elements printed as one piece: a band never splits across pages. Heights
// are millimetres.
class Band {
public:
    Band(BandKind kind, const QString &name, double height = 0.0);
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    BandKind kind() const { return m_kind; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    double height() const { return m_height; }
    void setHeight(double millimetres) { m_height = millimetres; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // Grows downwards to hold memos that grow with their text.
    bool canGrow() const { return m_canGrow; }
    void setCanGrow(bool on) { m_canGrow = on; }

    // Called each time the band is about to print, before its content is measured: the place to
    // change texts, visibility and positions. May throw; the exception ends the generation.
    std::function<void()> beforePrint;

    Element &addElement(ElementKind kind, const QString &name);
    Element &addLabel(const QString &name, const QString &text, double left, double top, double width,
                      double height);
    Element &addDataText(const QString &name, const QString &field, double left, double top, double width,
                         double height);
    Element &addMemo(const QString &name, const QString &field, double left, double top, double width,
                     double height);
    Element &addRectangle(const QString &name, double left, double top, double width, double height);
    Element &addLine(const QString &name, LinePosition position, double left, double top, double width,
                     double height);
    Element &addImage(const QString &name, double left, double top, double width, double height);
    Element &addSystemVariable(const QString &name, SystemVariable variable, double left, double top,
                               double width, double height);
    Element &addCalc(const QString &name, CalcKind kind, const QString &field, const Group *resetGroup,
                     double left, double top, double width, double height);
    // Sub-reports print from the summary band only; they flow over pages like the report itself.
    Element &addSubReport(const QString &name, double left, double top, double width);

    const std::vector<std::unique_ptr<Element>> &elements() const { return m_elements; }
    Element *element(const QString &name) const;

private:
    BandKind m_kind;
    QString m_name;
    double m_height;
    bool m_visible = true;
    bool m_canGrow = false;
    std::vector<std::unique_ptr<Element>> m_elements;
};

} // namespace r13::reporting
