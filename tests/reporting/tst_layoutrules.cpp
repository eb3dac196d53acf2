// The pure rules of the layout: band fitting, group breaks and heights, totals.
#include "reporting/layout/PageSpace.h"
#include "reporting/model/DisplayFormat.h"
#include "reporting/model/GroupBreaks.h"
#include "reporting/model/Total.h"

#include <QTest>

using namespace r13::reporting;

class LayoutRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placement_data();
    void placement();
    void breakLevel_data();
    void breakLevel();
    void groupSpan_data();
    void groupSpan();
    void totals();
};

void LayoutRulesTest::placement_data()
{
    QTest::addColumn<double>("used");   // millimetres already filled on a 100 mm body
    QTest::addColumn<double>("height"); // the band or kept-together run
    QTest::addColumn<bool>("band");     // the band goes here
    QTest::addColumn<bool>("kept");     // the kept-together run goes here
    QTest::newRow("fits") << 50.0 << 50.0 << true << true;
    QTest::newRow("exactly fills, rounding aside") << 60.0 << 40.0005 << true << true;
    QTest::newRow("too tall for the rest") << 70.0 << 40.0 << false << false;
    QTest::newRow("empty page takes anything") << 0.0 << 150.0 << true << true;
    QTest::newRow("run taller than any page flows here") << 70.0 << 120.0 << false << true;
}

void LayoutRulesTest::placement()
{
    QFETCH(double, used);
    QFETCH(double, height);
    QFETCH(bool, band);
    QFETCH(bool, kept);
    PageSpace space(20.0, 120.0);
    space.take(used);
    QCOMPARE(space.placeBand(height) == PageSpace::Placement::Here, band);
    QCOMPARE(space.placeKeptTogether(height) == PageSpace::Placement::Here, kept);
    space.take(height);
    QVERIFY(space.cursor() <= space.bottom()); // never past the footer
}

void LayoutRulesTest::breakLevel_data()
{
    QTest::addColumn<QVariantList>("previous");
    QTest::addColumn<QVariantList>("current");
    QTest::addColumn<int>("level");
    const QDate day(2026, 11, 2);
    QTest::newRow("same keys") << QVariantList{day, 10} << QVariantList{day, 10} << 2;
    QTest::newRow("inner changes") << QVariantList{day, 10} << QVariantList{day, 11} << 1;
    QTest::newRow("outer change breaks all")
        << QVariantList{day, 10} << QVariantList{day.addDays(1), 10} << 0;
    QTest::newRow("null equals null") << QVariantList{QVariant(), 1} << QVariantList{QVariant(), 1} << 2;
    QTest::newRow("null differs from value") << QVariantList{QVariant(), 1} << QVariantList{0, 1} << 0;
    QTest::newRow("integer equals same double") << QVariantList{4811} << QVariantList{4811.0} << 1;
    QTest::newRow("text is case-sensitive")
        << QVariantList{QStringLiteral("ue")} << QVariantList{QStringLiteral("UE")} << 0;
}

void LayoutRulesTest::breakLevel()
{
    QFETCH(QVariantList, previous);
    QFETCH(QVariantList, current);
    QFETCH(int, level);
    const std::vector<QVariant> a(previous.begin(), previous.end());
    const std::vector<QVariant> b(current.begin(), current.end());
    QCOMPARE(GroupBreaks::breakLevel(a, b), level);
}

void LayoutRulesTest::groupSpan_data()
{
    // Two groups; rows 0-4: outer A (rows 0-2: inner 1, rows 3-4: inner 2), rows 5-6: outer B.
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<double>("height");
    // Details 10 each; headers 5 (outer) and 3 (inner); footers 2 (outer) and 1 (inner).
    QTest::newRow("outer A") << 0 << 0 << 5 << (5 * 10 + 5 + 2 * 3 + 2 * 1 + 2.0);
    QTest::newRow("inner 1") << 1 << 0 << 3 << (3 * 10 + 3 + 1.0);
    QTest::newRow("inner 2") << 1 << 3 << 5 << (2 * 10 + 3 + 1.0);
    QTest::newRow("outer B, last rows") << 0 << 5 << 7 << (2 * 10 + 5 + 3 + 1 + 2.0);
}

void LayoutRulesTest::groupSpan()
{
    QFETCH(int, level);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(double, height);
    const std::vector<quint8> levels{0, 2, 2, 1, 2, 0, 2};
    QCOMPARE(GroupBreaks::groupEnd(levels, level, start), end);
    const double measured =
        GroupBreaks::groupHeight(levels, level, start, end, [](int) { return 10.0; }, {5.0, 3.0}, {2.0, 1.0});
    QCOMPARE(measured, height);
}

void LayoutRulesTest::totals()
{
    Total count(CalcKind::Count);
    Total sum(CalcKind::Sum);
    for (const QVariant &v : {QVariant(1.5), QVariant(), QVariant(QStringLiteral("2.25")), QVariant(3)}) {
        count.add(v);
        sum.add(v);
    }
    QCOMPARE(count.value(), 4.0); // empty values count too
    QCOMPARE(sum.value(), 6.75);  // and add nothing
    const DisplayFormat weight(QStringLiteral("#,0.000;-#,0.000"));
    QCOMPARE(Total::text(0.0, weight, true), QString());
    QCOMPARE(Total::text(0.0, weight, false), QStringLiteral("0,000"));
    QCOMPARE(Total::text(-1234.5, weight, true), QStringLiteral("-1.234,500"));
    sum.reset();
    QCOMPARE(sum.value(), 0.0);
}

QTEST_GUILESS_MAIN(LayoutRulesTest)
#include "tst_layoutrules.moc"
