#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

struct sqlite3;
struct sqlite3_context;

namespace r13::suitedb {

// A qualification recorded for a carcass (CONCATENA_DESTINO's source rows).
struct CarcassMarket {
    qint64 destino = 0;
    QString sigla;
    QString banda;      // upper-cased
    bool anyLot = true; // recorded for every entry lot
    double lot = 0;     // otherwise the entry lot
};

// CONCATENA_DESTINO's rows per registration, kept while the database is unchanged: a report
// asks for each carcass once per weighed quarter.
struct MarketCache {
    qint64 changes = -1;      // this connection's total changes when filled
    unsigned dataVersion = 0; // the file's data version (other connections' commits) when filled
    QHash<double, QList<CarcassMarket>> byRegistration;
};

// What one connection's routines share. Owned jointly by the EmbeddedSession and by every SQL
// function registered for the connection, so it lives as long as either needs it.
struct SessionState {
    QString user;             // upper-cased, as Oracle's USER gives it
    double company = 0;       // KEPLO.PKG_KEPLO.GET_EMPRESA
    bool roleEnabled = false; // SET ROLE KEPLO_USER IDENTIFIED BY ... succeeded
    bool nlsSet = false;      // KEPLO.SET_NLS_PARAMETERS ran: decimal comma in number-to-text
    int internalDepth = 0;    // > 0 while a routine runs its own statements
    MarketCache markets;
};

// Marks the routines' own statements, which the connection's authorizer lets through.
class InternalAccess {
public:
    explicit InternalAccess(SessionState &state) : m_state(state) { ++m_state.internalDepth; }
    ~InternalAccess() { --m_state.internalDepth; }
    InternalAccess(const InternalAccess &) = delete;
    InternalAccess &operator=(const InternalAccess &) = delete;

private:
    SessionState &m_state;
};

// The state a registered function was created with.
SessionState &sessionStateOf(sqlite3_context *context);

// Registration of the functions, one group per file. Each function holds a reference to `state`.
void registerOracleFunctions(sqlite3 *db, const std::shared_ptr<SessionState> &state);
void registerSuiteRoutines(sqlite3 *db, const std::shared_ptr<SessionState> &state);

} // namespace r13::suitedb
