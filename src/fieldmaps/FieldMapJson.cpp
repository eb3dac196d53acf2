/*
 * Builds a JSON record from one data-set row: it walks the field map, looks up each entry's column
 * in the row and converts the value found to the entry's type. Empty or absent values become null
 * before any conversion, so the converters work on values with content. Numbers and dates pass
 * through checking helpers, whose exception abandons the whole record.
 */
#include "fieldmaps/FieldMapJson.h"

#include <QDateTime>
#include <cmath>
#include <stdexcept>

namespace r13::fieldmaps {

namespace {

[[noreturn]] void badValue(const QString &column, const QVariant &value, const char *type)
{
    // The three-argument arg() fills the placeholders in one pass, so a "%2" inside the value
    // stays plain text.
    throw std::invalid_argument(QStringLiteral("O valor \"%1\" da coluna %2 não é %3.")
                                    .arg(value.toString(), column, QString::fromUtf8(type))
                                    .toStdString());
}

double number(const QString &column, const QVariant &value)
{
    bool ok = false;
    const double n = value.toDouble(&ok);
    // Text needs a decimal point here: "7.5" passes, "7,5" throws. NaN and infinity are refused
    // because JSON has no form for them.
    if (!ok || !std::isfinite(n))
        badValue(column, value, "um número");
    return n;
}

QDateTime dateTime(const QString &column, const QVariant &value)
{
    QDateTime moment;
    // A plain date counts as midnight. A value with no conversion, such as an integer, leaves
    // moment invalid and ends in the exception.
    if (value.userType() == QMetaType::QDate)
        moment = QDateTime(value.toDate(), QTime(0, 0));
    else if (value.canConvert<QDateTime>())
        moment = value.toDateTime();
    if (!moment.isValid())
        badValue(column, value, "uma data");
    return moment;
}

double rounded(double value, int decimals)
{
    // 12.3456 with 3 decimals: 12345.6 rounds to 12346 and gives 12.346. Halves round away from
    // zero.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

QJsonValue jsonValue(const TDeDadosParaJSON &entry, const QVariant &value)
{
    const QString &column = entry.NomeColunaDataSet();
    switch (entry.TipoDoCampoJSON()) {
    case TJSONTipoCampo::tpString: {
        // A code held as the double 12.0 goes out as "12"; 12.5 falls through to toString().
        if (value.userType() == QMetaType::Double && std::floor(value.toDouble()) == value.toDouble())
            return QString::number(qint64(value.toDouble()));
        return value.toString();
    }
    case TJSONTipoCampo::tpInteger:
        return double(std::llround(number(column, value)));
    case TJSONTipoCampo::tpNumeric:
        return rounded(number(column, value), 3);
    case TJSONTipoCampo::tpMoney:
        return rounded(number(column, value), 2);
    case TJSONTipoCampo::tpBoolean: {
        bool ok = false;
        const double n = value.toDouble(&ok);
        // Numeric text is settled here, "1" as true and "0" as false. Other text that matches
        // neither word below is false, not an error.
        if (ok)
            return n != 0;
        const QString text = value.toString().trimmed();
        return text.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 ||
               text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    case TJSONTipoCampo::tpDate:
        return dateTime(column, value).date().toString(QStringLiteral("yyyy-MM-dd"));
    case TJSONTipoCampo::tpDateTime:
        return dateTime(column, value).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    return QJsonValue();
}

// Blanks count as content: " " stays " " under tpString but throws under tpInteger.
bool isEmpty(const QVariant &value)
{
    return value.isNull() || !value.isValid() ||
           (value.userType() == QMetaType::QString && value.toString().isEmpty());
}

} // namespace

QJsonObject recordFromRow(const FieldMap &map, const QVariantMap &row)
{
    QJsonObject record;
    for (int i = 0; i < map.count(); ++i) {
        const TDeDadosParaJSON &entry = *map.entry(i);
        QVariant value;
        if (!entry.NomeColunaDataSet().trimmed().isEmpty()) {
            // QVariantMap lookups are case-sensitive, hence the scan. Of keys differing only in
            // case, the first in key order wins.
            for (auto it = row.cbegin(); it != row.cend(); ++it) {
                if (it.key().compare(entry.NomeColunaDataSet(), Qt::CaseInsensitive) == 0) {
                    value = it.value();
                    break;
                }
            }
        }
        // When two entries share an API key, the later one overwrites the earlier.
        record.insert(entry.NomeColunaAPI(), isEmpty(value) ? QJsonValue() : jsonValue(entry, value));
    }
    return record;
}

} // namespace r13::fieldmaps
