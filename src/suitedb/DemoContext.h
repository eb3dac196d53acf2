#pragma once

#include "suitedb/DemoPlant.h"
#include "suitedb/DemoRandom.h"
#include "suitedb/SqliteHandle.h"

#include <QHash>
#include <QMap>
#include <QVariant>
#include <QVector>
#include <initializer_list>
#include <map>
#include <memory>

namespace r13::suitedb {

// Qualifications of the demo plant (KEPLO_PEC.DESTINO_ABATE ids).
enum DemoDestino : qint64 { UE = 1, CHN = 2, CHL = 3, MI = 4, HLT = 5, RUS = 6, ARB = 7, MIP = 8, ISR = 9 };

// Storage addresses of one company.
struct DemoAddresses {
    QVector<qint64> cold;     // addresses in ordinary cold chambers
    qint64 sequestration = 0; // an address in a sequestration chamber ('S')
    qint64 noChamber = 0;     // an address without a chamber
};

// The fixed part of the plant that the daily rows refer to.
struct DemoCatalog {
    QMap<int, DemoAddresses> addresses;       // by company
    QMap<int, QVector<qint64>> deboningLines; // by company
    QMap<int, qint64> familyOfKind;           // quarter kind 1..3 -> family id; 0 -> family without a kind
    QHash<qint64, qint64> tableOf;            // line * 100 + family -> KEPLO_PCP.TABELA_PCP id
    QVector<qint64> products;                 // KEPLO_VEN.PRODUTO
    QVector<qint64> entities;                 // suppliers of product receptions
};

// Shared by the writers of the demo plant: the handle, the seeded random source, prepared
// inserts, id counters and the production orders already opened.
class DemoContext {
public:
    DemoContext(sqlite3 *db, quint64 seed) : random(seed), m_db(db) {}

    // Inserts one row with `values` bound in order; `sql` must be a string literal (it keys the
    // statement cache).
    void insert(const char *sql, std::initializer_list<QVariant> values);
    // Next id of a table, starting at 1.
    qint64 nextId(const char *table) { return ++m_ids[QByteArray(table)]; }
    // The production order of `line` and `family` for a deboning day, opened on first use.
    qint64 order(const QDate &day, qint64 line, qint64 family);

    sqlite3 *db() const { return m_db; }
    qint64 rows() const { return m_rows; }

    DemoRandom random;
    DemoCatalog catalog;

private:
    sqlite3 *m_db;
    qint64 m_rows = 0;
    QHash<QByteArray, qint64> m_ids;
    QHash<QString, qint64> m_orders;
    std::map<const char *, std::unique_ptr<Statement>> m_statements;
};

// Writers, one file each.
void writeDemoCatalog(DemoContext &context, const DemoPlantOptions &options);
void writeDemoSlaughterDay(DemoContext &context, const QDate &slaughterDay, int carcasses);
void writeDemoPieceLots(DemoContext &context, const QDate &deboningDay);
void writeDemoReceptions(DemoContext &context, const QDate &deboningDay);
// The company logo as a BMP file.
QByteArray demoLogoBmp();

} // namespace r13::suitedb
