#pragma once

#include <QChar>
#include <QString>

namespace r13::formats {

// The library's own number and date formats (Brazilian), independent of the machine's locale.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    // Short date format dd/mm/yyyy, written as a QDate pattern.
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");
};

// The settings every conversion of the library reads (DateTexts.h, NumberTexts.h).
const FormatSettings &formatSettings();

// Replaces the settings (start sequence; tests restore the defaults afterwards).
void setFormatSettings(const FormatSettings &settings);

} // namespace r13::formats
