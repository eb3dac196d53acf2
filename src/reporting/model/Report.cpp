/*
 * Sets up a report's four fixed bands, owns its groups and finds elements and bands by name. Both
 * searches go through the fixed bands first and then the groups from the outermost inwards, and
 * stop at the first match, so a repeated name hides the later ones.
 */
#include "reporting/model/Report.h"

#include <stdexcept>

namespace r13::reporting {

Report::Report(const QString &name)
    : m_name(name), m_pageHeader(BandKind::PageHeader, QStringLiteral("PageHeader")),
      m_pageFooter(BandKind::PageFooter, QStringLiteral("PageFooter")),
      m_detail(BandKind::Detail, QStringLiteral("Detail")),
      m_summary(BandKind::Summary, QStringLiteral("Summary"))
{
}

Group &Report::addGroup(const QString &name, const QString &field)
{
    // Each group has its own allocation, so references and reset-group pointers to it stay valid
    // when the vector grows.
    m_groups.push_back(std::make_unique<Group>(name, field));
    return *m_groups.back();
}

Element *Report::element(const QString &name) const
{
    for (const Band *b : {&m_pageHeader, &m_detail, &m_summary, &m_pageFooter}) {
        if (Element *e = b->element(name))
            return e;
    }
    for (const auto &g : m_groups) {
        if (Element *e = g->header().element(name))
            return e;
        if (Element *e = g->footer().element(name))
            return e;
    }
    return nullptr;
}

Element &Report::at(const QString &name) const
{
    Element *e = element(name);
    if (!e)
        throw std::out_of_range("report element not found: " + name.toStdString());
    return *e;
}

Band *Report::band(const QString &name)
{
    for (Band *b : {&m_pageHeader, &m_detail, &m_summary, &m_pageFooter}) {
        // The match is exact, including case. A group named "Page" would have a header called
        // "PageHeader", and the fixed band would be returned instead.
        if (b->name() == name)
            return b;
    }
    for (const auto &g : m_groups) {
        if (g->header().name() == name)
            return &g->header();
        if (g->footer().name() == name)
            return &g->footer();
    }
    return nullptr;
}

} // namespace r13::reporting
