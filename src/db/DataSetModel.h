#pragma once

#include "db/DataSet.h"

#include <QAbstractTableModel>

namespace r13::db {

// A table model over a data set for views. It answers only what a view asks, cell by cell,
// so large data sets scroll without any per-row work. Columns are the data set's fields;
// headers are the field names. One column may be a check box (checked = non-zero) whose
// toggles write 1 or 0 into the data set as local edits.
class DataSetModel : public QAbstractTableModel, private DataSetObserver {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet *dataSet, QObject *parent = nullptr);
    ~DataSetModel() override;

    DataSet *dataSet() const { return m_dataSet; }

    // Field index of the check-box column, or -1 for none.
    void setCheckColumn(int fieldIndex);
    int checkColumn() const { return m_checkColumn; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

public Q_SLOTS:
    // Makes the view's current row the data set's current row (connect to the selection
    // model's currentRowChanged).
    void followCurrent(const QModelIndex &current);

Q_SIGNALS:
    // The data set's current row moved (also when code moved it).
    void currentRowChanged(int row);

private:
    void dataSetAboutToReset() override;
    void dataSetReset() override;
    void cellChanged(int row, int column) override;
    void dataSetDestroyed() override;
    void currentRowMoved(int row) override;

    DataSet *m_dataSet;
    int m_checkColumn = -1;
};

} // namespace r13::db
