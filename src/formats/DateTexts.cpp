/*
 * Formats and parses dates in two parallel families: one takes its pattern from the format
 * settings at each call, the other from a constant. Both add the time through the same two
 * helpers, so their time parts stay alike.
 */
#include "formats/DateTexts.h"

#include "formats/FormatSettings.h"

namespace r13::formats {

namespace {

QString withSeconds(const QString &datePattern)
{
    // Case matters in the pattern: "mm" is minutes, while the "MM" of the date part is the month.
    return datePattern + QStringLiteral(" hh:mm:ss");
}

QString withMinutes(const QString &datePattern)
{
    return datePattern + QStringLiteral(" hh:mm");
}

QString formatWith(const QDate &date, const QString &pattern)
{
    return date.isValid() ? date.toString(pattern) : QString();
}

} // namespace

QString shortDatePattern()
{
    return formatSettings().shortDateFormat;
}

QString dateTimePattern()
{
    return withSeconds(shortDatePattern());
}

QString dateTimeMinutesPattern()
{
    return withMinutes(shortDatePattern());
}

QString formatDate(const QDate &date)
{
    return formatWith(date, shortDatePattern());
}

QString formatDateTime(const QDateTime &value)
{
    return value.isValid() ? value.toString(dateTimePattern()) : QString();
}

QString formatDateOrDateTime(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    // Midnight stands for "no time given": 00:00:00 shows the date alone, 00:00:01 shows the time
    // too.
    return value.time() == QTime(0, 0) ? value.toString(shortDatePattern())
                                       : value.toString(dateTimePattern());
}

QDate parseDate(const QString &text)
{
    // The whole text must fit the pattern, so a date followed by a time gives an invalid QDate.
    return QDate::fromString(text.trimmed(), shortDatePattern());
}

QString fixedDatePattern()
{
    return QStringLiteral("dd/MM/yyyy");
}

QString fixedDateTimePattern()
{
    return withSeconds(fixedDatePattern());
}

QString fixedDateTimeMinutesPattern()
{
    return withMinutes(fixedDatePattern());
}

QString formatFixedDate(const QDate &date)
{
    return formatWith(date, fixedDatePattern());
}

QDate parseFixedDate(const QString &text)
{
    // Reads back what formatFixedDate() wrote, even if the settings changed in between.
    return QDate::fromString(text.trimmed(), fixedDatePattern());
}

} // namespace r13::formats
