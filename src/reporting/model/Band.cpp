#include "reporting/model/Band.h"

#include "reporting/model/SubReport.h"

namespace r13::reporting {

Band::Band(BandKind kind, const QString &name, double height) : m_kind(kind), m_name(name), m_height(height)
{
}

Element &Band::addElement(ElementKind kind, const QString &name)
{
    m_elements.push_back(std::make_unique<Element>(kind, name));
    return *m_elements.back();
}

Element &Band::addLabel(const QString &name, const QString &text, double left, double top, double width,
                        double height)
{
    return addElement(ElementKind::Label, name).setText(text).setGeometry(left, top, width, height);
}

Element &Band::addDataText(const QString &name, const QString &field, double left, double top, double width,
                           double height)
{
    return addElement(ElementKind::DataText, name).setField(field).setGeometry(left, top, width, height);
}

Element &Band::addMemo(const QString &name, const QString &field, double left, double top, double width,
                       double height)
{
    m_canGrow = true;
    return addElement(ElementKind::Memo, name)
        .setField(field)
        .setCanGrow(true)
        .setGeometry(left, top, width, height);
}

Element &Band::addRectangle(const QString &name, double left, double top, double width, double height)
{
    return addElement(ElementKind::Rectangle, name).setGeometry(left, top, width, height);
}

Element &Band::addLine(const QString &name, LinePosition position, double left, double top, double width,
                       double height)
{
    return addElement(ElementKind::Line, name)
        .setLinePosition(position)
        .setGeometry(left, top, width, height);
}

Element &Band::addImage(const QString &name, double left, double top, double width, double height)
{
    return addElement(ElementKind::Image, name).setGeometry(left, top, width, height);
}

Element &Band::addSystemVariable(const QString &name, SystemVariable variable, double left, double top,
                                 double width, double height)
{
    return addElement(ElementKind::SystemVariable, name)
        .setSystemVariable(variable)
        .setGeometry(left, top, width, height);
}

Element &Band::addCalc(const QString &name, CalcKind kind, const QString &field, const Group *resetGroup,
                       double left, double top, double width, double height)
{
    return addElement(ElementKind::Calc, name)
        .setCalc(kind, resetGroup)
        .setField(field)
        .setGeometry(left, top, width, height);
}

Element &Band::addSubReport(const QString &name, double left, double top, double width)
{
    return addElement(ElementKind::SubReport, name).setGeometry(left, top, width, 0.0);
}

Element *Band::element(const QString &name) const
{
    for (const auto &e : m_elements) {
        if (e->name() == name)
            return e.get();
        if (e->subReport()) {
            if (Element *inner = e->subReport()->element(name))
                return inner;
        }
    }
    return nullptr;
}

} // namespace r13::reporting
