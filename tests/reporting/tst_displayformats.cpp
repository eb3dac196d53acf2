/*
 * Checks how number pictures and display formats turn values into the text a report prints. Each
 * data function lists a picture, a value and the expected text, and its test builds a new
 * formatter for each row, so no row depends on another. Numbers go straight to NumberFormat, while
 * values of mixed types go through DisplayFormat, which must also deal with nulls, text and dates.
 * Pictures are written with a point for decimals and a comma for thousands; the output has them
 * the Brazilian way round.
 */
#include "reporting/model/DisplayFormat.h"
#include "reporting/model/NumberFormat.h"

#include <QDateTime>
#include <QTest>

using namespace r13::reporting;

class FormatsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void number_data();
    void number();
    void value_data();
    void value();
};

void FormatsTest::number_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // The part before the semicolon serves positive numbers and zero, the part after it negative
    // ones. A zero digit is always printed, a # just when needed.
    const QString weight = QStringLiteral("#,0.000;-#,0.000");
    QTest::newRow("weight positive") << weight << 1234.567 << QStringLiteral("1.234,567");
    QTest::newRow("weight negative") << weight << -1234.567 << QStringLiteral("-1.234,567");
    QTest::newRow("weight millions") << weight << 1234567.5 << QStringLiteral("1.234.567,500");
    QTest::newRow("weight zero") << weight << 0.0 << QStringLiteral("0,000");
    // Rounding to three places carries into the integer part: 0.9996 becomes 1,000 and not 0,1000.
    QTest::newRow("weight rounds up") << weight << 0.9996 << QStringLiteral("1,000");
    // The value is negative but rounds to zero at three places, so the sign must be judged after
    // rounding; otherwise "-0,000" would print.
    QTest::newRow("tiny negative is zero, no sign") << weight << -0.0001 << QStringLiteral("0,000");
    QTest::newRow("count grouping") << QStringLiteral("#,0") << 10000.0 << QStringLiteral("10.000");
    QTest::newRow("count under a thousand") << QStringLiteral("#,0") << 999.0 << QStringLiteral("999");
    QTest::newRow("no negative section adds sign")
        << QStringLiteral("0.00") << -2.5 << QStringLiteral("-2,50");
    QTest::newRow("optional digits trimmed") << QStringLiteral("0.##") << 2.5 << QStringLiteral("2,5");
    QTest::newRow("optional integer dropped") << QStringLiteral("#.00") << 0.5 << QStringLiteral(",50");
    QTest::newRow("minimum integer digits") << QStringLiteral("000") << 7.0 << QStringLiteral("007");
    QTest::newRow("literal prefix and suffix")
        << QStringLiteral("R$ #,##0.00") << 1500.0 << QStringLiteral("R$ 1.500,00");
    // 12.25 is exact in binary, so this is a true tie, and it rounds away from zero to 12,3.
    // Rounding to the even digit would give 12,2.
    QTest::newRow("quoted suffix") << QStringLiteral("#,0.0\" kg\"") << 12.25 << QStringLiteral("12,3 kg");
    QTest::newRow("negative section in brackets")
        << QStringLiteral("#,0;(#,0)") << -1500.0 << QStringLiteral("(1.500)");
    // A third section replaces the whole text of a zero.
    QTest::newRow("zero section") << QStringLiteral("#,0;-#,0;zero") << 0.0 << QStringLiteral("zero");
    QTest::newRow("no picture") << QString() << 1.5 << QStringLiteral("1,5");
}

void FormatsTest::number()
{
    QFETCH(QString, picture);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(NumberFormat(picture).format(value), expected);
}

void FormatsTest::value_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    const QDateTime moment(QDate(2026, 3, 9), QTime(7, 5, 4));
    // A null gives an empty text even with a picture that would print 0,000 for zero.
    QTest::newRow("null prints nothing") << QStringLiteral("#,0.000") << QVariant() << QString();
    QTest::newRow("text as is") << QString() << QVariant(QStringLiteral("UE, CHILE"))
                                << QStringLiteral("UE, CHILE");
    QTest::newRow("integer plain") << QString() << QVariant(4812) << QStringLiteral("4812");
    QTest::newRow("double Brazilian decimal") << QString() << QVariant(38.25) << QStringLiteral("38,25");
    QTest::newRow("integer with picture")
        << QStringLiteral("#,0") << QVariant(12345) << QStringLiteral("12.345");
    QTest::newRow("date default") << QString() << QVariant(QDate(2026, 3, 9)) << QStringLiteral("09/03/2026");
    QTest::newRow("date time default")
        << QString() << QVariant(moment) << QStringLiteral("09/03/2026 07:05:04");
    // Without a picture, a time of exactly 00:00 is left out.
    QTest::newRow("midnight shows the date only")
        << QString() << QVariant(QDateTime(QDate(2026, 3, 9), QTime(0, 0))) << QStringLiteral("09/03/2026");
    QTest::newRow("month m, minutes n")
        << QStringLiteral("dd/mm/yyyy hh:nn") << QVariant(moment) << QStringLiteral("09/03/2026 07:05");
    // The same mm is the month in the row above. Read as the month here, it would print 07:03.
    QTest::newRow("m after h is minutes")
        << QStringLiteral("hh:mm") << QVariant(moment) << QStringLiteral("07:05");
    QTest::newRow("time only") << QStringLiteral("hh:nn:ss") << QVariant(moment)
                               << QStringLiteral("07:05:04");
}

void FormatsTest::value()
{
    QFETCH(QString, picture);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(DisplayFormat(picture).format(value), expected);
}

// Formatting needs no fonts or windows, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(FormatsTest)
#include "tst_displayformats.moc"
