/*
 * Checks how numbers and dates are written as text and read back, with a decimal comma, thousands
 * dots and day/month/year dates as the expected format. The table-driven tests take their rows
 * from the function with the same name plus _data, which Qt Test runs first, and each row must
 * stream its values in column order. The separators are settings shared by all the tests, so the
 * one that swaps them has to put them back before anything else formats a number.
 */
#include "formats/DateTexts.h"
#include "formats/FormatSettings.h"
#include "formats/NumberTexts.h"

#include <QtTest>
#include <limits>

using namespace r13;

class tst_Formats : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatsNumbers_data();
    void formatsNumbers();
    void datesUseTheShortDateFormat();
    void followsChangedSettings();
    void dateTimesShowTheTimeUnlessMidnight();
    void readsNumbersEachReaderItsOwnWay_data();
    void readsNumbersEachReaderItsOwnWay();
    void countsEveryArithmeticTypeButBoolAsNumber();
};

void tst_Formats::formatsNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("grouped");

    QTest::newRow("two decimals") << 1234.5 << 2 << "1234,50"
                                  << "1.234,50";
    QTest::newRow("three decimals, millions") << 1234567.891 << 3 << "1234567,891"
                                              << "1.234.567,891";
    QTest::newRow("no decimals") << 1234.0 << 0 << "1234"
                                 << "1.234";
    // 2.36 lies clear of a tie, so this row holds whichever way exact halves are rounded.
    QTest::newRow("rounds to the decimals") << 2.36 << 1 << "2,4"
                                            << "2,4";
    QTest::newRow("three digits need no group") << 999.0 << 0 << "999"
                                                << "999";
    QTest::newRow("negative") << -1234.5 << 2 << "-1234,50"
                              << "-1.234,50";
    // The sign is decided after rounding: -0.001 becomes zero at two decimals, so a leading minus
    // would be wrong.
    QTest::newRow("negative rounding to zero has no sign") << -0.001 << 2 << "0,00"
                                                           << "0,00";
    QTest::newRow("zero") << 0.0 << 2 << "0,00"
                          << "0,00";
    QTest::newRow("not a number formats as zero") << std::numeric_limits<double>::quiet_NaN() << 1 << "0,0"
                                                  << "0,0";
}

void tst_Formats::formatsNumbers()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, fixed);
    QFETCH(QString, grouped);

    // Both formatters round alike and differ only in the grouping: 1234.5 gives "1234,50" here and
    // "1.234,50" below.
    QCOMPARE(formats::formatFixed(value, decimals), fixed);
    QCOMPARE(formats::formatNumber(value, decimals), grouped);
}

void tst_Formats::datesUseTheShortDateFormat()
{
    QCOMPARE(formats::formatDate(QDate(2024, 3, 7)), QStringLiteral("07/03/2024"));
    QCOMPARE(formats::parseDate(QStringLiteral("07/03/2024")), QDate(2024, 3, 7));
    // Parsing is strict. Another field order is refused, and a day the month does not have gives
    // an invalid date instead of rolling over into March.
    QVERIFY(!formats::parseDate(QStringLiteral("2024-03-07")).isValid());
    QVERIFY(!formats::parseDate(QStringLiteral("31/02/2024")).isValid());
    QCOMPARE(formats::formatDate(QDate()), QString());
}

void tst_Formats::followsChangedSettings()
{
    // A copy, not a reference, so the old separators survive the change below.
    const formats::FormatSettings saved = formats::formatSettings();
    formats::FormatSettings other;
    other.decimalSeparator = QLatin1Char('.');
    other.thousandSeparator = QLatin1Char(',');
    formats::setFormatSettings(other);
    const QString grouped = formats::formatNumber(1234.5, 2);
    // Restored before the first comparison, because a failing QCOMPARE returns at once and would
    // leave the swapped separators to later tests.
    formats::setFormatSettings(saved);
    QCOMPARE(grouped, QStringLiteral("1,234.50"));
    QCOMPARE(formats::formatNumber(1234.5, 2), QStringLiteral("1.234,50"));
}

void tst_Formats::dateTimesShowTheTimeUnlessMidnight()
{
    const QDateTime midnight(QDate(2024, 3, 7), QTime(0, 0));
    const QDateTime afternoon(QDate(2024, 3, 7), QTime(14, 5, 9));
    // A time of exactly 00:00:00 counts as "date only" here, while formatDateTime writes it out.
    QCOMPARE(formats::formatDateOrDateTime(midnight), QStringLiteral("07/03/2024"));
    QCOMPARE(formats::formatDateOrDateTime(afternoon), QStringLiteral("07/03/2024 14:05:09"));
    QCOMPARE(formats::formatDateTime(midnight), QStringLiteral("07/03/2024 00:00:00"));
    QCOMPARE(afternoon.toString(formats::dateTimeMinutesPattern()), QStringLiteral("07/03/2024 14:05"));
    QCOMPARE(formats::formatDateOrDateTime(QDateTime()), QString());
}

void tst_Formats::readsNumbersEachReaderItsOwnWay_data()
{
    // The three readers and their answer for each text; nan means "no number".
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<double>("decimal");
    QTest::addColumn<double>("whole");

    // NaN compares unequal even to itself, so it serves only as a marker and has to be tested with
    // isnan.
    const double no = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("whole") << " 1234 " << 1234.0 << 1234.0 << 1234.0;
    QTest::newRow("decimal comma") << "7,5" << 7.5 << 7.5 << no;
    // Only parseNumber takes the dot as a thousands separator. The other two refuse the text, so
    // "1.234" is not read as a little over one.
    QTest::newRow("thousands dot") << "1.234" << 1234.0 << no << no;
    QTest::newRow("both separators") << "1.234,5" << 1234.5 << no << no;
    QTest::newRow("negative") << "-7" << -7.0 << -7.0 << -7.0;
    QTest::newRow("empty") << "" << no << no << no;
    QTest::newRow("letters") << "12a" << no << no << no;
}

void tst_Formats::readsNumbersEachReaderItsOwnWay()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QFETCH(double, decimal);
    QFETCH(double, whole);

    // QCOMPARE returns from this lambda only, so a mismatch in one reader is recorded and the next
    // one still runs. The value is compared only on success, which leaves the result of a failed
    // read open.
    const auto check = [](bool ok, double read, double expected) {
        QCOMPARE(ok, !std::isnan(expected));
        if (ok)
            QCOMPARE(read, expected);
    };
    bool ok = false;
    const double readNumber = formats::parseNumber(text, &ok);
    check(ok, readNumber, number);
    // The same flag is passed again, so each reader must write it on failure too: for "7,5" it is
    // true after this call and must be false after parseWhole.
    const double readDecimal = formats::parseDecimal(text, &ok);
    check(ok, readDecimal, decimal);
    const double readWhole = double(formats::parseWhole(text, &ok));
    check(ok, readWhole, whole);
}

void tst_Formats::countsEveryArithmeticTypeButBoolAsNumber()
{
    QVERIFY(formats::isNumber(QVariant(int(1))));
    QVERIFY(formats::isNumber(QVariant(qlonglong(1))));
    // Qt keeps long as a type of its own beside int and qlonglong, even where the sizes match, so
    // it needs its own check.
    QVERIFY(formats::isNumber(QVariant::fromValue(long(1))));
    QVERIFY(formats::isNumber(QVariant(1.5)));
    QVERIFY(formats::isNumber(QVariant(1.5f)));
    QVERIFY(!formats::isNumber(QVariant(true)));
    QVERIFY(!formats::isNumber(QVariant(QStringLiteral("1"))));
    QVERIFY(!formats::isNumber(QVariant()));
}

QTEST_GUILESS_MAIN(tst_Formats)
#include "tst_formats.moc"
