#pragma once

#include <QDate>
#include <QDateTime>

namespace r13::db {

// The suite's date-time: days since 30/12/1899 with the time of day as the fraction
// (local time, no zone). Times round to the millisecond.
double toDayNumber(const QDateTime &dateTime);
double toDayNumber(const QDate &date);

// An invalid QDateTime for NaN or infinities.
QDateTime fromDayNumber(double dayNumber);

} // namespace r13::db
