#pragma once

#include <QString>
#include <QVariant>

// Number texts with the separators of the format settings, and the readers of typed numbers.
namespace r13::formats {

// value with exactly decimals digits after the decimal separator and no thousands
// separators: 1234.5 with 2 decimals gives "1234,50". A non-finite value formats as 0.
QString formatFixed(double value, int decimals);

// As formatFixed, with thousands separators: 1234.5 with 2 decimals gives "1.234,50".
QString formatNumber(double value, int decimals);

// Whether value holds a number of any C++ arithmetic type; a bool is not one.
bool isNumber(const QVariant &value);

// The readers below accept surrounding blanks and set *ok to false on anything else; each
// answers "1.234" its own way, as its callers have always read it.

// A number as the library shows it: thousands separators dropped, the decimal separator read.
// "1.234,5" is 1234.5, and so is "1234,5"; "1.234" is 1234.
double parseNumber(const QString &text, bool *ok);

// A number as typed into a code field: the decimal separator only. "7,5" is 7.5; "1.234" is no
// number (a thousands separator is not the decimal one).
double parseDecimal(const QString &text, bool *ok);

// A whole number in the C locale: "1234" and "-7"; "1.234" and "7,5" are no number.
qint64 parseWhole(const QString &text, bool *ok);

} // namespace r13::formats
