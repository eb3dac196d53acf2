#pragma once

#include "reporting/model/Band.h"

#include <QString>

namespace r13::reporting {

// Rows with the same value of one field. Groups nest in the order the report adds them.
class Group {
public:
    Group(const QString &name, const QString &field);
    Group(const Group &) = delete;
    Group &operator=(const Group &) = delete;

    QString name() const { return m_name; }
    QString field() const { return m_field; }

    // Starts the whole group on a new page when it does not fit in what is left of the page but
    // would fit on an empty one; a group taller than a page simply flows. Its height is measured
    // ahead with the definition as it stands (band handlers have not run for those rows yet).
    bool keepTogether() const { return m_keepTogether; }
    void setKeepTogether(bool on) { m_keepTogether = on; }
    // Prints the header again at the top of each page the group continues on.
    bool reprintHeader() const { return m_reprintHeader; }
    void setReprintHeader(bool on) { m_reprintHeader = on; }

    // A hidden or zero-height header still breaks the rows; it just takes no room.
    Band &header() { return m_header; }
    const Band &header() const { return m_header; }
    Band &footer() { return m_footer; }
    const Band &footer() const { return m_footer; }

private:
    QString m_name;
    QString m_field;
    bool m_keepTogether = false;
    bool m_reprintHeader = true;
    Band m_header;
    Band m_footer;
};

} // namespace r13::reporting
