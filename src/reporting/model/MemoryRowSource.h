#pragma once

#include "reporting/model/RowSource.h"

#include <QStringList>
#include <QVariantList>
#include <vector>

namespace r13::reporting {

// Rows held in memory, column by column (one QVariant per value, no per-row containers).
class MemoryRowSource : public RowSource {
public:
    explicit MemoryRowSource(const QStringList &fieldNames);

    // Appends a row; missing trailing values are null, extra values are an error (std::invalid_argument).
    void appendRow(const QVariantList &values);
    void reserve(int rows);
    void clear();

    int rowCount() const override { return m_rowCount; }
    int fieldCount() const override { return int(m_names.size()); }
    int fieldIndex(const QString &name) const override;
    QVariant value(int row, int field) const override;

private:
    QStringList m_names;
    std::vector<std::vector<QVariant>> m_columns;
    int m_rowCount = 0;
};

} // namespace r13::reporting
