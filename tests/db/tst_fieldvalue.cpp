#include "db/DayNumber.h"
#include "db/DbError.h"
#include "db/FieldValue.h"
#include "support/Exceptions.h"

#include <QTest>

using namespace r13::db;

Q_DECLARE_METATYPE(r13::db::FieldType)

class tst_FieldValue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dayNumbers_data();
    void dayNumbers();
    void dayNumberRoundsToNextDay();
    void asString_data();
    void asString();
    void display_data();
    void display();
    void stored_data();
    void stored();
    void conversionErrorsNameTheField();
};

void tst_FieldValue::dayNumbers_data()
{
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<double>("dayNumber");

    QTest::newRow("epoch") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    QTest::newRow("1900-01-01") << QDateTime(QDate(1900, 1, 1), QTime(0, 0)) << 2.0;
    QTest::newRow("noon") << QDateTime(QDate(2023, 12, 4), QTime(12, 0)) << 45264.5;
    QTest::newRow("06:00") << QDateTime(QDate(2023, 12, 4), QTime(6, 0)) << 45264.25;
    QTest::newRow("before epoch") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
}

void tst_FieldValue::dayNumbers()
{
    QFETCH(QDateTime, dateTime);
    QFETCH(double, dayNumber);
    QCOMPARE(toDayNumber(dateTime), dayNumber);
    QCOMPARE(fromDayNumber(dayNumber), dateTime);
}

void tst_FieldValue::dayNumberRoundsToNextDay()
{
    // 10/03 + 0.99999 is 23:59:59.136; a hair under midnight must not print as 24:00.
    const double march10 = toDayNumber(QDate(2024, 3, 10));
    QCOMPARE(fromDayNumber(march10 + 0.99999), QDateTime(QDate(2024, 3, 10), QTime(23, 59, 59, 136)));
    QCOMPARE(fromDayNumber(march10 + 0.9999999999), QDateTime(QDate(2024, 3, 11), QTime(0, 0)));
    QVERIFY(!fromDayNumber(std::numeric_limits<double>::quiet_NaN()).isValid());
}

void tst_FieldValue::asString_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("whole double") << QVariant(7.0) << "7";
    QTest::newRow("big whole double") << QVariant(123456789012.0) << "123456789012";
    QTest::newRow("fraction") << QVariant(1234.5) << "1234.5";
    QTest::newRow("small fraction, no exponent") << QVariant(0.0001) << "0.0001";
    QTest::newRow("negative") << QVariant(-0.25) << "-0.25";
    QTest::newRow("int64") << QVariant(qlonglong(42)) << "42";
    QTest::newRow("date") << QVariant(QDateTime(QDate(2023, 12, 4), QTime(0, 0))) << "04/12/2023";
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2023, 12, 4), QTime(8, 5, 3)))
                               << "04/12/2023 08:05:03";
    QTest::newRow("text") << QVariant(QStringLiteral("DIANTEIRO")) << "DIANTEIRO";
}

void tst_FieldValue::asString()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(valueAsString(value), text);
}

void tst_FieldValue::display_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("decimal comma") << QVariant(1234.567) << "1234,567";
    QTest::newRow("whole") << QVariant(15.0) << "15";
    QTest::newRow("integer") << QVariant(3) << "3";
    QTest::newRow("date") << QVariant(QDateTime(QDate(2024, 3, 10), QTime(0, 0))) << "10/03/2024";
    QTest::newRow("text with dot kept") << QVariant(QStringLiteral("A.B")) << "A.B";
}

void tst_FieldValue::display()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(displayText(value), text);
}

void tst_FieldValue::stored_data()
{
    QTest::addColumn<QVariant>("raw");
    QTest::addColumn<FieldType>("type");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("int32 from double rounds") << QVariant(2.6) << FieldType::Int32 << 0 << QVariant(3);
    QTest::newRow("int16 from int64") << QVariant(qlonglong(12)) << FieldType::Int16 << 0 << QVariant(12);
    QTest::newRow("double from int64") << QVariant(qlonglong(12)) << FieldType::Double << 0 << QVariant(12.0);
    QTest::newRow("whole Bcd") << QVariant(12.0) << FieldType::Bcd << 0 << QVariant(qlonglong(12));
    QTest::newRow("date from day number") << QVariant(45264.5) << FieldType::DateTimeStamp << 0
                                          << QVariant(QDateTime(QDate(2023, 12, 4), QTime(12, 0)));
    QTest::newRow("date from ISO text")
        << QVariant(QStringLiteral("2023-12-04 08:00:00")) << FieldType::DateTime << 0
        << QVariant(QDateTime(QDate(2023, 12, 4), QTime(8, 0)));
    QTest::newRow("text from number")
        << QVariant(qlonglong(5)) << FieldType::String << 0 << QVariant(QStringLiteral("5"));
    QTest::newRow("null stays null") << QVariant() << FieldType::Int32 << 0 << QVariant();
    QTest::newRow("bad number becomes null")
        << QVariant(QStringLiteral("x")) << FieldType::Double << 0 << QVariant();
}

void tst_FieldValue::stored()
{
    QFETCH(QVariant, raw);
    QFETCH(FieldType, type);
    QFETCH(int, scale);
    QFETCH(QVariant, expected);
    const QVariant got = toStoredValue(raw, {type, 10, scale});
    QCOMPARE(got.userType(), expected.userType());
    QCOMPARE(got, expected);
}

void tst_FieldValue::conversionErrorsNameTheField()
{
    const auto e =
        r13::test::thrown<DbError>([] { valueAsDouble(QStringLiteral("abc"), QStringLiteral("PESO")); });
    QVERIFY2(e, "no error");
    QVERIFY(e->message().contains(QStringLiteral("PESO")));
    QVERIFY(e->message().contains(QStringLiteral("abc")));
    QCOMPARE(valueAsDouble(QStringLiteral("1,5"), QStringLiteral("PESO")), 1.5);
    QCOMPARE(valueAsInt64(QVariant(2.5), QStringLiteral("X")), qint64(3));
    QCOMPARE(valueAsDateTime(QVariant(45264.0), QStringLiteral("Data")),
             QDateTime(QDate(2023, 12, 4), QTime(0, 0)));
}

QTEST_GUILESS_MAIN(tst_FieldValue)
#include "tst_fieldvalue.moc"
