/*
 * Decides whether a report request is big enough to ask the user before it runs. The limits come
 * from the settings file's text, a cheap upper bound is read from the database, and the exact
 * count runs only when that bound passes the limits. Row counts and page estimates share one
 * conversion, so the limit test and the question shown speak of the same pages. Nothing is kept
 * between calls: the settings file is read again for each request.
 */
#include "report/window/LargeRequestCheck.h"

#include "db/Query.h"
#include "report/layout/DeboningMapData.h"
#include "report/statements/ReportStatements.h"
#include "report/window/LocalSettings.h"
#include "session/RolePasswordSetting.h"
#include "ui/Messages.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <cmath>

namespace r13::report {

namespace {

// Measured on the demo plant's maps: detail lines of 3.44 mm between a 51 mm header and the
// footer, less the order bars and totals, leave about 55 quarters a page.
constexpr double QuartersPerPage = 55.0;

CountDateFilters dateFilters(const RelatorioParametros &parametros)
{
    // The order follows the members of CountDateFilters, slaughter first and then deboning; both
    // are bool, so a swap would still compile.
    return {parametros.filtrarDataAbate == 1, parametros.filtrarDataDesossa == 1};
}

qint64 countField(const db::Query &query, const QString &name)
{
    // A NULL count reads as 0 rows.
    const db::Field &count = query.fieldByName(name);
    return count.isNull() ? 0 : qint64(count.asDouble());
}

// The key of [aviso] as a whole number from 0 to `most`, digits only; else `fallback`, said in
// `problems`. Not through QSettings: its variant syntax ("@Variant(...)") nests without bound.
qint64 wholeSetting(const QByteArray &iniText, const QString &fileName, const QString &key, qint64 fallback,
                    qint64 most, QStringList *problems)
{
    // A missing key gives a null text and the default without a word; a key that is present but
    // empty goes on and is reported.
    const QString text = session::literalIniValue(iniText, QStringLiteral("aviso"), key);
    if (text.isNull())
        return fallback;
    // Thirteen digits are enough for the largest limit accepted here, 1000000000000, and keep
    // toLongLong from overflowing.
    bool digits = !text.isEmpty() && text.size() <= 13;
    for (const QChar c : text)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // -1 marks a text that is not all digits, so one range test rejects both bad text and numbers
    // above `most`: "2000000000" for paginas is all digits but still falls back.
    const qint64 value = digits ? text.toLongLong() : -1;
    if (value >= 0 && value <= most)
        return value;
    if (problems) {
        const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
        // A long value is cut to 40 characters to keep the message readable. The single arg call
        // fills all the places at once, so a "%2" inside the value is not replaced in turn.
        const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
        *problems << QStringLiteral(
                         "O valor \"%1\" de %2= na seção [aviso] de %3 não é um número inteiro de 0 a "
                         "%4; vale o padrão, %5.")
                         .arg(shown, key, fileName, portuguese.toString(most), portuguese.toString(fallback));
    }
    return fallback;
}

} // namespace

LargeRequestLimits LargeRequestLimits::fromSettings(QStringList *problems)
{
    const QString path = localSettingsPath();
    QFile file(path);
    // A settings file is a few lines; more is not ours to read.
    constexpr qint64 MostBytes = 1 << 20;
    // Without a readable settings file the defaults hold, and nothing goes to `problems`.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromIniText(file.read(MostBytes), QDir::toNativeSeparators(path), problems);
}

LargeRequestLimits LargeRequestLimits::fromIniText(const QByteArray &iniText, const QString &fileName,
                                                   QStringList *problems)
{
    LargeRequestLimits limits;
    // The member's own default is passed as the fallback, so the defaults are written only in the
    // struct.
    limits.rows =
        wholeSetting(iniText, fileName, QStringLiteral("linhas"), limits.rows, 1000000000000LL, problems);
    // The upper limit of 1000000000 fits an int, so the cast loses nothing.
    limits.pages =
        int(wholeSetting(iniText, fileName, QStringLiteral("paginas"), limits.pages, 1000000000, problems));
    return limits;
}

bool LargeRequestLimits::exceededBy(qint64 rowCount) const
{
    // Both tests are strict and a limit of 0 is skipped. With the defaults, 16500 rows make
    // exactly 300 pages and pass unasked; 16501 make 301 and exceed the page limit, although the
    // row limit is 20000.
    return (rows > 0 && rowCount > rows) || (pages > 0 && estimatePages(rowCount) > pages);
}

int estimatePages(qint64 rows)
{
    // A page begun counts as a whole one, so 56 rows give 2 pages, and 0 rows still give 1.
    return std::max(1, int(std::ceil(double(rows) / QuartersPerPage)));
}

qint64 countReportRows(db::Connection &connection, const RelatorioParametros &parametros, bool withLots)
{
    // The statement's text depends on the date flags, so it must be built from the same
    // `parametros` that are bound below.
    db::Query query(connection, reportCountSql(dateFilters(parametros), withLots));
    DeboningMapData::bindReport(query, parametros);
    query.open();
    return countField(query, QStringLiteral("N"));
}

ReportRowBound boundReportRows(db::Connection &connection, const RelatorioParametros &parametros)
{
    db::Query query(connection, reportMaximumCountSql(dateFilters(parametros)));
    DeboningMapData::bindLineDatesOrders(query, parametros);
    query.open();
    return {countField(query, QStringLiteral("N")), countField(query, QStringLiteral("LOTES")) > 0};
}

std::optional<qint64> largeRequestRows(db::Connection &connection, const RelatorioParametros &parametros,
                                       const LargeRequestLimits &limits)
{
    const ReportRowBound bound = boundReportRows(connection, parametros);
    // A larger count can never exceed fewer limits than a smaller one, so a bound within the
    // limits settles it without the exact count.
    if (!limits.exceededBy(bound.rows))
        return std::nullopt;
    // A bound of 25000 may turn out to be 12000 real rows, 219 pages, and then nothing is asked
    // under the default limits.
    const qint64 rows = countReportRows(connection, parametros, bound.lots);
    if (!limits.exceededBy(rows))
        return std::nullopt;
    return rows;
}

QString largeRequestQuestion(qint64 rows)
{
    // Brazilian grouping: 16501 rows read as "301 páginas (16.501 quartos)".
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    return QStringLiteral("O relatório terá cerca de %1 páginas (%2 quartos). Continuar?")
        .arg(brazil.toString(estimatePages(rows)), brazil.toString(rows));
}

bool confirmLargeRequest(QWidget *parent, qint64 rows)
{
    return ui::askYesNo(largeRequestQuestion(rows), parent);
}

LargeRequestLimits largeRequestLimitsFor(QWidget *parent)
{
    QStringList problems;
    const LargeRequestLimits limits = LargeRequestLimits::fromSettings(&problems);
    // All bad values are shown together in one box, one sentence a line.
    if (!problems.isEmpty())
        QMessageBox::warning(parent, QStringLiteral("Aviso"), problems.join(QLatin1Char('\n')));
    return limits;
}

bool largeRequestAccepted(QWidget *parent, db::Connection &connection, const RelatorioParametros &parametros)
{
    const LargeRequestLimits limits = largeRequestLimitsFor(parent);
    // With both limits off no statement is run at all.
    if (limits.rows <= 0 && limits.pages <= 0)
        return true;
    const std::optional<qint64> rows = largeRequestRows(connection, parametros, limits);
    // The question appears only when there is a count to show; within the limits the request goes
    // on silently.
    return !rows || confirmLargeRequest(parent, *rows);
}

} // namespace r13::report
