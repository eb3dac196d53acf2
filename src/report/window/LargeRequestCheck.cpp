#include "report/window/LargeRequestCheck.h"

#include "db/Query.h"
#include "report/layout/DeboningMapData.h"
#include "report/statements/ReportStatements.h"
#include "report/window/LocalSettings.h"
#include "ui/Messages.h"

#include <QLocale>
#include <QSettings>
#include <cmath>

namespace r13::report {

namespace {

// Measured on the demo plant's maps: detail lines of 3.44 mm between a 51 mm header and the
// footer, less the order bars and totals, leave about 55 quarters a page.
constexpr double QuartersPerPage = 55.0;

CountDateFilters dateFilters(const RelatorioParametros &parametros)
{
    return {parametros.filtrarDataAbate == 1, parametros.filtrarDataDesossa == 1};
}

qint64 countField(const db::Query &query, const QString &name)
{
    const db::Field &count = query.fieldByName(name);
    return count.isNull() ? 0 : qint64(count.asDouble());
}

} // namespace

LargeRequestLimits LargeRequestLimits::fromSettings()
{
    const QSettings settings(localSettingsPath(), QSettings::IniFormat);
    LargeRequestLimits limits;
    limits.rows = settings.value(QStringLiteral("aviso/linhas"), limits.rows).toLongLong();
    limits.pages = settings.value(QStringLiteral("aviso/paginas"), limits.pages).toInt();
    return limits;
}

bool LargeRequestLimits::exceededBy(qint64 rowCount) const
{
    return (rows > 0 && rowCount > rows) || (pages > 0 && estimatePages(rowCount) > pages);
}

int estimatePages(qint64 rows)
{
    return std::max(1, int(std::ceil(double(rows) / QuartersPerPage)));
}

qint64 countReportRows(db::Connection &connection, const RelatorioParametros &parametros, bool withLots)
{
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
    if (!limits.exceededBy(bound.rows))
        return std::nullopt;
    const qint64 rows = countReportRows(connection, parametros, bound.lots);
    if (!limits.exceededBy(rows))
        return std::nullopt;
    return rows;
}

QString largeRequestQuestion(qint64 rows)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    return QStringLiteral("O relatório terá cerca de %1 páginas (%2 quartos). Continuar?")
        .arg(brazil.toString(estimatePages(rows)), brazil.toString(rows));
}

bool confirmLargeRequest(QWidget *parent, qint64 rows)
{
    return ui::askYesNo(largeRequestQuestion(rows), parent);
}

bool largeRequestAccepted(QWidget *parent, db::Connection &connection, const RelatorioParametros &parametros)
{
    const LargeRequestLimits limits = LargeRequestLimits::fromSettings();
    if (limits.rows <= 0 && limits.pages <= 0)
        return true;
    const std::optional<qint64> rows = largeRequestRows(connection, parametros, limits);
    return !rows || confirmLargeRequest(parent, *rows);
}

} // namespace r13::report
