// Deboning input that does not come from the day's carcasses: lots weighed piece by piece and
// pieces bought from other plants (product receptions).
#include "suitedb/DemoContext.h"
#include "suitedb/OracleDate.h"

namespace r13::suitedb {

namespace {

const QVariant null;

// One draw decides the place: below the share it is sequestration, in the next tenth the address
// without a chamber, otherwise a cold address with equal odds. A share of 0.2 gives 20, 10 and 70
// percent. The company must have cold addresses, because an empty list would make between() divide
// by zero.
qint64 storageOf(DemoContext &c, int company, double sequestrationShare)
{
    const DemoAddresses &addresses = c.catalog.addresses[company];
    const double x = c.random.unit();
    if (x < sequestrationShare)
        return addresses.sequestration;
    if (x < sequestrationShare + 0.1)
        return addresses.noChamber;
    return addresses.cold[int(c.random.between(0, addresses.cold.size() - 1))];
}

// The entry lot, its one quarter record and `pieces` weighings.
void writeLotPieces(DemoContext &c, qint64 entry, qint64 order, qint64 address, const QVariant &side,
                    const char *weighingForm, double firstTime, int pieces)
{
    // A piece lot has no slaughter registration, so the entry lot id alone ties this record and
    // the weighings together.
    c.insert("INSERT INTO KEPLO_PCP_QUARTEIO (ID_QUARTEIO, ID_REGISTRO_ABATE, ID_LOTE_ENTRADA, BANDA,"
             " ID_ENDERECO_ALMOXARIFADO, FORMA_PESAGEM, DATA_QUARTEIO) VALUES (?1, NULL, ?2, ?3, ?4, ?5, ?6)",
             {c.nextId("QUARTEIO"), entry, side, address, QString::fromLatin1(weighingForm), firstTime});
    for (int piece = 0; piece < pieces; ++piece) {
        // Pieces follow two minutes apart with up to 50 seconds added, so consecutive ones are at
        // least 70 seconds apart and stay in order. Day numbers count whole days, hence the
        // division by 1440 for minutes and 86400 for seconds; the rounding leaves whole seconds.
        const double moved =
            qRound64((firstTime + piece * 2.0 / 1440 + c.random.between(0, 50) / 86400.0) * 86400) / 86400.0;
        c.insert(
            "INSERT INTO KEPLO_PEC_PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, ID_REGISTRO_ABATE,"
            " ID_LOTE_ENTRADA, ID_ENDERECO_ALMOXARIFADO, BANDA, PESO, DATA_MOVIMENTO)"
            " VALUES (?1, ?2, NULL, ?3, ?4, NULL, ?5, ?6)",
            {c.nextId("PESAGEM_DESOSSA"), order, entry, address, c.random.weight(20, 12), moved});
    }
}

// Marks a whole entry lot as fit for one market. 'AB' covers both sides in a single row, where
// carcasses get a row per side.
void eligible(DemoContext &c, qint64 entry, qint64 destination)
{
    c.insert("INSERT INTO KEPLO_PEC_HABILITACAO_CARCACA (ID_HABILITACAO_CARCACA, ID_REGISTRO_ABATE, BANDA,"
             " ID_LOTE_ENTRADA, ID_DESTINO_ABATE) VALUES (?1, NULL, 'AB', ?2, ?3)",
             {c.nextId("HABILITACAO_CARCACA"), entry, destination});
}

} // namespace

void writeDemoPieceLots(DemoContext &c, const QDate &deboningDay)
{
    for (const auto &[company, line, lots] : {std::tuple<int, qint64, int>{1, 1, 2}, {2, 5, 1}}) {
        for (int lot = 0; lot < lots; ++lot) {
            const qint64 entry = c.nextId("LOTE_ENTRADA");
            const qint64 address = storageOf(c, company, 0.2);
            c.insert("INSERT INTO KEPLO_PCP_LOTE_ENTRADA (ID_LOTE_ENTRADA, CODIGO_EMPRESA, DATA_ENTRADA, "
                     "DATA_ABATE,"
                     " ID_ENDERECO_ALMOXARIFADO) VALUES (?1, ?2, ?3, ?4, ?5)",
                     {entry, company, dayNumber(deboningDay), dayNumber(deboningDay), address});
            // A quarter of the piece lots go to the family without a quarter kind.
            const int kind = c.random.chance(0.25) ? 0 : int(c.random.between(1, 3));
            // Lots of the same day, line and family share one order, and may share it with the
            // day's carcasses too.
            const qint64 order = c.order(deboningDay, line, c.catalog.familyOfKind[kind]);
            // The first lot starts at 11:00 and the second at 12:00. Fifteen pieces take less than
            // half an hour, so the lots don't overlap.
            writeLotPieces(c, entry, order, address, 1, "P", dayNumber(deboningDay) + (11.0 + lot) / 24, 15);
            eligible(c, entry, MIP);
        }
    }
}

// Writes one reception a day for company 1, with three items. Each item becomes its own entry lot
// with its own weighings, so bought pieces enter deboning the same way as the lots above.
void writeDemoReceptions(DemoContext &c, const QDate &deboningDay)
{
    const qint64 reception = c.nextId("RECEPCAO_PRODUTO");
    static const qint64 destinations[] = {MI, UE, CHN};
    // The upper bound must follow the length of the array.
    const qint64 destination = destinations[c.random.between(0, 2)];
    c.insert("INSERT INTO KEPLO_VEN_RECEPCAO_PRODUTO (ID_RECEPCAO_PRODUTO, CODIGO_EMPRESA, ID_ENTIDADE, "
             "ID_DESTINO_ABATE,"
             " DATA_RECEPCAO, NUMERO_NOTA) VALUES (?1, 1, ?2, ?3, ?4, ?5)",
             {reception, c.catalog.entities[int(c.random.between(0, c.catalog.entities.size() - 1))],
              destination, dayNumber(deboningDay) + 4.0 / 24,
              QString::number(c.random.between(10000, 99999))});
    for (int item = 0; item < 3; ++item) {
        const qint64 product = c.catalog.products[int(c.random.between(0, c.catalog.products.size() - 1))];
        // Stays without a value for about three items in ten, which then have no tracing row. The
        // tracing row is written before the item because the item stores its id.
        QVariant traced;
        if (c.random.chance(0.7)) {
            traced = c.nextId("RECEPCAO_ITEM_RASTREADO");
            c.insert("INSERT INTO KEPLO_PCP_RECEPCAO_ITEM_RASTREADO (ID_RECEPCAO_ITEM_RASTREADO, "
                     "SEQUENCIA_ABATE, DIA,"
                     " SIF) VALUES (?1, ?2, ?3, ?4)",
                     {traced, c.random.between(1, 900),
                      QString::number(c.random.between(100000000, 999999999)),
                      QString::number(c.random.between(1000, 4999))});
        }
        const qint64 itemId = c.nextId("ITEM_RECEPCAO_PRODUTO");
        // Used both for the item's quantity and for the number of weighings, so the two agree.
        const int pieces = 8;
        c.insert("INSERT INTO KEPLO_VEN_ITEM_RECEPCAO_PRODUTO (ID_ITEM_RECEPCAO_PRODUTO, ID_RECEPCAO_PRODUTO,"
                 " SEQUENCIAL_PRODUTO, ID_RECEPCAO_ITEM_RASTREADO, QUANTIDADE, PESO) VALUES (?1, ?2, ?3, ?4, "
                 "?5, ?6)",
                 {itemId, reception, product, traced, pieces, c.random.weight(160, 40)});
        const qint64 entry = c.nextId("LOTE_ENTRADA");
        const qint64 address = storageOf(c, 1, 0.25);
        // The goods arrive already slaughtered, so the slaughter date lies two days before the
        // entry date.
        c.insert(
            "INSERT INTO KEPLO_PCP_LOTE_ENTRADA (ID_LOTE_ENTRADA, CODIGO_EMPRESA, DATA_ENTRADA, DATA_ABATE,"
            " ID_ENDERECO_ALMOXARIFADO, ID_ITEM_RECEPCAO_PRODUTO, SEQUENCIAL_PRODUTO)"
            " VALUES (?1, 1, ?2, ?3, ?4, ?5, ?6)",
            {entry, dayNumber(deboningDay), dayNumber(deboningDay.addDays(-2)), address, itemId, product});
        // Products of kinds 1 and 4 are hindquarters; kind 5 has no quarter family.
        static const int familyKind[] = {0, 1, 2, 3, 1, 0};
        const qint64 order = c.order(deboningDay, 1, c.catalog.familyOfKind[familyKind[product]]);
        // Items start at 13:00, 13:30 and 14:00, and eight pieces take about a quarter of an hour.
        writeLotPieces(c, entry, order, address, int(c.random.between(1, 2)), "C",
                       dayNumber(deboningDay) + (13.0 + item * 0.5) / 24, pieces);
        eligible(c, entry, destination);
        // Bought lots may also go to the internal market; the test avoids a second identical row
        // when that already is the destination.
        if (destination != MI)
            eligible(c, entry, MI);
    }
}

} // namespace r13::suitedb
