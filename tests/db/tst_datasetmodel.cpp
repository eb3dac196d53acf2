/*
 * Checks the model that shows a dataset in Qt views, in both directions: cells and headers are
 * read from the dataset, while check box edits and row changes are passed back to it. Signals are
 * counted with QSignalSpy, because views rely on them to stay in step. The model does not own the
 * dataset, so it also has to cope with the dataset being destroyed first.
 */
#include "MemoryDataSet.h"
#include "db/DataSetModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace r13::db;

class tst_DataSetModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void displayUsesBrazilianFormats();
    void checkColumn_data();
    void checkColumn();
    void checkOnlyOnTheCheckColumn();
    void reloadResetsViews();
    void followsCurrentRow();
    void outlivesItsDataSet();

private:
    // Held by pointer, which lets outlivesItsDataSet destroy it while a model still refers to it.
    std::unique_ptr<MemoryDataSet> m_data;
};

void tst_DataSetModel::init()
{
    m_data = std::make_unique<MemoryDataSet>();
    // The rows supply the edge cases: a date at midnight and one with a time, null cells, and a
    // SEL of 5 that has to count as checked.
    m_data->fill({{"SEL", FieldType::Int32}, {"PESO", FieldType::Double}, {"DATA", FieldType::DateTimeStamp}},
                 {{0, 1234.5, QDateTime(QDate(2024, 3, 10), QTime(0, 0))},
                  {1, 2.0, QDateTime(QDate(2024, 3, 11), QTime(7, 30))},
                  {5, QVariant(), QVariant()}});
}

void tst_DataSetModel::displayUsesBrazilianFormats()
{
    DataSetModel model(m_data.get());
    // The tester checks the model's structure now and again on its signals; in this mode a broken
    // rule fails the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 3);
    // A decimal comma is used, but no thousands separator.
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("1234,5"));
    // A time of midnight is left out of the text, while 07:30 in the next row is shown with its
    // seconds.
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("10/03/2024"));
    QCOMPARE(model.data(model.index(1, 2)).toString(), QStringLiteral("11/03/2024 07:30:00"));
    QCOMPARE(model.data(model.index(2, 1)).toString(), QString());
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("PESO"));
    QCOMPARE(model.data(model.index(0, 1), Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
}

void tst_DataSetModel::checkColumn_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("newState");
    QTest::addColumn<int>("stored");

    // The dataset stores 1 or 0 and not the Qt state, whose Checked value is 2.
    QTest::newRow("check an unchecked row") << 0 << int(Qt::Checked) << 1;
    QTest::newRow("uncheck a checked row") << 1 << int(Qt::Unchecked) << 0;
    QTest::newRow("any non-zero reads checked, unchecking writes 0") << 2 << int(Qt::Unchecked) << 0;
}

void tst_DataSetModel::checkColumn()
{
    QFETCH(int, row);
    QFETCH(int, newState);
    QFETCH(int, stored);
    DataSetModel model(m_data.get());
    model.setCheckColumn(0);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex cell = model.index(row, 0);
    QVERIFY(model.flags(cell).testFlag(Qt::ItemIsUserCheckable));
    // Worked out from the stored cell: 0 gives Unchecked, while 1 and 5 both give Checked.
    QCOMPARE(model.data(cell, Qt::CheckStateRole).toInt(),
             int(m_data->cell(row, 0).toInt() != 0 ? Qt::Checked : Qt::Unchecked));
    QVERIFY(model.data(cell, Qt::DisplayRole).isNull()); // no "0"/"1" text beside the box

    // Created just before the edit, so that it counts the signals of this one change only.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(cell, newState, Qt::CheckStateRole));
    QCOMPARE(m_data->cell(row, 0), QVariant(stored));
    QCOMPARE(model.data(cell, Qt::CheckStateRole).toInt(), newState);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), cell);
}

void tst_DataSetModel::checkOnlyOnTheCheckColumn()
{
    DataSetModel model(m_data.get());
    model.setCheckColumn(0);
    // Each call gets one half wrong: the first has the check role on another column, the second
    // the check column with the edit role. Both must be refused.
    QVERIFY(!model.setData(model.index(0, 1), int(Qt::Checked), Qt::CheckStateRole));
    QVERIFY(!model.setData(model.index(0, 0), 7, Qt::EditRole));
    QCOMPARE(m_data->cell(0, 1), QVariant(1234.5));
    QVERIFY(!model.flags(model.index(0, 1)).testFlag(Qt::ItemIsUserCheckable));
}

void tst_DataSetModel::reloadResetsViews()
{
    DataSetModel model(m_data.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy about(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Columns and rows change together here, yet views must see one single reset, announced before
    // and confirmed after.
    m_data->fill({{"A", FieldType::String}}, {{"x"}});
    QCOMPARE(about.count(), 1);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 1);
    // Closing takes the columns away from the model as well as the rows.
    m_data->close();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
}

void tst_DataSetModel::followsCurrentRow()
{
    DataSetModel model(m_data.get());
    QSignalSpy moved(&model, &DataSetModel::currentRowChanged);
    // The row moves once through the model and once through the dataset. Both moves must be
    // signalled, hence a count of 2 with row 0 last.
    model.followCurrent(model.index(2, 1));
    QCOMPARE(m_data->currentRow(), 2);
    m_data->first();
    QCOMPARE(moved.count(), 2);
    QCOMPARE(moved.last().at(0).toInt(), 0);
    model.followCurrent(QModelIndex()); // a view without a current index keeps the row
    QCOMPARE(m_data->currentRow(), 0);
}

void tst_DataSetModel::outlivesItsDataSet()
{
    DataSetModel model(m_data.get());
    // The model stays alive and must notice this, or rowCount() would go through a dangling
    // pointer.
    m_data.reset();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.dataSet(), nullptr);
}

// No view or widget is created in these tests, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(tst_DataSetModel)
#include "tst_datasetmodel.moc"
