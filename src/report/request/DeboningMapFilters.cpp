#include "report/request/DeboningMapFilters.h"

#include "formats/DateTexts.h"
#include "formats/NumberTexts.h"

#include <QRegularExpression>
#include <stdexcept>

namespace r13::report {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

double wholeNumber(const QString &name, const QString &value)
{
    bool ok = false;
    const qint64 number = formats::parseWhole(value, &ok);
    if (!ok || number < 0)
        fail(QStringLiteral("Valor inválido para %1: \"%2\" (use um número inteiro).").arg(name, value));
    return double(number);
}

// "hoje", "ontem", "hoje-N" and "hoje+N" count from `today`; invalid when the text is none of them.
QDate relativeDate(const QString &text, const QDate &today)
{
    static const QRegularExpression relative(QStringLiteral("^(hoje|ontem)(?:\\s*([+-])\\s*(\\d{1,4}))?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = relative.match(text.trimmed());
    if (!match.hasMatch())
        return QDate();
    int days = match.captured(1).compare(QLatin1String("ontem"), Qt::CaseInsensitive) == 0 ? -1 : 0;
    if (!match.captured(3).isEmpty())
        days += (match.captured(2) == QLatin1String("-") ? -1 : 1) * match.captured(3).toInt();
    return today.addDays(days);
}

QDate date(const QString &name, const QString &text, const QDate &today)
{
    const QDate relative = relativeDate(text, today);
    if (relative.isValid())
        return relative;
    const QDate value = formats::parseFixedDate(text);
    if (!value.isValid())
        fail(QStringLiteral("Data inválida em %1: \"%2\" (use dd/mm/aaaa).").arg(name, text));
    return value;
}

// A bare date is the start of its day, or its last second when it ends a period. The date may be
// relative ("hoje 06:00").
QDateTime dateTime(const QString &text, bool end, const QDate &today)
{
    QString trimmed = text.trimmed();
    static const QRegularExpression relativeHead(
        QStringLiteral("^((?:hoje|ontem)(?:\\s*[+-]\\s*\\d{1,4})?)(\\s.*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch relative = relativeHead.match(trimmed);
    if (relative.hasMatch())
        trimmed = (formats::formatFixedDate(relativeDate(relative.captured(1), today)) + relative.captured(2))
                      .trimmed();
    for (const QString &format : {formats::fixedDateTimePattern(), formats::fixedDateTimeMinutesPattern()}) {
        const QDateTime value = QDateTime::fromString(trimmed, format);
        if (value.isValid())
            return value;
    }
    const QDate day = formats::parseFixedDate(trimmed);
    if (day.isValid())
        return QDateTime(day, end ? QTime(23, 59, 59) : QTime(0, 0));
    fail(QStringLiteral("Data e hora inválidas em desossa: \"%1\" (use dd/mm/aaaa hh:mm:ss).").arg(text));
}

std::pair<QDateTime, QDateTime> period(const QString &value, const QDate &today)
{
    // The separator is the colon that stands right before the second date.
    static const QRegularExpression split(QStringLiteral("^(.+):((?:\\d{2}/\\d{2}/\\d{4}|hoje|ontem).*)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = split.match(value.trimmed());
    if (!match.hasMatch())
        fail(QStringLiteral("Período inválido em desossa: \"%1\" (use DE:ATE, cada um dd/mm/aaaa hh:mm:ss).")
                 .arg(value));
    return {dateTime(match.captured(1), false, today), dateTime(match.captured(2), true, today)};
}

} // namespace

DeboningMapFilters DeboningMapFilters::parse(const QString &text, const QDate &today)
{
    DeboningMapFilters filters;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : text.split(lineBreak)) {
        if (line.trimmed().isEmpty())
            continue;
        const int equals = line.indexOf(QLatin1Char('='));
        const QString name = (equals < 0 ? line : line.left(equals)).trimmed().toLower();
        const QString value = equals < 0 ? QString() : line.mid(equals + 1);
        const bool flag = equals < 0;
        const auto needsValue = [&] {
            if (flag || value.trimmed().isEmpty())
                fail(QStringLiteral("A opção %1 precisa de um valor.").arg(name));
        };
        if (name == QLatin1String("linha")) {
            needsValue();
            filters.linha = wholeNumber(name, value);
        } else if (name == QLatin1String("abate")) {
            needsValue();
            const QStringList parts = value.split(QLatin1Char(':'));
            if (parts.size() > 2)
                fail(QStringLiteral("Período inválido em abate: \"%1\" (use DE ou DE:ATE).").arg(value));
            const QDate from = date(name, parts.at(0), today);
            filters.abate = std::make_pair(from, parts.size() == 2 ? date(name, parts.at(1), today) : from);
        } else if (name == QLatin1String("desossa")) {
            needsValue();
            filters.desossa = period(value, today);
        } else if (name == QLatin1String("ops")) {
            needsValue();
            for (const QString &order : value.split(QLatin1Char(','))) {
                if (order.trimmed().isEmpty())
                    continue;
                wholeNumber(QStringLiteral("ops"), order);
                filters.ops << order.trimmed();
            }
        } else if (name == QLatin1String("familia")) {
            needsValue();
            filters.familia = wholeNumber(name, value);
        } else if (name == QLatin1String("habilitacao")) {
            needsValue();
            filters.habilitacao = wholeNumber(name, value);
        } else if (name == QLatin1String("sem-abate") || name == QLatin1String("sem-sequestro") ||
                   name == QLatin1String("sem-peso") || name == QLatin1String("sem-horario") ||
                   name == QLatin1String("sem-legenda")) {
            if (!flag)
                fail(QStringLiteral("A opção %1 não leva valor.").arg(name));
            bool &target = name == QLatin1String("sem-abate")       ? filters.semAbate
                           : name == QLatin1String("sem-sequestro") ? filters.semSequestro
                           : name == QLatin1String("sem-peso")      ? filters.semPeso
                           : name == QLatin1String("sem-horario")   ? filters.semHorario
                                                                    : filters.semLegenda;
            target = true;
        } else {
            fail(QStringLiteral("Opção desconhecida: %1").arg(name));
        }
    }
    if (filters.semAbate && filters.abate)
        fail(QStringLiteral("Use abate ou sem-abate, não os dois."));
    return filters;
}

} // namespace r13::report
