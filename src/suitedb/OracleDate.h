#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace r13::suitedb {

// Dates in the suite database are day numbers counted from 30 December 1899, the time of day
// as the fraction (0.5 is noon), to the second.
double dayNumber(const QDateTime &dateTime);
double dayNumber(const QDate &date);
// Invalid for a day number outside the years 1 to 9999.
QDateTime dateTimeOfDayNumber(double days);

// Oracle date formats the suite's statements use: DD, MM, YYYY, YY, HH24, HH, MI, SS and the
// separators / : - . , and blank. Returns nothing for a format element it does not know; throws
// SuiteDbError with an ORA- message when `days` is no date of the years 1 to 9999.
std::optional<QString> formatOracleDate(double days, const QString &format);
// Parses `text` by `format`; throws SuiteDbError with an ORA- message when it does not fit.
double parseOracleDate(const QString &text, const QString &format);

} // namespace r13::suitedb
