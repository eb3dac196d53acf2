#include "report/layout/ForwardingRowSource.h"

#include "reporting/model/ReportError.h"

namespace r13::report {

void ForwardingRowSource::setTarget(reporting::RowSource *target)
{
    m_target = target;
    m_targetFields.clear();
}

void ForwardingRowSource::open()
{
    if (m_target && !m_target->isOpen())
        m_target->open();
    m_targetFields.clear();
}

bool ForwardingRowSource::isOpen() const
{
    return !m_target || m_target->isOpen();
}

int ForwardingRowSource::rowCount() const
{
    return m_target && m_target->isOpen() ? m_target->rowCount() : 0;
}

int ForwardingRowSource::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// A reopened target may order its columns differently, so the map is rebuilt after each open.
void ForwardingRowSource::mapFields() const
{
    m_targetFields.clear();
    for (const QString &name : m_names) {
        const int index = m_target->fieldIndex(name);
        if (index < 0)
            throw reporting::ReportError(
                QStringLiteral("Os dados do relatório não têm o campo \"%1\".").arg(name));
        m_targetFields.push_back(index);
    }
}

QVariant ForwardingRowSource::value(int row, int field) const
{
    if (!m_target || field < 0 || field >= fieldCount())
        return QVariant();
    if (m_targetFields.empty())
        mapFields();
    return m_target->value(row, m_targetFields[size_t(field)]);
}

} // namespace r13::report
