#pragma once

#include "reporting/model/Band.h"

namespace r13::reporting {

class RowSource;

// A child report printed inside a band of its parent and fed by its own rows: a title, one detail
// band per row and a summary. Its totals run over its own rows.
class SubReport {
public:
    explicit SubReport(const QString &name);
    SubReport(const SubReport &) = delete;
    SubReport &operator=(const SubReport &) = delete;

    // Not owned; must outlive every generation. No source prints the title and summary only.
    RowSource *rowSource() const { return m_source; }
    void setRowSource(RowSource *source) { m_source = source; }

    // Moves the whole sub-report to the next page when it does not fit but would fit on an
    // empty page.
    bool keepTogether() const { return m_keepTogether; }
    void setKeepTogether(bool on) { m_keepTogether = on; }

    Band &title() { return m_title; }
    const Band &title() const { return m_title; }
    Band &detail() { return m_detail; }
    const Band &detail() const { return m_detail; }
    Band &summary() { return m_summary; }
    const Band &summary() const { return m_summary; }

    Element *element(const QString &name) const;

private:
    RowSource *m_source = nullptr;
    bool m_keepTogether = true;
    Band m_title;
    Band m_detail;
    Band m_summary;
};

} // namespace r13::reporting
