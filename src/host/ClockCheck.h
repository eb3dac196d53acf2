#pragma once

#include <QDateTime>

namespace r13::host {

// The most the local clock may differ from the database server's, either way, before a modal
// report is refused: 3 hours, as 0.125 of a day.
inline constexpr qint64 maxClockDifferenceMs = 3 * 60 * 60 * 1000;

// True when local is within maxClockDifferenceMs of server; exactly 3 hours still agrees.
// Both are compared as the wall-clock times they show, to the millisecond, as the suite's day
// numbers are: a change of daylight saving time between them counts as the hours shown.
bool clocksAgree(const QDateTime &server, const QDateTime &local);

} // namespace r13::host
