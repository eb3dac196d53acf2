#pragma once

#include "reporting/model/Band.h"
#include "reporting/model/Group.h"

#include <QDateTime>
#include <QMarginsF>
#include <QSizeF>
#include <functional>
#include <memory>
#include <vector>

namespace r13::reporting {

class ProgressSink;
class RowSource;

// A banded report definition: page, bands, groups and elements in millimetres. Generating it
// (ReportGenerator) turns rows into pages; the definition itself holds no rows and paints nothing.
class Report {
public:
    explicit Report(const QString &name = QString());
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    QString name() const { return m_name; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    // Paper size and margins in millimetres; A4 portrait with 6.35 mm margins unless set.
    QSizeF pageSize() const { return m_pageSize; }
    void setPageSize(const QSizeF &millimetres) { m_pageSize = millimetres; }
    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF &millimetres) { m_margins = millimetres; }
    double printableWidth() const { return m_pageSize.width() - m_margins.left() - m_margins.right(); }

    // Not owned; must outlive every generation. The generator opens it when it is closed.
    RowSource *rowSource() const { return m_source; }
    void setRowSource(RowSource *source) { m_source = source; }

    // The moment printed by date-and-time variables; the generation's start when not set.
    QDateTime printDateTime() const { return m_printDateTime; }
    void setPrintDateTime(const QDateTime &moment) { m_printDateTime = moment; }

    // Called once each time the report starts generating. May throw.
    std::function<void()> beforePrint;

    // Told the progress of every generation, whoever runs it (a viewer, a printer); not owned,
    // null for none. It may stop a generation by throwing.
    ProgressSink *progressSink() const { return m_progressSink; }
    void setProgressSink(ProgressSink *sink) { m_progressSink = sink; }

    Band &pageHeader() { return m_pageHeader; }
    const Band &pageHeader() const { return m_pageHeader; }
    Band &pageFooter() { return m_pageFooter; }
    const Band &pageFooter() const { return m_pageFooter; }
    Band &detail() { return m_detail; }
    const Band &detail() const { return m_detail; }
    Band &summary() { return m_summary; }
    const Band &summary() const { return m_summary; }

    // Appends a group inside the ones already added (the first is the outermost).
    Group &addGroup(const QString &name, const QString &field);
    int groupCount() const { return int(m_groups.size()); }
    Group &group(int index) { return *m_groups.at(size_t(index)); }
    const Group &group(int index) const { return *m_groups.at(size_t(index)); }

    // Finds an element anywhere in the report, sub-report included; nullptr when there is none.
    Element *element(const QString &name) const;
    // Like element(), but a missing name is a programming error reported as std::out_of_range.
    Element &at(const QString &name) const;
    Band *band(const QString &name);

private:
    QString m_name;
    QString m_title;
    QSizeF m_pageSize{210.0, 297.0};
    QMarginsF m_margins{6.35, 6.35, 6.35, 6.35};
    RowSource *m_source = nullptr;
    ProgressSink *m_progressSink = nullptr;
    QDateTime m_printDateTime;
    Band m_pageHeader;
    Band m_pageFooter;
    Band m_detail;
    Band m_summary;
    std::vector<std::unique_ptr<Group>> m_groups;
};

} // namespace r13::reporting
