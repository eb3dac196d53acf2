/*
 * Decides what a cell is by the type its QVariant holds, and turns it into printed text. The
 * column's kind matters only for numbers, where it sets the decimals.
 */
#include "report/export/ExportCells.h"

#include "formats/DateTexts.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace r13::report::cells {

namespace {

bool isPlainNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?$"));
    return number.match(text).hasMatch();
}

} // namespace

int decimalsOf(CellKind kind)
{
    return kind == CellKind::Weight ? 3 : 0;
}

bool isNumber(const QVariant &value)
{
    bool ok = false;
    value.toDouble(&ok);
    return ok && value.userType() != QMetaType::QString;
}

QString cellText(const QVariant &value, CellKind kind)
{
    if (value.isNull())
        return QString();
    if (value.userType() == QMetaType::QDate)
        return formats::formatDate(value.toDate());
    if (value.userType() == QMetaType::QTime)
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    if (isNumber(value)) {
        const int decimals = decimalsOf(kind);
        // The C locale groups no thousands, so the one dot is the decimal point: a weight of
        // 1890.1 gives "1890.100", then "1890,100".
        QString text = QLocale::c().toString(value.toDouble(), 'f', decimals);
        return text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return value.toString();
}

// Starting with "=", "+", "-", "@", a tab or a carriage return; a plain number written as text
// ("-12") computes nothing and stays as it is.
QString neutralised(const QString &text)
{
    static const QString starts = QStringLiteral("=+-@\t\r");
    // "-12,5" passes unchanged, while "-12+A1" gets the apostrophe.
    if (text.isEmpty() || !starts.contains(text.front()) || isPlainNumber(text))
        return text;
    return QLatin1Char('\'') + text;
}

bool isText(const QVariant &value)
{
    return !value.isNull() && value.userType() != QMetaType::QDate && value.userType() != QMetaType::QTime &&
           !isNumber(value);
}

} // namespace r13::report::cells
