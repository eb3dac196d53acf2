/*
 * Builds a sub-report's three bands, named after it, and finds an element across them by name.
 */
#include "reporting/model/SubReport.h"

namespace r13::reporting {

SubReport::SubReport(const QString &name)
    : m_title(BandKind::Title, name + QStringLiteral("Title")),
      m_detail(BandKind::Detail, name + QStringLiteral("Detail")),
      m_summary(BandKind::Summary, name + QStringLiteral("Summary"))
{
}

Element *SubReport::element(const QString &name) const
{
    // The title is searched first, so it wins when two bands hold the same name.
    for (const Band *band : {&m_title, &m_detail, &m_summary}) {
        if (Element *e = band->element(name))
            return e;
    }
    return nullptr;
}

} // namespace r13::reporting
