#include "suitedb/OracleDate.h"

#include "suitedb/EmbeddedSession.h"

#include <QHash>
#include <QMutex>
#include <cmath>

namespace r13::suitedb {

namespace {

const QDate &epoch()
{
    static const QDate date(1899, 12, 30);
    return date;
}

// Format elements, longest first so that HH24 wins over HH and YYYY over YY.
const char *const kElements[] = {"YYYY", "HH24", "DD", "MM", "YY", "HH", "MI", "SS"};

// Splits a format into elements and literal separators; empty result when an element is unknown.
std::optional<QStringList> formatElements(const QString &format)
{
    QStringList parts;
    const QString upper = format.toUpper();
    qsizetype i = 0;
    while (i < upper.size()) {
        bool matched = false;
        for (const char *element : kElements) {
            if (upper.mid(i).startsWith(QLatin1String(element))) {
                parts << QLatin1String(element);
                i += qsizetype(qstrlen(element));
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        const QChar c = upper.at(i);
        if (!QStringLiteral("/:-., ").contains(c))
            return std::nullopt;
        parts << QString(c);
        ++i;
    }
    return parts;
}

[[noreturn]] void notADate(const char *message)
{
    throw SuiteDbError(message);
}

} // namespace

double dayNumber(const QDate &date)
{
    return double(epoch().daysTo(date));
}

double dayNumber(const QDateTime &dateTime)
{
    const QTime time = dateTime.time();
    const int seconds = time.hour() * 3600 + time.minute() * 60 + time.second();
    return dayNumber(dateTime.date()) + seconds / 86400.0;
}

namespace {

// A day number's calendar day and second of the day, without a time zone: a day number is the
// server's wall clock, so no local offset may move it (midnight may not exist locally).
struct DayParts {
    QDate date;
    int seconds = 0;
};

std::optional<DayParts> dayParts(double days)
{
    // Day numbers of the years 1 to 9999 only: anything else (NaN too) would overflow the day count.
    static const double first = dayNumber(QDate(1, 1, 1));
    static const double afterLast = dayNumber(QDate(10000, 1, 1));
    if (!(days >= first && days < afterLast))
        return std::nullopt;
    double whole = std::floor(days);
    qint64 seconds = std::llround((days - whole) * 86400.0);
    if (seconds >= 86400) {
        whole += 1;
        seconds -= 86400;
    }
    return DayParts{epoch().addDays(qint64(whole)), int(seconds)};
}

// Elements of the formats already seen: a statement formats its columns row after row. Shared
// under a lock, not thread_local: a thread_local with a destructor pins the library, which then
// stays loaded after the host unloads it.
std::optional<QStringList> cachedFormatElements(const QString &format)
{
    static QMutex lock;
    static QHash<QString, std::optional<QStringList>> seen;
    const QMutexLocker locker(&lock);
    const auto found = seen.constFind(format);
    if (found != seen.constEnd())
        return *found;
    const auto elements = formatElements(format);
    if (seen.size() < 64)
        seen.insert(format, elements);
    return elements;
}

void appendNumber(QString &text, int number, int width)
{
    char digits[12];
    int n = 0;
    do {
        digits[n++] = char('0' + number % 10);
        number /= 10;
    } while (number > 0 && n < 11);
    for (int i = n; i < width; ++i)
        text += QLatin1Char('0');
    while (n > 0)
        text += QLatin1Char(digits[--n]);
}

} // namespace

QDateTime dateTimeOfDayNumber(double days)
{
    const auto parts = dayParts(days);
    if (!parts)
        return {};
    return QDateTime(parts->date, QTime(0, 0).addSecs(parts->seconds));
}

std::optional<QString> formatOracleDate(double days, const QString &format)
{
    const auto elements = cachedFormatElements(format);
    if (!elements)
        return std::nullopt;
    const auto parts = dayParts(days);
    if (!parts)
        notADate("ORA-01841: o ano (completo) deve estar entre -4713 e +9999, e não ser 0");
    const QDate &date = parts->date;
    const int hour = parts->seconds / 3600;
    const int minute = parts->seconds / 60 % 60;
    const int second = parts->seconds % 60;
    QString text;
    text.reserve(24);
    for (const QString &element : *elements) {
        if (element == QLatin1String("YYYY"))
            appendNumber(text, date.year(), 4);
        else if (element == QLatin1String("YY"))
            appendNumber(text, date.year() % 100, 2);
        else if (element == QLatin1String("MM"))
            appendNumber(text, date.month(), 2);
        else if (element == QLatin1String("DD"))
            appendNumber(text, date.day(), 2);
        else if (element == QLatin1String("HH24"))
            appendNumber(text, hour, 2);
        else if (element == QLatin1String("HH"))
            appendNumber(text, hour % 12 == 0 ? 12 : hour % 12, 2);
        else if (element == QLatin1String("MI"))
            appendNumber(text, minute, 2);
        else if (element == QLatin1String("SS"))
            appendNumber(text, second, 2);
        else
            text += element;
    }
    return text;
}

double parseOracleDate(const QString &text, const QString &format)
{
    const auto elements = formatElements(format);
    if (!elements)
        notADate("ORA-01821: formato de data não reconhecido");
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    const QString input = text.trimmed();
    qsizetype i = 0;
    for (const QString &element : *elements) {
        if (element.size() == 1) {
            // Oracle is lenient about which separator the text uses.
            if (i < input.size() && !input.at(i).isDigit())
                ++i;
            continue;
        }
        const int width = element == QLatin1String("YYYY") ? 4 : 2;
        qsizetype end = i;
        while (end < input.size() && end - i < width && input.at(end).isDigit())
            ++end;
        if (end == i) {
            if (i >= input.size())
                break; // Oracle lets the text end early: missing parts take their defaults
            notADate("ORA-01858: foi encontrado um caractere não numérico onde se esperava um numérico");
        }
        const int value = input.mid(i, end - i).toInt();
        i = end;
        if (element == QLatin1String("YYYY"))
            year = value;
        else if (element == QLatin1String("YY"))
            year = 2000 + value;
        else if (element == QLatin1String("MM"))
            month = value;
        else if (element == QLatin1String("DD"))
            day = value;
        else if (element == QLatin1String("HH24") || element == QLatin1String("HH"))
            hour = value;
        else if (element == QLatin1String("MI"))
            minute = value;
        else if (element == QLatin1String("SS"))
            second = value;
    }
    if (i < input.size())
        notADate(
            "ORA-01830: a imagem do formato de data termina antes de converter toda a string de entrada");
    if (month < 1 || month > 12)
        notADate("ORA-01843: mês inválido");
    if (year < 1 || day < 1 || day > QDate(year, month, 1).daysInMonth())
        notADate("ORA-01847: o dia do mês deve estar entre 1 e o último dia do mês");
    if (hour > 23 || minute > 59 || second > 59)
        notADate("ORA-01850: a hora deve estar entre 0 e 23 (minutos e segundos entre 0 e 59)");
    // Without a time zone: a local time the zone skips must not move (see dayParts).
    return dayNumber(QDate(year, month, day)) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

} // namespace r13::suitedb
