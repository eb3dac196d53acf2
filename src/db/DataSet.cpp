#include "db/DataSet.h"

#include "db/DbError.h"
#include "db/FieldValue.h"
#include "db/ThreadedBackend.h"

#include <algorithm>
#include <utility>

namespace r13::db {

DataSet::~DataSet()
{
    const auto observers = m_observers;
    for (DataSetObserver *o : observers)
        o->dataSetDestroyed();
}

Field &DataSet::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw DbError(QStringLiteral("Campo de índice %1 não existe (o conjunto tem %2 campos).")
                          .arg(index)
                          .arg(fieldCount()));
    return *m_fields[size_t(index)];
}

Field *DataSet::findField(const QString &name) const
{
    const auto it = m_fieldIndex.constFind(name.toUpper());
    return it == m_fieldIndex.constEnd() ? nullptr : m_fields[size_t(*it)].get();
}

Field &DataSet::fieldByName(const QString &name) const
{
    Field *f = findField(name);
    if (!f)
        throw FieldNotFoundError(name);
    return *f;
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (const ColumnInfo &c : m_rows.columns)
        names.append(c.name);
    return names;
}

void DataSet::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount())
        throw DbError(
            QStringLiteral("Registro %1 fora do conjunto de dados (%2 registros).").arg(row).arg(rowCount()));
    m_eof = false;
    if (row == m_current)
        return;
    m_current = row;
    const auto observers = m_observers;
    for (DataSetObserver *o : observers)
        o->currentRowMoved(row);
}

void DataSet::first()
{
    if (isEmpty()) {
        m_current = -1;
        m_eof = true;
        return;
    }
    setCurrentRow(0);
}

void DataSet::next()
{
    if (m_current + 1 < rowCount())
        setCurrentRow(m_current + 1);
    else
        m_eof = true;
}

void DataSet::setCell(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= fieldCount())
        throw DbError(QStringLiteral("Célula (%1, %2) fora do conjunto de dados.").arg(row).arg(column));
    m_rows.set(row, column, toStoredValue(value, m_rows.columns[size_t(column)].type));
    const auto observers = m_observers;
    for (DataSetObserver *o : observers)
        o->cellChanged(row, column);
}

void DataSet::addObserver(DataSetObserver *observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void DataSet::removeObserver(DataSetObserver *observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void DataSet::load(RowSet rows)
{
    notifyAboutToReset();
    const bool sameColumns =
        rows.columns.size() == m_fields.size() &&
        std::equal(rows.columns.begin(), rows.columns.end(), m_rows.columns.begin(), m_rows.columns.end(),
                   [](const ColumnInfo &a, const ColumnInfo &b) { return a.name == b.name; });
    if (!sameColumns) {
        std::vector<std::unique_ptr<Field>> fields;
        QHash<QString, int> index;
        for (size_t i = 0; i < rows.columns.size(); ++i) {
            auto f = std::make_unique<Field>(*this, int(i));
            const QString key = rows.columns[i].name.toUpper();
            // Flags set before a reopen survive it.
            if (const Field *old = findField(key)) {
                f->setProviderFlags(old->providerFlags());
                f->setRequired(old->required());
            }
            if (!index.contains(key))
                index.insert(key, int(i));
            fields.push_back(std::move(f));
        }
        m_fields = std::move(fields);
        m_fieldIndex = std::move(index);
    }
    releaseAside(std::exchange(m_rows, std::move(rows)).cells);
    m_open = true;
    m_current = isEmpty() ? -1 : 0;
    m_eof = isEmpty();
    notifyReset();
}

void DataSet::clear()
{
    if (!m_open)
        return;
    notifyAboutToReset();
    // The fields stay (with their flags), so references to them outlive a close and reopen.
    releaseAside(std::move(m_rows.cells));
    m_rows.cells.clear();
    m_open = false;
    m_current = -1;
    m_eof = true;
    notifyReset();
}

void DataSet::notifyAboutToReset()
{
    const auto observers = m_observers;
    for (DataSetObserver *o : observers)
        o->dataSetAboutToReset();
}

void DataSet::notifyReset()
{
    const auto observers = m_observers;
    for (DataSetObserver *o : observers)
        o->dataSetReset();
}

} // namespace r13::db
