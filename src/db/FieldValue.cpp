#include "db/FieldValue.h"

#include "db/DayNumber.h"
#include "db/DbError.h"
#include "formats/DateTexts.h"
#include "formats/NumberTexts.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace r13::db {

namespace {

// A driver's bool reads as 0 or 1.
bool isNumberVariant(const QVariant &v)
{
    return formats::isNumber(v) || v.userType() == QMetaType::Bool;
}

bool isWholeVariant(const QVariant &v)
{
    return isNumberVariant(v) && v.userType() != QMetaType::Double && v.userType() != QMetaType::Float;
}

QDateTime parseDateTimeText(const QString &text)
{
    QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

// Whole numbers beyond this lose digits as doubles, so they print through their own format.
constexpr double maxExactWhole = 1e15;

QString doubleText(double d)
{
    if (std::isnan(d) || std::isinf(d))
        return QString::number(d);
    if (d == std::trunc(d) && std::fabs(d) < maxExactWhole)
        return QString::number(qint64(d));
    return QString::number(d, 'f', QLocale::FloatingPointShortest);
}

QVariant wholeValue(const QVariant &raw, bool wantInt)
{
    qint64 whole = 0;
    if (isWholeVariant(raw)) {
        whole = raw.toLongLong();
    } else {
        bool ok = isNumberVariant(raw);
        const double d = ok ? raw.toDouble() : raw.toString().toDouble(&ok);
        if (!ok || !std::isfinite(d) || std::fabs(d) > 9.2e18)
            return {};
        whole = std::llround(d);
    }
    if (wantInt)
        return int(whole);
    return qlonglong(whole);
}

QVariant doubleValue(const QVariant &raw)
{
    bool ok = true;
    const double d = isNumberVariant(raw) ? raw.toDouble() : raw.toString().toDouble(&ok);
    return ok ? QVariant(d) : QVariant();
}

} // namespace

QVariant toStoredValue(const QVariant &raw, const ColumnType &type)
{
    if (!raw.isValid())
        return {};
    switch (type.type) {
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32:
        return wholeValue(raw, true);
    case FieldType::Int64:
        return wholeValue(raw, false);
    case FieldType::Bcd:
        if (type.scale == 0 && type.precision > 0 && type.precision <= 18)
            return wholeValue(raw, false);
        return doubleValue(raw);
    case FieldType::Double:
    case FieldType::FmtBcd:
        return doubleValue(raw);
    case FieldType::DateTime:
    case FieldType::DateTimeStamp: {
        if (raw.userType() == QMetaType::QDateTime)
            return raw;
        if (raw.userType() == QMetaType::QDate)
            return QDateTime(raw.toDate(), QTime(0, 0));
        const QDateTime dt =
            isNumberVariant(raw) ? fromDayNumber(raw.toDouble()) : parseDateTimeText(raw.toString());
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldType::String:
        return valueAsString(raw);
    case FieldType::Blob:
        return raw.userType() == QMetaType::QByteArray ? raw : QVariant(raw.toString().toUtf8());
    case FieldType::Unknown:
        break;
    }
    return raw;
}

QString valueAsString(const QVariant &v)
{
    if (!v.isValid())
        return {};
    switch (v.userType()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return doubleText(v.toDouble());
    case QMetaType::QDateTime:
        return formats::formatDateOrDateTime(v.toDateTime());
    case QMetaType::QDate:
        return formats::formatDate(v.toDate());
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

double valueAsDouble(const QVariant &v, const QString &fieldName)
{
    if (!v.isValid())
        return 0.0;
    if (isNumberVariant(v))
        return v.toDouble();
    if (v.userType() == QMetaType::QDateTime)
        return toDayNumber(v.toDateTime());
    const QString text = v.toString().trimmed();
    bool ok = false;
    double d = text.toDouble(&ok);
    if (!ok) // typed or stored with the Brazilian decimal comma
        d = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(text, &ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' não é um valor numérico válido para o campo '%2'.")
                          .arg(v.toString(), fieldName));
    return d;
}

qint64 valueAsInt64(const QVariant &v, const QString &fieldName)
{
    if (isWholeVariant(v))
        return v.toLongLong();
    const double d = valueAsDouble(v, fieldName);
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
        throw DbError(QStringLiteral("O valor do campo '%1' não cabe num número inteiro.").arg(fieldName));
    return std::llround(d);
}

QDateTime valueAsDateTime(const QVariant &v, const QString &fieldName)
{
    if (!v.isValid())
        return {};
    if (v.userType() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.userType() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (isNumberVariant(v))
        return fromDayNumber(v.toDouble());
    const QString text = v.toString().trimmed();
    QDateTime dt = parseDateTimeText(text);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, formats::dateTimePattern());
    if (!dt.isValid()) {
        const QDate d = formats::parseDate(text);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    if (!dt.isValid())
        throw DbError(QStringLiteral("'%1' não é uma data válida para o campo '%2'.").arg(text, fieldName));
    return dt;
}

QByteArray valueAsBytes(const QVariant &v)
{
    if (!v.isValid())
        return {};
    if (v.userType() == QMetaType::QByteArray)
        return v.toByteArray();
    return valueAsString(v).toUtf8();
}

QString displayText(const QVariant &v)
{
    QString text = valueAsString(v);
    if (v.userType() == QMetaType::Double || v.userType() == QMetaType::Float)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

} // namespace r13::db
