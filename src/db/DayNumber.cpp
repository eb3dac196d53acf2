#include "db/DayNumber.h"

#include <cmath>

namespace r13::db {

namespace {

constexpr qint64 msPerDay = 24LL * 60 * 60 * 1000;

QDate epoch()
{
    return QDate(1899, 12, 30);
}

} // namespace

double toDayNumber(const QDate &date)
{
    return double(epoch().daysTo(date));
}

double toDayNumber(const QDateTime &dateTime)
{
    const double days = toDayNumber(dateTime.date());
    const double fraction = double(dateTime.time().msecsSinceStartOfDay()) / double(msPerDay);
    // Before the epoch the fraction still counts forwards from the day's midnight, so the
    // magnitude grows away from zero (-1.25 is 29/12/1899 06:00).
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime fromDayNumber(double dayNumber)
{
    if (!std::isfinite(dayNumber) || std::fabs(dayNumber) > 3.0e6)
        return {};
    const double whole = std::trunc(dayNumber);
    qint64 ms = std::llround(std::fabs(dayNumber - whole) * double(msPerDay));
    qint64 days = qint64(whole);
    if (ms >= msPerDay) { // 23:59:59.9996 rounds into the next day
        ms -= msPerDay;
        days += dayNumber < 0 ? -1 : 1;
    }
    return QDateTime(epoch().addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

} // namespace r13::db
