/*
 * Builds a group with its two bands, named after it: a group "Item" gets "ItemHeader" and
 * "ItemFooter".
 */
#include "reporting/model/Group.h"

namespace r13::reporting {

Group::Group(const QString &name, const QString &field)
    : m_name(name), m_field(field), m_header(BandKind::GroupHeader, name + QStringLiteral("Header")),
      m_footer(BandKind::GroupFooter, name + QStringLiteral("Footer"))
{
}

} // namespace r13::reporting
