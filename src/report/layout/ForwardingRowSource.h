#pragma once

#include "reporting/model/RowSource.h"

#include <QStringList>
#include <vector>

namespace r13::report {

// Rows chosen while the report generates, behind a field list known beforehand. The engine
// registers a sub-report's totals by field before any handler runs, so the legend's pipeline
// must answer for its fields even while its data is still closed or not chosen yet. Without a
// target it has no rows.
class ForwardingRowSource : public reporting::RowSource {
public:
    explicit ForwardingRowSource(const QStringList &fieldNames) : m_names(fieldNames) {}

    // Not owned; must outlive its use. Null for no rows.
    void setTarget(reporting::RowSource *target);
    reporting::RowSource *target() const { return m_target; }

    void open() override;
    bool isOpen() const override;
    int rowCount() const override;
    int fieldCount() const override { return int(m_names.size()); }
    int fieldIndex(const QString &name) const override;
    // Throws ReportError when the target lacks one of the fields.
    QVariant value(int row, int field) const override;

private:
    void mapFields() const;

    QStringList m_names;
    reporting::RowSource *m_target = nullptr;
    mutable std::vector<int> m_targetFields; // empty until the target is open
};

} // namespace r13::report
