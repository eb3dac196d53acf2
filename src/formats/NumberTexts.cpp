/*
 * Converts between numbers and text using the separators of the current format settings. Both
 * formatters split the value into sign, integer and fraction digits with fixedParts() and
 * reassemble them with joinParts(). The readers turn their text into C-locale form and let QLocale
 * do the parsing; those returning a double also refuse infinity and NaN.
 */
#include "formats/NumberTexts.h"

#include "formats/FormatSettings.h"

#include <QLocale>
#include <cmath>

namespace r13::formats {

namespace {

// The sign is kept apart from the digits so that grouping counts digits only and a rounded zero
// can drop it.
struct FixedParts {
    bool negative = false;
    QString integer;
    QString fraction;
};

FixedParts fixedParts(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0.0;
    decimals = qBound(0, decimals, 255);
    // QString::number() writes a point whatever the locale: 1234.5 with 2 decimals gives
    // "1234.50", split into "1234" and "50". With 0 decimals there is no point and the fraction
    // stays empty.
    QString text = QString::number(value, 'f', decimals);
    FixedParts parts;
    if (text.startsWith(QLatin1Char('-'))) {
        parts.negative = true;
        text.remove(0, 1);
    }
    const int point = text.indexOf(QLatin1Char('.'));
    parts.integer = point < 0 ? text : text.left(point);
    parts.fraction = point < 0 ? QString() : text.mid(point + 1);
    // -0.001 rounds to zero: show "0,00", not "-0,00".
    const auto isZero = [](const QString &digits) {
        for (const QChar c : digits)
            if (c != QLatin1Char('0'))
                return false;
        return true;
    };
    if (isZero(parts.integer) && isZero(parts.fraction))
        parts.negative = false;
    return parts;
}

QString joinParts(const FixedParts &parts, const QString &integer)
{
    QString text;
    if (parts.negative)
        text += QLatin1Char('-');
    text += integer;
    if (!parts.fraction.isEmpty())
        text += formatSettings().decimalSeparator + parts.fraction;
    return text;
}

// Needs a non-null ok already set by the parser. Text such as "inf" parses successfully, so
// finiteness is checked separately.
double finiteOrFail(double value, bool *ok)
{
    if (*ok && std::isfinite(value))
        return value;
    *ok = false;
    return 0;
}

} // namespace

QString formatFixed(double value, int decimals)
{
    const FixedParts parts = fixedParts(value, decimals);
    return joinParts(parts, parts.integer);
}

QString formatNumber(double value, int decimals)
{
    const FixedParts parts = fixedParts(value, decimals);
    QString grouped;
    const qsizetype length = parts.integer.size();
    for (qsizetype i = 0; i < length; ++i) {
        // A separator goes in where a multiple of three digits remains: "1234" gets one before the
        // 2. The i > 0 test keeps "123" from starting with one.
        if (i > 0 && (length - i) % 3 == 0)
            grouped += formatSettings().thousandSeparator;
        grouped += parts.integer.at(i);
    }
    return joinParts(parts, grouped);
}

bool isNumber(const QVariant &value)
{
    // Looks at the stored type, not at convertibility: the text "12" is no number here.
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

double parseNumber(const QString &text, bool *ok)
{
    const FormatSettings &format = formatSettings();
    QString normalised = text.trimmed();
    // Thousands separators must go first; otherwise the point that replaces the decimal comma
    // would be removed too. "1.234,5" becomes "1234,5", then "1234.5". Group positions are not
    // checked, so "1.2" reads as 12.
    normalised.remove(format.thousandSeparator).replace(format.decimalSeparator, QLatin1Char('.'));
    return finiteOrFail(QLocale::c().toDouble(normalised, ok), ok);
}

double parseDecimal(const QString &text, bool *ok)
{
    QString number = text.trimmed();
    const QChar decimal = formatSettings().decimalSeparator;
    // A typed point must be refused before the replacement below, or "1.234" would pass as 1.234.
    // The test lapses when the point is itself the decimal separator.
    if (number.isEmpty() || (decimal != QLatin1Char('.') && number.contains(QLatin1Char('.')))) {
        *ok = false;
        return 0;
    }
    number.replace(decimal, QLatin1Char('.'));
    return finiteOrFail(QLocale::c().toDouble(number, ok), ok);
}

qint64 parseWhole(const QString &text, bool *ok)
{
    // The format settings play no part here. A value beyond the qint64 range sets *ok to false and
    // gives 0.
    return QLocale::c().toLongLong(text.trimmed(), ok);
}

} // namespace r13::formats
