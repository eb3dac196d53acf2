#pragma once

#include "report/layout/RelatorioParametros.h"

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace r13::db {
class Connection;
}

namespace r13::report {

// When a request is big enough to ask before it runs: more rows or more estimated pages than
// these. Kept in the user's settings ([aviso] linhas=, paginas=); 0 switches a limit off.
struct LargeRequestLimits {
    qint64 rows = 20000;
    int pages = 300;

    // Read as plain whole numbers from the settings file's text: a value that is not one (a typo,
    // a sign, a serialised variant) keeps the default, and `problems` gets a Portuguese sentence
    // for it.
    static LargeRequestLimits fromSettings(QStringList *problems = nullptr);
    static LargeRequestLimits fromIniText(const QByteArray &iniText, const QString &fileName,
                                          QStringList *problems = nullptr);
    bool exceededBy(qint64 rowCount) const;
};

// Pages of the printed map for `rows` quarters: about as many quarters as fit on a page between
// the header and the footer, with room for the order bars and totals.
int estimatePages(qint64 rows);

// The rows the report statement will give for these filters, counted by the database without
// fetching them. The chosen orders must already be in KEPLO.CLAUSULA_IN. Without `withLots` only
// the carcass rows: for filters whose entry lots give none (ReportRowBound::lots). Throws DbError.
qint64 countReportRows(db::Connection &connection, const RelatorioParametros &parametros,
                       bool withLots = true);

// At least as many rows as the report statement will give, read at a small part of the exact
// count's cost; `lots` is false when its entry-lot rows are certainly none.
struct ReportRowBound {
    qint64 rows = 0;
    bool lots = true;
};
ReportRowBound boundReportRows(db::Connection &connection, const RelatorioParametros &parametros);

// The exact rows of a request that passes `limits`, or nothing for one within them. Most requests
// are told apart by the bound alone; only one whose bound passes the limits is counted. Throws
// DbError.
std::optional<qint64> largeRequestRows(db::Connection &connection, const RelatorioParametros &parametros,
                                       const LargeRequestLimits &limits);

// "O relatório terá cerca de N páginas (M quartos). Continuar?"
QString largeRequestQuestion(qint64 rows);

// Asks the question with Sim and Não, Não the default (Enter or Esc does not start it). True to go
// on.
bool confirmLargeRequest(QWidget *parent, qint64 rows);

// The user's limits; a value in the settings that is no number is shown as a warning over `parent`
// and its default holds.
LargeRequestLimits largeRequestLimitsFor(QWidget *parent);

// Before a request runs from the window: when its rows pass the user's limits, asks. True to go
// on. Throws DbError.
bool largeRequestAccepted(QWidget *parent, db::Connection &connection, const RelatorioParametros &parametros);

} // namespace r13::report
