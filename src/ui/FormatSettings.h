#pragma once

#include <QChar>
#include <QDate>
#include <QString>

namespace r13::ui {

// The library's own number and date formats (Brazilian), independent of the machine's locale.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    // Short date format dd/mm/yyyy, written as a QDate pattern.
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");
};

// The settings every conversion of the library reads.
const FormatSettings &formatSettings();

// Replaces the settings (start sequence; tests restore the defaults afterwards).
void setFormatSettings(const FormatSettings &settings);

// value with exactly decimals digits after the decimal separator and no thousands
// separators: 1234.5 with 2 decimals gives "1234,50". A non-finite value formats as 0.
QString formatFixed(double value, int decimals);

// As formatFixed, with thousands separators: 1234.5 with 2 decimals gives "1.234,50".
QString formatNumber(double value, int decimals);

// date in the short date format; an invalid date gives an empty text.
QString formatDate(const QDate &date);

// text read with the short date format; an invalid QDate when it does not match.
QDate parseDate(const QString &text);

} // namespace r13::ui
