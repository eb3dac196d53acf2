#pragma once

#include "db/Field.h"
#include "db/RowSet.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

namespace r13::db {

// Told of what happens to a data set; views use it to stay in step.
class DataSetObserver {
public:
    virtual void dataSetAboutToReset() = 0;            // rows are about to be replaced
    virtual void dataSetReset() = 0;                   // opened, reopened or closed
    virtual void cellChanged(int row, int column) = 0; // a local edit
    virtual void dataSetDestroyed() = 0;
    virtual void currentRowMoved(int /*row*/) {}

protected:
    ~DataSetObserver() = default;
};

// Rows held in memory with a current row and fields looked up without regard to case.
class DataSet {
public:
    DataSet() = default;
    virtual ~DataSet();
    DataSet(const DataSet &) = delete;
    DataSet &operator=(const DataSet &) = delete;

    bool isOpen() const { return m_open; }
    int rowCount() const { return m_rows.rowCount(); }
    int fieldCount() const { return int(m_fields.size()); }
    bool isEmpty() const { return rowCount() == 0; }

    Field &field(int index) const;
    // Throws FieldNotFoundError ("Campo 'X' não encontrado.").
    Field &fieldByName(const QString &name) const;
    // Null when no field bears the name.
    Field *findField(const QString &name) const;
    QStringList fieldNames() const;
    const ColumnInfo &column(int index) const { return m_rows.columns.at(size_t(index)); }

    // The current row: -1 when the data set is empty or closed.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row); // throws DbError outside 0..rowCount()-1
    void first();
    // Moves to the next row; on the last row it stays there and eof() becomes true.
    void next();
    bool eof() const { return m_eof; }

    // Valid until the next edit of the column.
    const QVariant &cell(int row, int column) const { return m_rows.at(row, column); }
    // A local edit, converted to the column's type; never written back to the database.
    void setCell(int row, int column, const QVariant &value);

    void addObserver(DataSetObserver *observer);
    void removeObserver(DataSetObserver *observer);

protected:
    // Takes the rows of a fresh open; keeps the Field objects (and their flags) when the
    // columns keep their names, and puts the current row on the first row.
    void load(RowSet rows);
    // Drops the rows and frees their memory; the fields stay.
    void clear();

private:
    void notifyAboutToReset();
    void notifyReset();

    bool m_open = false;
    RowSet m_rows;
    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, int> m_fieldIndex; // name in capitals -> first field with it
    int m_current = -1;
    bool m_eof = true;
    std::vector<DataSetObserver *> m_observers;
};

} // namespace r13::db
