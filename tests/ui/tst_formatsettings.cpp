#include "ui/FormatSettings.h"
#include "ui/WaitCursor.h"

#include <QGuiApplication>
#include <QtTest>
#include <limits>

using namespace r13;

class tst_FormatSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatsNumbers_data();
    void formatsNumbers();
    void datesUseTheShortDateFormat();
    void followsChangedSettings();
    void waitCursorNestsAndRestores();
};

void tst_FormatSettings::formatsNumbers_data()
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
    QTest::newRow("rounds to the decimals") << 2.36 << 1 << "2,4"
                                            << "2,4";
    QTest::newRow("three digits need no group") << 999.0 << 0 << "999"
                                                << "999";
    QTest::newRow("negative") << -1234.5 << 2 << "-1234,50"
                              << "-1.234,50";
    QTest::newRow("negative rounding to zero has no sign") << -0.001 << 2 << "0,00"
                                                           << "0,00";
    QTest::newRow("zero") << 0.0 << 2 << "0,00"
                          << "0,00";
    QTest::newRow("not a number formats as zero") << std::numeric_limits<double>::quiet_NaN() << 1 << "0,0"
                                                  << "0,0";
}

void tst_FormatSettings::formatsNumbers()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, fixed);
    QFETCH(QString, grouped);

    QCOMPARE(ui::formatFixed(value, decimals), fixed);
    QCOMPARE(ui::formatNumber(value, decimals), grouped);
}

void tst_FormatSettings::datesUseTheShortDateFormat()
{
    QCOMPARE(ui::formatDate(QDate(2024, 3, 7)), QStringLiteral("07/03/2024"));
    QCOMPARE(ui::parseDate(QStringLiteral("07/03/2024")), QDate(2024, 3, 7));
    QVERIFY(!ui::parseDate(QStringLiteral("2024-03-07")).isValid());
    QVERIFY(!ui::parseDate(QStringLiteral("31/02/2024")).isValid());
    QCOMPARE(ui::formatDate(QDate()), QString());
}

void tst_FormatSettings::followsChangedSettings()
{
    const ui::FormatSettings saved = ui::formatSettings();
    ui::FormatSettings other;
    other.decimalSeparator = QLatin1Char('.');
    other.thousandSeparator = QLatin1Char(',');
    ui::setFormatSettings(other);
    const QString grouped = ui::formatNumber(1234.5, 2);
    ui::setFormatSettings(saved);
    QCOMPARE(grouped, QStringLiteral("1,234.50"));
    QCOMPARE(ui::formatNumber(1234.5, 2), QStringLiteral("1.234,50"));
}

void tst_FormatSettings::waitCursorNestsAndRestores()
{
    QVERIFY(!QGuiApplication::overrideCursor());
    {
        ui::WaitCursor outer;
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            ui::WaitCursor inner;
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(QGuiApplication::overrideCursor());
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(tst_FormatSettings)
#include "tst_formatsettings.moc"
