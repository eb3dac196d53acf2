#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Date and time texts: the short date of the format settings, with the time of day after it.
namespace r13::formats {

// "dd/MM/yyyy" by default (a QDate pattern).
QString shortDatePattern();
// The short date and "hh:mm:ss".
QString dateTimePattern();
// The short date and "hh:mm".
QString dateTimeMinutesPattern();

// date in the short date format; an invalid date gives an empty text.
QString formatDate(const QDate &date);
// The short date with "hh:mm:ss"; an invalid value gives an empty text.
QString formatDateTime(const QDateTime &value);
// The short date alone at midnight, else with "hh:mm:ss"; an invalid value gives an empty text.
QString formatDateOrDateTime(const QDateTime &value);

// text read with the short date format; an invalid QDate when it does not match.
QDate parseDate(const QString &text);

// The fixed forms of texts that others read back, which must not follow the user's settings:
// statements (TO_DATE(..., 'DD/MM/YYYY')), the daily log, saved filters and the batch options.
// "dd/MM/yyyy", and with "hh:mm:ss" or "hh:mm".
QString fixedDatePattern();
QString fixedDateTimePattern();
QString fixedDateTimeMinutesPattern();
// date in the fixed form; an invalid date gives an empty text.
QString formatFixedDate(const QDate &date);
// text read in the fixed form; an invalid QDate when it does not match.
QDate parseFixedDate(const QString &text);

} // namespace r13::formats
