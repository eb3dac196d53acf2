// Number and date pictures applied to any double: the report's display formats, the library's
// fixed and grouped numbers, the short date, and the Oracle date formats of TO_CHAR / TO_DATE.
#include "FuzzCheck.h"
#include "formats/DateTexts.h"
#include "formats/NumberTexts.h"
#include "reporting/model/DisplayFormat.h"
#include "reporting/model/NumberFormat.h"
#include "suitedb/EmbeddedSession.h"
#include "suitedb/OracleDate.h"

#include <QRegularExpression>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

using r13::fuzz::check;
using r13::fuzz::InputReader;
namespace reporting = r13::reporting;
namespace suitedb = r13::suitedb;
namespace formats = r13::formats;

namespace {

// Reads "-1.234,5678" (Brazilian separators) back into a double.
double brazilianNumber(QString text)
{
    // The grouping dots must go before the comma becomes a dot, or the decimal point would be
    // removed with them: "-1.234,5678" turns into "-1234,5678" and then "-1234.5678".
    text.remove(QLatin1Char('.'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text.toDouble();
}

// Expects a finite value; the caller leaves out infinities and NaN, which could not match the
// digit pattern.
void checkReportNumber(double value)
{
    const QString text = reporting::NumberFormat(QStringLiteral("#,0.000;-#,0.000")).format(value);
    // Static, so the pattern is compiled once and not for each input.
    static const QRegularExpression shape(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{3}$"));
    const QString detail = QString::number(value, 'g', 17) + QStringLiteral(" -> ") + text;
    check(shape.match(text).hasMatch(), "report number is not #,0.000", detail);
    // Allows half a unit of the third decimal, plus a relative share for the limits of a double:
    // at 1e9 that share adds 0.001.
    check(std::fabs(brazilianNumber(text) - value) <= 0.0005 + std::fabs(value) * 1e-12,
          "report number is off", detail);
}

// Unlike the report check, this one takes any double, and it expects infinities and NaN to be
// shown as zero.
void checkFixed(double value, int decimals)
{
    const QString fixed = formats::formatFixed(value, decimals);
    const QString grouped = formats::formatNumber(value, decimals);
    const QString detail = QString::number(value, 'g', 17) + QStringLiteral(" -> ") + fixed;
    // With no decimals the comma must be missing too, hence two patterns.
    const QString pattern =
        decimals > 0 ? QStringLiteral("^-?\\d+,\\d{%1}$").arg(decimals) : QStringLiteral("^-?\\d+$");
    check(QRegularExpression(pattern).match(fixed).hasMatch(), "fixed number shape", detail);
    check(QString(grouped).remove(QLatin1Char('.')) == fixed, "grouping changed the digits", grouped);
    const double shown = brazilianNumber(fixed);
    const double expected = std::isfinite(value) ? value : 0.0;
    // From 1e15 on only the shape is checked, not the amount. Below that, two decimals allow an
    // error of 0.005 plus the relative share.
    if (std::fabs(expected) < 1e15)
        check(std::fabs(shown - expected) <= 0.5 * std::pow(10.0, -decimals) + std::fabs(expected) * 1e-12,
              "fixed number is off", detail);
}

void checkShortDate(const QString &text, int dayOffset)
{
    // Most fuzzed text is no date and is passed over. A text that does parse need not be written
    // the way formatDate writes it, so dates are compared, not texts.
    const QDate parsed = formats::parseDate(text);
    if (parsed.isValid())
        check(formats::parseDate(formats::formatDate(parsed)) == parsed, "short date does not read back",
              text);
    // Day 0 is 30/12/1899, so an offset of 45000 is 15/03/2023. Dates outside the years 1 to 9999
    // are formatted but need not read back.
    const QDate date = QDate(1899, 12, 30).addDays(dayOffset);
    check(formats::parseDate(formats::formatDate(date)) == date || date.year() < 1 || date.year() > 9999,
          "a formatted date does not read back", formats::formatDate(date));
    check(formats::formatDate(QDate()).isEmpty(), "an invalid date has text");
}

// Two separate checks: any day number of the years 1 to 9999 must format with any picture, and a
// text that parses must survive being formatted and parsed again.
void checkOracleDate(double value, const QString &picture, const QString &text)
{
    try {
        (void)suitedb::formatOracleDate(value, picture);
    } catch (const suitedb::SuiteDbError &) {
        // Day numbers of 01/01/0001 and 01/01/10000.
        check(!(value >= -693593.0 && value < 2958466.0),
              "TO_CHAR refused a day number of the years 1 to 9999", QString::number(value, 'g', 17));
    }
    double parsed = 0;
    try {
        parsed = suitedb::parseOracleDate(text, picture);
    } catch (const suitedb::SuiteDbError &) {
        return;
    }
    check(std::isfinite(parsed), "TO_DATE gave no finite day number", text);
    // HH is the 12-hour clock on output only, and YY beside YYYY reads as 20YY whatever YYYY said;
    // the rest must read back to the same instant.
    const QString upper = picture.toUpper();
    // The longer codes are removed before looking for the shorter ones inside them. "HH24:MI"
    // leaves ":MI" and goes on, while "HH:MI" stops here; "DD/MM/YYYY" goes on, while "YYYY YY"
    // stops.
    if (QString(upper).remove(QStringLiteral("HH24")).contains(QStringLiteral("HH")) ||
        (upper.contains(QStringLiteral("YYYY")) &&
         QString(upper).remove(QStringLiteral("YYYY")).contains(QStringLiteral("YY"))))
        return;
    const auto again = suitedb::formatOracleDate(parsed, picture);
    check(again.has_value(), "a format that parsed does not format", picture);
    double reparsed = 0;
    try {
        reparsed = suitedb::parseOracleDate(*again, picture);
    } catch (const suitedb::SuiteDbError &error) {
        // check(false) aborts, so `reparsed` is compared below only after a parse that succeeded.
        check(false, "TO_CHAR text does not parse back",
              *again + QLatin1Char(' ') + QString::fromUtf8(error.what()));
    }
    check(reparsed == parsed, "TO_CHAR / TO_DATE round trip", text + QStringLiteral(" -> ") + *again);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    InputReader in(data, size);
    // Input layout: this byte, eight bytes for the value, the picture up to a zero byte, and the
    // rest as text. Bit 0 selects the plausible value, built from a signed 32-bit number, low byte
    // first, over a power of two: 1234 with a fifth byte of 3 gives 1234 / 8 = 154.25. The upper
    // four bits give the decimals, 0 to 15.
    const unsigned char flags = in.byte();
    double value = 0;
    // Short input is padded with zeros, so the copy and the byte reads below find all eight bytes.
    const QByteArray raw = in.bytes(sizeof value).leftJustified(sizeof value, '\0');
    std::memcpy(&value, raw.constData(), sizeof value);
    // Half the inputs take a plausible value (a weight, a day number) rather than raw bits.
    if (flags & 1)
        value =
            double(qint32(std::uint32_t(raw.at(0) & 0xff) | std::uint32_t(raw.at(1) & 0xff) << 8 |
                          std::uint32_t(raw.at(2) & 0xff) << 16 | std::uint32_t(raw.at(3) & 0xff) << 24)) /
            double(1 << (raw.at(4) & 15));
    const QString picture = QString::fromUtf8(in.field());
    const QString text = QString::fromUtf8(in.rest());

    (void)reporting::NumberFormat(picture).format(value);
    // The results are dropped: these calls only have to return without crashing. The integer case
    // replaces values that do not fit 64 bits with 0, because converting them would be undefined.
    const reporting::DisplayFormat display(picture);
    (void)display.format(QVariant(value));
    (void)display.format(QVariant(qlonglong(std::isfinite(value) && std::fabs(value) < 9e18 ? value : 0)));
    // Wide enough to pass the year 10000, since day 2958465 is 31/12/9999, yet small enough for
    // the date arithmetic and the cast to int.
    if (std::isfinite(value) && std::fabs(value) < 3e6) {
        const QDateTime when = suitedb::dateTimeOfDayNumber(value);
        (void)display.format(QVariant(when));
        (void)display.format(QVariant(when.date()));
        (void)display.format(QVariant(when.time()));
    }
    if (std::isfinite(value))
        checkReportNumber(value);
    checkFixed(value, flags >> 4);
    checkShortDate(text, int(std::isfinite(value) && std::fabs(value) < 3e6 ? value : 0));
    checkOracleDate(value, picture, text);
    return 0;
}
