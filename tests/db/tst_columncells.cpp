#include "db/ColumnCells.h"

#include <QByteArray>
#include <QDateTime>
#include <QtTest>
#include <cmath>
#include <vector>

using r13::db::ColumnCells;

Q_DECLARE_METATYPE(std::vector<QVariant>)

namespace {

// Sees what a reader of the cell sees: its type and its value, exactly.
void compareCell(const QVariant &read, const QVariant &written, int row)
{
    const QByteArray where = QByteArray("row ") + QByteArray::number(row);
    QVERIFY2(read.isValid() == written.isValid(), where.constData());
    if (!written.isValid())
        return;
    QVERIFY2(read.userType() == written.userType(), where.constData());
    if (written.userType() == QMetaType::Double && written.toDouble() == 0.0)
        QVERIFY2(std::signbit(read.toDouble()) == std::signbit(written.toDouble()), where.constData());
    QVERIFY2(read == written, where.constData());
}

std::vector<QVariant> distinctTexts(int count)
{
    std::vector<QVariant> values;
    for (int i = 0; i < count; ++i)
        values.push_back(QStringLiteral("T%1").arg(i));
    return values;
}

} // namespace

// Cells held as numbers of a column's distinct values: what is read back is what was stored.
class tst_ColumnCells : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsBackWhatWasAppended_data();
    void readsBackWhatWasAppended();
    void editsChangeOneCell_data();
    void editsChangeOneCell();
    void toggledEditsReuseValues();
};

void tst_ColumnCells::readsBackWhatWasAppended_data()
{
    QTest::addColumn<std::vector<QVariant>>("cells");
    QTest::addColumn<int>("distinct"); // values held, the null one included; -1: not checked

    const QString chamber = QStringLiteral("12 - Câmara de resfriamento");
    QTest::newRow("a sorted report repeats its texts")
        << std::vector<QVariant>{chamber, chamber, QStringLiteral("13 - Túnel"), chamber} << 3;
    QTest::newRow("equal numbers of other types stay apart")
        << std::vector<QVariant>{QVariant(1), QVariant(qlonglong(1)), QVariant(1.0), QVariant(true),
                                 QVariant(1), QVariant(1.0)}
        << 5;
    QTest::newRow("zero and negative zero stay apart")
        << std::vector<QVariant>{QVariant(0.0), QVariant(-0.0), QVariant(0.0)} << 3;
    QTest::newRow("nulls share the null value")
        << std::vector<QVariant>{QVariant(), QStringLiteral("A"), QVariant(), QVariant(), QStringLiteral("A")}
        << 2;
    QTest::newRow("an empty text is not null")
        << std::vector<QVariant>{QString(QLatin1String("")), QVariant(), QString(QLatin1String(""))} << 2;
    QTest::newRow("bytes and dates") << std::vector<QVariant>{QByteArray("\x00\x01", 2),
                                                              QDateTime(QDate(2024, 3, 10), QTime(9, 30)),
                                                              QByteArray("\x00\x01", 2),
                                                              QDateTime(QDate(2024, 3, 10), QTime(9, 30))}
                                     << -1;

    std::vector<QVariant> wide = distinctTexts(300); // past one byte a cell
    wide.push_back(QStringLiteral("T0"));
    QTest::newRow("more values than one byte can number") << wide << 301;
    std::vector<QVariant> wider = distinctTexts(70000); // past two bytes a cell
    wider.insert(wider.begin(), QVariant());
    QTest::newRow("more values than two bytes can number") << wider << -1;
}

void tst_ColumnCells::readsBackWhatWasAppended()
{
    QFETCH(std::vector<QVariant>, cells);
    QFETCH(int, distinct);
    ColumnCells column;
    for (const QVariant &v : cells)
        column.append(v);
    QCOMPARE(column.size(), int(cells.size()));
    for (int row = 0; row < int(cells.size()); ++row)
        compareCell(column.at(row), cells[size_t(row)], row);
    if (distinct >= 0)
        QCOMPARE(int(column.values().size()), distinct);
    // Converting a distinct value in place changes every cell that holds it.
    column.endReading();
    for (QVariant &v : column.values()) {
        if (v.userType() == QMetaType::QString)
            v = v.toString() + QLatin1Char('!');
    }
    for (int row = 0; row < int(cells.size()); ++row) {
        if (cells[size_t(row)].userType() == QMetaType::QString)
            QCOMPARE(column.at(row).toString(), cells[size_t(row)].toString() + QLatin1Char('!'));
    }
}

void tst_ColumnCells::editsChangeOneCell_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("edits"); // each edit a new value, so the numbers may have to widen

    QTest::newRow("within one byte") << 10 << 5;
    QTest::newRow("edits past one byte") << 10 << 400;
    QTest::newRow("edits past two bytes") << 300 << 70000;
}

void tst_ColumnCells::editsChangeOneCell()
{
    QFETCH(int, rows);
    QFETCH(int, edits);
    ColumnCells column;
    std::vector<QVariant> expected;
    for (int row = 0; row < rows; ++row) {
        expected.push_back(row % 3 == 0 ? QVariant() : QVariant(row));
        column.append(expected.back());
    }
    column.endReading();
    for (int edit = 0; edit < edits; ++edit) {
        const int row = (edit * 7) % rows;
        expected[size_t(row)] = QStringLiteral("E%1").arg(edit);
        column.set(row, expected[size_t(row)]);
    }
    column.set(1, QVariant());
    expected[1] = QVariant();
    for (int row = 0; row < rows; ++row)
        compareCell(column.at(row), expected[size_t(row)], row);
}

void tst_ColumnCells::toggledEditsReuseValues()
{
    // A check box column set and cleared again and again holds two values, not one per click.
    ColumnCells column;
    for (int row = 0; row < 50; ++row)
        column.append(0);
    column.endReading();
    for (int click = 0; click < 1000; ++click)
        column.set(click % 50, click % 2);
    QVERIFY(column.values().size() <= 3);
    QCOMPARE(column.at(49).toInt(), 1);
    QCOMPARE(column.at(48).toInt(), 0);
}

QTEST_GUILESS_MAIN(tst_ColumnCells)
#include "tst_columncells.moc"
