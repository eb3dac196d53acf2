#include "host/ClockCheck.h"

namespace r13::host {

namespace {

// The time as the clock shows it, in whole milliseconds: no time zone, and no floating-point
// rounding to lose "exactly 3 hours".
qint64 wallClockMs(const QDateTime &time)
{
    return time.date().toJulianDay() * 86400000LL + time.time().msecsSinceStartOfDay();
}

} // namespace

bool clocksAgree(const QDateTime &server, const QDateTime &local)
{
    if (!server.isValid() || !local.isValid())
        return false;
    const qint64 difference = wallClockMs(local) - wallClockMs(server);
    return difference >= -maxClockDifferenceMs && difference <= maxClockDifferenceMs;
}

} // namespace r13::host
