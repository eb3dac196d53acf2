// The suite's stored routines (see ROUTINES.md), as SQL functions of one connection.
#include "suitedb/FunctionRegistry.h"
#include "suitedb/OracleDate.h"
#include "suitedb/PasswordHash.h"
#include "suitedb/SqliteHandle.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <cmath>

namespace r13::suitedb {

namespace {

// Used both for a null password and for one that does not match, so the two give the same error.
QString roleMessage(const QString &role)
{
    return QStringLiteral("ORA-01979: senha ausente ou inválida para a atribuição '%1'").arg(role);
}

// R13_SET_ROLE(role, password): the rewritten SET ROLE ... IDENTIFIED BY.
void setRole(sqlite3_context *context, int, sqlite3_value **argv)
{
    SessionState &state = sessionStateOf(context);
    const QString role = textOf(argv[0], state);
    try {
        // Declared before the statement and therefore destroyed after it, so it spans preparing,
        // stepping and reading. The other routines that query tables keep the same order.
        InternalAccess access(state);
        Statement lookup(sqlite3_context_db_handle(context),
                         "SELECT SALT, PASSWORD_HASH, ITERATIONS FROM SUITEDB_ROLE WHERE ROLE_NAME = ?1");
        lookup.bind(1, role);
        if (!lookup.step())
            return resultError(context, QStringLiteral("ORA-01919: a atribuição '%1' não existe").arg(role));
        // Reverses storeHash, which wrote salt and hash as Latin-1 text; the column order of the
        // query must match.
        PasswordHash stored{lookup.columnText(0).toLatin1(), lookup.columnText(1).toLatin1(),
                            int(lookup.columnInt(2))};
        if (isNull(argv[1]) || !stored.matches(textOf(argv[1], state)))
            return resultError(context, roleMessage(role));
    } catch (const std::exception &error) {
        // Exceptions stop here and become SQL errors, because SQLite calls this function from C
        // code and they must not unwind through it.
        return resultError(context, QString::fromUtf8(error.what()));
    }
    // Reached only after the password matched. Each failure returns earlier and leaves the flag as
    // it was.
    state.roleEnabled = true;
    sqlite3_result_null(context);
}

void setNlsParameters(sqlite3_context *context, int, sqlite3_value **)
{
    sessionStateOf(context).nlsSet = true;
    sqlite3_result_null(context);
}

void setEmpresa(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto company = numberOf(argv[0]);
    // Only a value that is present but not numeric is an error. A null passes this test, and with
    // no number to store the company becomes 0.
    if (!isNull(argv[0]) && !company)
        return resultError(context, QStringLiteral("ORA-06502: PL/SQL: erro numérico ou de valor"));
    sessionStateOf(context).company = company.value_or(0);
    sqlite3_result_null(context);
}

void getEmpresa(sqlite3_context *context, int, sqlite3_value **)
{
    resultNumber(context, sessionStateOf(context).company);
}

// Answers 1 when the session's user has a row for the company and 0 when not. An argument that
// yields no number answers 0 without a query.
void permissaoEmpresa(sqlite3_context *context, int, sqlite3_value **argv)
{
    SessionState &state = sessionStateOf(context);
    const auto company = numberOf(argv[0]);
    if (!company)
        return sqlite3_result_int(context, 0);
    try {
        InternalAccess access(state);
        Statement lookup(sqlite3_context_db_handle(context),
                         "SELECT 1 FROM KEPLO_USUARIO_EMPRESA WHERE USUARIO = ?1 AND CODIGO_EMPRESA = ?2");
        lookup.bind(1, state.user);
        lookup.bind(2, *company);
        sqlite3_result_int(context, lookup.step() ? 1 : 0);
    } catch (const std::exception &error) {
        resultError(context, QString::fromUtf8(error.what()));
    }
}

// Counts of one line per slaughter day, kept for the run of one statement: the line is a bound
// parameter, so SQLite keeps this beside it until the statement ends.
struct TracedTotals {
    // Key is the whole day number, value the count for that day.
    QHash<qint64, qint64> byDay;
};

void totalAbatidoRastreado(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto line = numberOf(argv[0]);
    const auto date = numberOf(argv[1]);
    if (!line || !date)
        return sqlite3_result_int(context, 0);
    // The cache hangs on argument 0, the line. SQLite drops it when that argument is not constant
    // within the statement, so one cache does not mix lines and the day alone is enough as key.
    auto *totals = static_cast<TracedTotals *>(sqlite3_get_auxdata(context, 0));
    // Any time within a day shares one entry: 45000.75 becomes 45000, and the query counts from
    // 45000 up to but not including 45001.
    const qint64 day = qint64(std::floor(*date));
    if (totals) {
        const auto found = totals->byDay.constFind(day);
        if (found != totals->byDay.constEnd())
            return sqlite3_result_int64(context, *found);
    }
    SessionState &state = sessionStateOf(context);
    try {
        InternalAccess access(state);
        // The line serves only to find its company; the count then covers that company's
        // registrations of the day that carry a NUMERO_SISBOV. An unknown line makes the subquery
        // NULL, which matches nothing and counts 0.
        Statement count(sqlite3_context_db_handle(context),
                        "SELECT COUNT(*) FROM KEPLO_PEC_REGISTRO_ABATE R"
                        " WHERE R.CODIGO_EMPRESA = (SELECT L.CODIGO_EMPRESA FROM KEPLO_PCP_LINHA_PRODUCAO L"
                        "                           WHERE L.ID_LINHA_PRODUCAO = ?1)"
                        "   AND R.DATA_ABATE >= ?2 AND R.DATA_ABATE < ?2 + 1"
                        "   AND R.NUMERO_SISBOV IS NOT NULL");
        count.bind(1, *line);
        count.bind(2, double(day));
        // The result needs no test, since COUNT without GROUP BY yields one row even when nothing
        // matches.
        count.step();
        const qint64 result = count.columnInt(0);
        if (!totals) {
            totals = new TracedTotals;
            // SQLite owns the object from here on and frees it through this deleter, so it must
            // not be deleted by hand.
            sqlite3_set_auxdata(context, 0, totals, [](void *p) { delete static_cast<TracedTotals *>(p); });
            // set_auxdata may have released it already; look it up again before use.
            totals = static_cast<TracedTotals *>(sqlite3_get_auxdata(context, 0));
        }
        // Without a cache the answer is still right; the next call simply counts again.
        if (totals)
            totals->byDay.insert(day, result);
        sqlite3_result_int64(context, result);
    } catch (const std::exception &error) {
        resultError(context, QString::fromUtf8(error.what()));
    }
}

// readMarkets reads both this query and the next by position, so their column lists must stay
// identical. Both leave out markets that are not active.
const char *const kMarketsOfRegistration =
    "SELECT DA.ID_DESTINO_ABATE, DA.SIGLA, H.BANDA, H.ID_LOTE_ENTRADA FROM KEPLO_PEC_HABILITACAO_CARCACA H"
    " JOIN KEPLO_PEC_DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = H.ID_DESTINO_ABATE"
    " WHERE H.ID_REGISTRO_ABATE = ?1 AND DA.ATIVO = 1";
// Takes only qualifications recorded for the lot as a whole, that is, without a registration.
const char *const kMarketsOfLot =
    "SELECT DA.ID_DESTINO_ABATE, DA.SIGLA, H.BANDA, H.ID_LOTE_ENTRADA FROM KEPLO_PEC_HABILITACAO_CARCACA H"
    " JOIN KEPLO_PEC_DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = H.ID_DESTINO_ABATE"
    " WHERE H.ID_REGISTRO_ABATE IS NULL AND H.ID_LOTE_ENTRADA = ?1 AND DA.ATIVO = 1";

// Past this many carcasses the cache starts again rather than grow without end.
constexpr qsizetype kMaxCachedRegistrations = 200000;

QList<CarcassMarket> readMarkets(Statement &rows)
{
    QList<CarcassMarket> out;
    while (rows.step()) {
        CarcassMarket market;
        market.destino = rows.columnInt(0);
        market.sigla = rows.columnText(1);
        market.banda = rows.columnText(2).toUpper();
        // A NULL lot reads as 0 through columnDouble, so `anyLot` must be consulted before `lot`
        // is compared.
        market.anyLot = rows.columnIsNull(3);
        market.lot = rows.columnDouble(3);
        out << market;
    }
    return out;
}

// The qualifications recorded for a registration, from the cache while nothing has changed.
const QList<CarcassMarket> &marketsOfRegistration(sqlite3 *db, SessionState &state, double registration)
{
    MarketCache &cache = state.markets;
    // Two stamps are needed: total_changes counts rows changed through this connection only, while
    // the data version also moves when another connection commits.
    unsigned dataVersion = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &dataVersion);
    const qint64 changes = sqlite3_total_changes64(db);
    // Any difference drops the whole cache, since neither stamp tells which registration was
    // touched. The size test comes before the lookup, so a full cache is emptied even if it holds
    // the wanted entry.
    if (cache.changes != changes || cache.dataVersion != dataVersion ||
        cache.byRegistration.size() >= kMaxCachedRegistrations) {
        cache.byRegistration.clear();
        cache.changes = changes;
        cache.dataVersion = dataVersion;
    }
    // The returned reference points into the cache and is valid only until the next call, which
    // may clear it or insert into it.
    const auto found = cache.byRegistration.constFind(registration);
    if (found != cache.byRegistration.constEnd())
        return *found;
    Statement rows(db, kMarketsOfRegistration);
    rows.bind(1, registration);
    // An empty list is stored too, so a registration without qualifications is not queried again.
    return *cache.byRegistration.insert(registration, readMarkets(rows));
}

// Markets (SIGLA) a carcass side conforms to for an entry lot, joined by ", ".
void concatenaDestino(sqlite3_context *context, int, sqlite3_value **argv)
{
    SessionState &state = sessionStateOf(context);
    const QString side = textOf(argv[1], state).toUpper();
    const bool byRegistration = !isNull(argv[0]);
    // Kept apart from `lot`, because a null lot would otherwise look like lot 0.
    const bool lotIsNull = isNull(argv[2]);
    const double lot = lotIsNull ? 0 : numberOf(argv[2]).value_or(0);
    sqlite3 *db = sqlite3_context_db_handle(context);
    try {
        InternalAccess access(state);
        // Declared outside the branch because `recordedRows` may refer to it for the rest of the
        // block.
        QList<CarcassMarket> ofLot;
        if (!byRegistration) {
            Statement rows(db, kMarketsOfLot);
            // Comparing with NULL matches no row, so a call with neither registration nor lot
            // finds no markets.
            if (lotIsNull)
                rows.bindNull(1);
            else
                rows.bind(1, lot);
            ofLot = readMarkets(rows);
        }
        const QList<CarcassMarket> &recordedRows =
            byRegistration ? marketsOfRegistration(db, state, numberOf(argv[0]).value_or(0)) : ofLot;
        // Sides recorded per qualification, in qualification-id order.
        enum : unsigned { SideA = 1, SideB = 2, Whole = 4 };
        QMap<qint64, std::pair<QString, unsigned>> recorded;
        for (const CarcassMarket &market : recordedRows) {
            // Rows for every lot, or for this one (a null lot matches none of them).
            if (byRegistration && !market.anyLot && (lotIsNull || market.lot != lot))
                continue;
            // The first row of a market creates an entry with no sides, and later rows add theirs:
            // one row for A and another for B give 1 | 2 = 3. A BANDA other than A, B or AB adds
            // nothing.
            auto &entry = recorded[market.destino];
            entry.first = market.sigla;
            entry.second |= market.banda == QLatin1String("A")    ? SideA
                            : market.banda == QLatin1String("B")  ? SideB
                            : market.banda == QLatin1String("AB") ? Whole
                                                                  : 0u;
        }
        // Any side other than A or B asks for both halves, giving 3.
        const unsigned wanted = side == QLatin1String("A")   ? unsigned(SideA)
                                : side == QLatin1String("B") ? unsigned(SideB)
                                                             : unsigned(SideA | SideB);
        QStringList markets;
        // A Whole row satisfies each request. Otherwise all wanted bits must be there: with only A
        // recorded, a request for both gives 1 & 3 = 1, not 3, and the market is left out; with A
        // and B recorded it is listed.
        for (const auto &[sigla, sides] : std::as_const(recorded))
            if ((sides & Whole) || (sides & wanted) == wanted)
                markets << sigla;
        resultText(context, markets.join(QStringLiteral(", ")));
    } catch (const std::exception &error) {
        resultError(context, QString::fromUtf8(error.what()));
    }
}

void sysdate(sqlite3_context *context, int, sqlite3_value **)
{
    SessionState &state = sessionStateOf(context);
    // Stays 0 when the setting has no row, which leaves the local clock unshifted.
    double offset = 0;
    try {
        InternalAccess access(state);
        Statement setting(sqlite3_context_db_handle(context),
                          "SELECT VALUE FROM SUITEDB_SETTING WHERE NAME = 'SERVER_CLOCK_OFFSET_DAYS'");
        if (setting.step())
            offset = setting.columnText(0).toDouble();
    } catch (const std::exception &error) {
        return resultError(context, QString::fromUtf8(error.what()));
    }
    const double now = dayNumber(QDateTime::currentDateTime()) + offset;
    sqlite3_result_double(context, std::round(now * 86400.0) / 86400.0); // whole seconds, as Oracle's DATE
}

void user(sqlite3_context *context, int, sqlite3_value **)
{
    resultText(context, sessionStateOf(context).user);
}

} // namespace

// Hands the same session state to every routine, which is how a company stored by setEmpresa is
// seen by getEmpresa. The number after each name is its argument count; the handlers index argv
// without checking it, so the two must change together.
void registerSuiteRoutines(sqlite3 *db, const std::shared_ptr<SessionState> &state)
{
    // Routines that read or change session state or tables are not deterministic.
    registerFunction(db, "R13_SET_ROLE", 2, setRole, state, false);
    registerFunction(db, "KEPLO_SET_NLS_PARAMETERS", 0, setNlsParameters, state, false);
    registerFunction(db, "KEPLO_PKG_KEPLO_SET_EMPRESA", 1, setEmpresa, state, false);
    registerFunction(db, "KEPLO_PKG_KEPLO_GET_EMPRESA", 0, getEmpresa, state, false);
    registerFunction(db, "KEPLO_PERMISSAO_EMPRESA", 1, permissaoEmpresa, state, false);
    registerFunction(db, "KEPLO_PEC_PKG_ORDEM_COMPRA_GADO_TOTAL_ABATIDO_RASTREADO", 2, totalAbatidoRastreado,
                     state, false);
    registerFunction(db, "KEPLO_PEC_PKG_DESTINO_ABATE_CONCATENA_DESTINO", 3, concatenaDestino, state, false);
    registerFunction(db, "R13_SYSDATE", 0, sysdate, state, false);
    registerFunction(db, "R13_USER", 0, user, state, false);
}

} // namespace r13::suitedb
