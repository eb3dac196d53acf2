#include "db/DataSetModel.h"

#include "db/FieldValue.h"

namespace r13::db {

DataSetModel::DataSetModel(DataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet)
{
    if (m_dataSet)
        m_dataSet->addObserver(this);
}

DataSetModel::~DataSetModel()
{
    if (m_dataSet)
        m_dataSet->removeObserver(this);
}

void DataSetModel::setCheckColumn(int fieldIndex)
{
    beginResetModel();
    m_checkColumn = fieldIndex;
    endResetModel();
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataSet ? 0 : m_dataSet->rowCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataSet || !m_dataSet->isOpen() ? 0 : m_dataSet->fieldCount();
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!m_dataSet || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QVariant &v = m_dataSet->cell(index.row(), index.column());
    if (index.column() == m_checkColumn) {
        if (role == Qt::CheckStateRole) {
            bool number = false;
            const double d = v.toDouble(&number);
            return (number && d != 0.0) ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return displayText(v);
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole:
        if (isNumericType(m_dataSet->column(index.column()).type.type))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_dataSet || role != Qt::CheckStateRole || index.column() != m_checkColumn ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const bool checked = value.toInt() == int(Qt::Checked);
    // The data set tells us through cellChanged(), which emits dataChanged().
    m_dataSet->setCell(index.row(), index.column(), checked ? 1 : 0);
    return true;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_dataSet)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section == m_checkColumn || section < 0 || section >= m_dataSet->fieldCount())
        return QString();
    return m_dataSet->column(section).name;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == m_checkColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void DataSetModel::followCurrent(const QModelIndex &current)
{
    if (!m_dataSet || !current.isValid() || current.row() >= m_dataSet->rowCount())
        return;
    m_dataSet->setCurrentRow(current.row());
}

void DataSetModel::dataSetAboutToReset()
{
    beginResetModel();
}

void DataSetModel::dataSetReset()
{
    endResetModel();
}

void DataSetModel::cellChanged(int row, int column)
{
    const QModelIndex i = index(row, column);
    Q_EMIT dataChanged(i, i);
}

void DataSetModel::dataSetDestroyed()
{
    beginResetModel();
    m_dataSet = nullptr;
    endResetModel();
}

void DataSetModel::currentRowMoved(int row)
{
    Q_EMIT currentRowChanged(row);
}

} // namespace r13::db
