/*
 * Checks how order lines, search results and family references turn into numbers, and what the
 * error says when they can't. Qt Test runs orderLines and searchResults once for each row added by
 * their _data slots, and both hand a lambda to expectConversion, which demands either the value or
 * a ConversionError. familyReference has no rows and checks its two cases directly.
 */
#include "report/request/FilterConversions.h"
#include "support/Exceptions.h"

#include <QtTest>

using namespace r13::report;

namespace {

// convert gives value or, where error is not empty, fails with a message that contains error.
template <class T, class Convert> void expectConversion(Convert convert, const T &value, const QString &error)
{
    T got{};
    const auto thrown = r13::test::thrownMessage<ConversionError>([&] { got = convert(); });
    // Passes when exactly one of the two holds: a ConversionError was thrown, or no error was
    // expected. A failed QVERIFY2 returns from this helper only, so callers keep the call as their
    // last statement.
    QVERIFY2(thrown.has_value() != error.isEmpty(), qPrintable(thrown.value_or(QStringLiteral("no error"))));
    if (thrown)
        QVERIFY2(thrown->contains(error), qPrintable(*thrown));
    else
        QCOMPARE(got, value);
}

} // namespace

// What a person typed or picked becomes a number, or a Portuguese message naming the value.
class tst_FilterConversions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void orderLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<qint32>("value");
        QTest::addColumn<QString>("error"); // empty: converts
        QTest::newRow("plain") << "12" << 12 << "";
        QTest::newRow("blanks around") << "  15\t" << 15 << "";
        QTest::newRow("largest 32-bit") << "2147483647" << 2147483647 << "";
        // One past the qint32 maximum in the row above; the 0 in error rows is not compared.
        QTest::newRow("beyond 32 bits") << "2147483648" << 0 << "\"2147483648\"";
        QTest::newRow("decimal") << "12,5" << 0 << "\"12,5\"";
        QTest::newRow("letters") << "OP12" << 0 << "\"OP12\"";
    }

    void orderLines()
    {
        QFETCH(QString, line);
        QFETCH(qint32, value);
        QFETCH(QString, error);
        expectConversion([&] { return orderNumberFromLine(line); }, value, error);
    }

    void searchResults_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("code") << "30" << 30.0 << "";
        // The dot groups thousands and the comma starts the decimals.
        QTest::newRow("library's decimal comma") << "1.234,5" << 1234.5 << "";
        QTest::newRow("empty list (OK on no row)") << "" << 0.0 << "nenhum código";
        QTest::newRow("not a number") << "abc" << 0.0 << "\"abc\"";
    }

    void searchResults()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(QString, error);
        expectConversion([&] { return codeFromSearch(text); }, value, error);
    }

    void familyReference()
    {
        QCOMPARE(referenceFromText(QStringLiteral("3"), 30), 3);
        // If nothing is thrown the message is empty, so the check for the family number fails.
        const QString message = r13::test::thrownMessage<ConversionError>([] {
                                    referenceFromText(QString(), 50);
                                }).value_or(QString());
        QVERIFY2(message.contains(QStringLiteral("família 50")), qPrintable(message));
    }
};

QTEST_APPLESS_MAIN(tst_FilterConversions)
#include "tst_filterconversions.moc"
