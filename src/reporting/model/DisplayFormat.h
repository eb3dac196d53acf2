#pragma once

#include "reporting/model/NumberFormat.h"

#include <QString>
#include <QVariant>

namespace r13::reporting {

// Turns a field value into the text a data element prints. Numbers follow the NumberFormat
// picture (or a plain Brazilian decimal without one); dates and times follow a picture of d, m, y,
// h, n (minutes) and s ("dd/mm/yyyy hh:nn"), by default "dd/mm/yyyy" and, for a date and time with
// a time of day, "dd/mm/yyyy hh:nn:ss". Null prints nothing.
class DisplayFormat {
public:
    explicit DisplayFormat(const QString &picture = QString());

    QString format(const QVariant &value) const;
    static bool isNumeric(const QVariant &value);

private:
    QString m_picture;
    NumberFormat m_number;
    QString m_qtDateTimePicture;
};

} // namespace r13::reporting
