#include "ui/FormatSettings.h"

#include <cmath>

namespace r13::ui {

namespace {

FormatSettings &settings()
{
    static FormatSettings current;
    return current;
}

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
        text += settings().decimalSeparator + parts.fraction;
    return text;
}

} // namespace

const FormatSettings &formatSettings()
{
    return settings();
}

void setFormatSettings(const FormatSettings &newSettings)
{
    settings() = newSettings;
}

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
        if (i > 0 && (length - i) % 3 == 0)
            grouped += settings().thousandSeparator;
        grouped += parts.integer.at(i);
    }
    return joinParts(parts, grouped);
}

QString formatDate(const QDate &date)
{
    return date.isValid() ? date.toString(settings().shortDateFormat) : QString();
}

QDate parseDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), settings().shortDateFormat);
}

} // namespace r13::ui
