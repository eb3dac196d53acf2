#pragma once

#include <QDate>
#include <QStringList>

// The deboning map's statements. Written once, in forms that both the suite's Oracle and the
// embedded suite database accept: ANSI joins where an outer join is needed, NULLS LAST where
// the order must not depend on how a database sorts nulls.
namespace r13::report {

// Lines of the production-line list (lines of the user's companies, current company first).
QStringList productionLineSql();

// Families of a traceability kind plus the all-families row; also fed to the family lookup.
QStringList familySql();

// Market qualifications plus the all-qualifications row, for the qualification lookup.
QString qualificationLookupSql();

// Production orders weighed at deboning between two calendar dates (inclusive), for the
// multiple-selection lookup, each order once however many deboning rows it has. The dates are
// formatted here, never taken from typed text.
QString productionOrderLookupSql(const QDate &from, const QDate &to);

// One row per deboned quarter or piece; parameters ID_LINHA_PRODUCAO, REFERENCIA_RASTREABILIDADE,
// ID_DESTINO_ABATE, IMPRIME_CARCACA_SEQUESTRO, FILTRAR_DATA_DESOSSA, DATA_INICIAL, DATA_FINAL,
// FILTRAR_DATA_ABATE, DATA_ABATE, DATA_ABATE_FINAL, FILTRAROP.
QStringList reportSql();

// Which date filters of a request are on (their flags are 1).
struct CountDateFilters {
    bool slaughter = false;
    bool deboning = false;
};

// How many rows the report statement gives (column N), cheaper than the rows themselves; the
// same eleven parameters. Its date conditions are written for the request's flags, so a
// database can reach the dates' rows through an index instead of reading the whole line.
// Without `withLots` it counts the carcass rows only, for a request whose lots give none.
QStringList reportCountSql(const CountDateFilters &dates, bool withLots = true);

// At least as many rows as the report statement gives (column N), and at least as many as its
// entry-lot branches give (LOTES; 0 means they give none), at a small part of the exact count's
// cost. Parameters ID_LINHA_PRODUCAO, FILTRAR_DATA_DESOSSA, DATA_INICIAL, DATA_FINAL,
// FILTRAR_DATA_ABATE, DATA_ABATE, DATA_ABATE_FINAL, FILTRAROP.
QStringList reportMaximumCountSql(const CountDateFilters &dates);

// Pieces and weight per qualification and kind of quarter; the same eleven parameters.
QStringList legendSql();

// Report rows that the legend leaves out of its totals, per reason (MOTIVO, PECAS, PESO); the
// report's eleven parameters.
QStringList legendDifferenceSql();

// Whether the footer prints the emission date; parameter CODIGO_EMPRESA.
QStringList issueDateSql();

// The header's line and inspection texts (LINHA_PRODUCAO, SIF) of one production line, as the
// report rows carry them; parameter ID_LINHA_PRODUCAO.
QStringList lineHeaderSql();

} // namespace r13::report
