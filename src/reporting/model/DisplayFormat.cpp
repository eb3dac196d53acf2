#include "reporting/model/DisplayFormat.h"

#include "formats/DateTexts.h"
#include "formats/NumberTexts.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace r13::reporting {

namespace {

// The report's date pictures write 'm' for month and 'n' for minutes (an 'm' run right after an
// 'h' run, separators aside, also means minutes); Qt wants 'M' and 'm'.
QString qtPicture(const QString &picture)
{
    QString out;
    bool lastRunWasHour = false;
    qsizetype i = 0;
    while (i < picture.size()) {
        const QChar c = picture.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const auto close = picture.indexOf(c, i + 1);
            const auto end = close < 0 ? picture.size() : close;
            out += QLatin1Char('\'') + picture.mid(i + 1, end - i - 1) + QLatin1Char('\'');
            i = end + 1;
            continue;
        }
        const QChar lower = c.toLower();
        if (!c.isLetter()) {
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < picture.size() && picture.at(i + run).toLower() == lower)
            ++run;
        QChar mapped = lower;
        if (lower == QLatin1Char('m'))
            mapped = lastRunWasHour ? QLatin1Char('m') : QLatin1Char('M');
        else if (lower == QLatin1Char('n'))
            mapped = QLatin1Char('m');
        out += QString(run, mapped);
        lastRunWasHour = lower == QLatin1Char('h');
        i += run;
    }
    return out;
}

bool looksLikeDatePicture(const QString &picture)
{
    for (const QChar c : picture) {
        const QChar lower = c.toLower();
        if (lower == QLatin1Char('d') || lower == QLatin1Char('y') || lower == QLatin1Char('h') ||
            lower == QLatin1Char('n'))
            return true;
    }
    return false;
}

} // namespace

DisplayFormat::DisplayFormat(const QString &picture)
    : m_picture(picture), m_number(looksLikeDatePicture(picture) ? QString() : picture),
      m_qtDateTimePicture(looksLikeDatePicture(picture) ? qtPicture(picture) : QString())
{
}

bool DisplayFormat::isNumeric(const QVariant &value)
{
    return formats::isNumber(value);
}

QString DisplayFormat::format(const QVariant &value) const
{
    if (value.isNull() || !value.isValid())
        return QString();
    const int type = value.userType();
    if (type == QMetaType::QDateTime) {
        // Wall-clock fields only: formatting a local time would consult the time zone files for
        // every value.
        const QDateTime local = value.toDateTime();
        const QDateTime dt(local.date(), local.time(), Qt::UTC);
        if (!m_qtDateTimePicture.isEmpty())
            return dt.toString(m_qtDateTimePicture);
        return formats::formatDateOrDateTime(dt);
    }
    if (type == QMetaType::QDate)
        return value.toDate().toString(m_qtDateTimePicture.isEmpty() ? formats::shortDatePattern()
                                                                     : m_qtDateTimePicture);
    if (type == QMetaType::QTime)
        return value.toTime().toString(m_qtDateTimePicture.isEmpty() ? QStringLiteral("hh:mm:ss")
                                                                     : m_qtDateTimePicture);
    if (isNumeric(value)) {
        if (!m_number.isEmpty())
            return m_number.format(value.toDouble());
        if (type == QMetaType::Double || type == QMetaType::Float)
            return QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
        return value.toString();
    }
    return value.toString();
}

} // namespace r13::reporting
