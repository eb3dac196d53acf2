#include "reporting/layout/TotalsBook.h"

#include "reporting/model/Band.h"
#include "reporting/model/ReportError.h"
#include "reporting/model/RowSource.h"

namespace r13::reporting {

void TotalsBook::collect(const std::vector<const Band *> &bands, const RowSource *source)
{
    for (const Band *band : bands) {
        for (const auto &element : band->elements()) {
            if (element->kind() != ElementKind::Calc)
                continue;
            int field = -1;
            if (element->calcKind() == CalcKind::Sum) {
                field = source ? source->fieldIndex(element->field()) : -1;
                if (field < 0)
                    throw ReportError(
                        QStringLiteral("O total \"%1\" soma o campo \"%2\", que não existe nos dados.")
                            .arg(element->name(), element->field()));
            }
            m_entries.push_back(Entry{element.get(), source, field, Total(element->calcKind())});
        }
    }
}

void TotalsBook::addRow(const RowSource *source, int row)
{
    for (Entry &entry : m_entries) {
        if (entry.source == source)
            entry.total.add(entry.field >= 0 ? source->value(row, entry.field) : QVariant());
    }
}

void TotalsBook::resetGroup(const Group *group)
{
    for (Entry &entry : m_entries) {
        if (entry.element->resetGroup() == group)
            entry.total.reset();
    }
}

void TotalsBook::resetSource(const RowSource *source)
{
    for (Entry &entry : m_entries) {
        if (entry.source == source)
            entry.total.reset();
    }
}

double TotalsBook::value(const Element *element) const
{
    for (const Entry &entry : m_entries) {
        if (entry.element == element)
            return entry.total.value();
    }
    return 0.0;
}

} // namespace r13::reporting
