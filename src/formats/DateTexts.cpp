#include "formats/DateTexts.h"

#include "formats/FormatSettings.h"

namespace r13::formats {

QString shortDatePattern()
{
    return formatSettings().shortDateFormat;
}

QString dateTimePattern()
{
    return shortDatePattern() + QStringLiteral(" hh:mm:ss");
}

QString dateTimeMinutesPattern()
{
    return shortDatePattern() + QStringLiteral(" hh:mm");
}

QString formatDate(const QDate &date)
{
    return date.isValid() ? date.toString(shortDatePattern()) : QString();
}

QString formatDateTime(const QDateTime &value)
{
    return value.isValid() ? value.toString(dateTimePattern()) : QString();
}

QString formatDateOrDateTime(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    return value.time() == QTime(0, 0) ? value.toString(shortDatePattern())
                                       : value.toString(dateTimePattern());
}

QDate parseDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), shortDatePattern());
}

QString fixedDatePattern()
{
    return QStringLiteral("dd/MM/yyyy");
}

QString fixedDateTimePattern()
{
    return fixedDatePattern() + QStringLiteral(" hh:mm:ss");
}

QString fixedDateTimeMinutesPattern()
{
    return fixedDatePattern() + QStringLiteral(" hh:mm");
}

QString formatFixedDate(const QDate &date)
{
    return date.isValid() ? date.toString(fixedDatePattern()) : QString();
}

QDate parseFixedDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), fixedDatePattern());
}

} // namespace r13::formats
