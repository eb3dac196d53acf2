// One slaughter day of the demo plant: lots, registrations, carcass weighings, animal ids,
// market eligibility, and the next day's quartering and deboning weighings.
#include "suitedb/DemoContext.h"
#include "suitedb/OracleDate.h"

namespace r13::suitedb {

namespace {

const QVariant null;
// Carcasses per slaughter lot; the last lot of a day takes what remains.
constexpr int kLotSize = 40;

// The limits are cumulative, so each share is the difference from the limit before: UE 25 percent,
// CHN 20, CHL 10, HLT 10, MI 20, ARB 10 and RUS the last 5. A draw of 0.6 gives HLT. Changing one
// limit also changes the share of the next destination.
qint64 pickDestination(DemoRandom &random)
{
    const double x = random.unit();
    if (x < 0.25)
        return UE;
    if (x < 0.45)
        return CHN;
    if (x < 0.55)
        return CHL;
    if (x < 0.65)
        return HLT;
    if (x < 0.85)
        return MI;
    if (x < 0.95)
        return ARB;
    return RUS;
}

// Markets a side of a carcass from a lot of `destination` conforms to.
QVector<qint64> marketsFor(qint64 destination, bool desclassified, DemoRandom &random)
{
    // Overrides the lot's destination and draws no random number. MI is in every list below as
    // well, so each side has at least one market.
    if (desclassified)
        return {MI};
    switch (destination) {
    case UE:
        // Drawn per side, so the two sides of one carcass can differ in HLT.
        return random.chance(0.5) ? QVector<qint64>{UE, CHL, MI, HLT} : QVector<qint64>{UE, CHL, MI};
    case HLT:
        return {UE, CHL, MI, HLT};
    case CHN:
        return {CHN, CHL, MI, RUS};
    case CHL:
        return {CHL, MI};
    case ARB:
        return {MI, ARB};
    case RUS:
        return {MI, RUS};
    default:
        return {MI};
    }
}

// About 3 percent go to sequestration, 3 percent to the address without a chamber, and the rest to
// a cold address of the same company.
qint64 pickAddress(DemoContext &c, int company)
{
    const DemoAddresses &addresses = c.catalog.addresses[company];
    const double x = c.random.unit();
    if (x < 0.03)
        return addresses.sequestration;
    if (x < 0.06)
        return addresses.noChamber;
    return addresses.cold[int(c.random.between(0, addresses.cold.size() - 1))];
}

// The ranges are 54 to 70 kg for kind 1, 15 to 21 for kind 2 and 44 to 56 for kind 3, which takes
// the default branch.
double quarterWeight(DemoRandom &random, int kind)
{
    switch (kind) {
    case 1:
        return random.weight(62, 8);
    case 2:
        return random.weight(18, 3);
    default:
        return random.weight(50, 6);
    }
}

// Built as text digit by digit, so leading zeros survive and the length is always `count`.
QString digits(DemoRandom &random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QLatin1Char(char('0' + random.between(0, 9)));
    return text;
}

// Slaughter runs nine hours from `start` (a day number); whole seconds.
double slaughterTime(double start, double progress)
{
    // `progress` runs from 0 up to but not including 1. With a start at 06:00, 0.5 gives 10:30.
    return qRound64((start + progress * 9.0 / 24) * 86400) / 86400.0;
}

struct Animal {
    qint64 registration;
    qint64 address[3]; // by side 1, 2; [0] unused
};

// Writes the weighing and the animal id first, because the registration stores their ids, and the
// market rows last, because they store the registration's. The new registration id goes back
// through `animal` for the quarters and deboning weighings. The order of the draws matters: one
// added or moved here changes all later rows for the same seed.
void writeRegistration(DemoContext &c, int company, double slaughterTime, qint64 lot, qint64 destination,
                       int sequence, Animal &animal)
{
    DemoRandom &random = c.random;
    const qint64 weighing = c.nextId("CARCACA_PESAGEM");
    c.insert("INSERT INTO KEPLO_PEC_CARCACA_PESAGEM (ID_CARCACA_PESAGEM, DATA_PESAGEM, PESO_A, PESO_B)"
             " VALUES (?1, ?2, ?3, ?4)",
             {weighing, slaughterTime + 2.0 / 1440, random.weight(135, 15), random.weight(135, 15)});
    // Both stay without a value for about 15 percent of the animals, so a registration has either
    // both numbers or neither.
    QVariant dia, sisbov;
    if (random.chance(0.85)) {
        sisbov = QStringLiteral("105") + digits(random, 12);
        dia = c.nextId("DIA");
        c.insert("INSERT INTO KEPLO_PEC_DIA (ID_DIA, NUMERO_DIA, NUMERO_SISBOV) VALUES (?1, ?2, ?3)",
                 {dia, digits(random, 9), sisbov});
    }
    const bool bySide = company == 1;
    const bool noAddress = random.chance(0.02); // falls back to the quarter's address
    animal.address[1] = noAddress ? 0 : pickAddress(c, company);
    // Company 1 draws a separate address for side 2. Company 2 repeats that of side 1 here, and
    // its registration leaves the second address column empty.
    animal.address[2] = noAddress ? 0 : bySide ? pickAddress(c, company) : animal.address[1];
    const bool desclassifiedA = random.chance(0.06);
    const bool desclassifiedB = random.chance(0.06);
    QVariant chileA, chileB;
    // CHL lots always get Chile grades and other lots now and then. Each side draws its own grade,
    // so they can differ.
    if (destination == CHL || random.chance(0.03)) {
        static const char *const grades[] = {"V", "U", "N"};
        chileA = QString::fromLatin1(grades[random.between(0, 2)]);
        chileB = QString::fromLatin1(grades[random.between(0, 2)]);
    }
    animal.registration = c.nextId("REGISTRO_ABATE");
    // Turns the 0 that marks a missing address into an empty column, so no row points to an
    // address 0.
    auto address = [](qint64 id) { return id ? QVariant(id) : QVariant(); };
    c.insert(
        "INSERT INTO KEPLO_PEC_REGISTRO_ABATE (ID_REGISTRO_ABATE, CODIGO_EMPRESA, DATA_ABATE, "
        "SEQUENCIA_ABATE,"
        " NUMERO_BRINCO, NUMERO_SISBOV, ID_DIA, ID_LOTE_ABATE, ID_CARCACA_PESAGEM, ID_ENDERECO_ALMOXARIFADO,"
        " ID_ENDERECO_ALMOXARIFADO_B, PROCEDENCIA_FINAL, PROCEDENCIA_FINAL_B, CLASSIFICACAO_CHILE_A,"
        " CLASSIFICACAO_CHILE_B) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)",
        {animal.registration, company, slaughterTime, sequence, QStringLiteral("BR") + digits(random, 6),
         sisbov, dia, lot, weighing, address(animal.address[1]), bySide ? address(animal.address[2]) : null,
         desclassifiedA ? QVariant(qint64(MI)) : null, desclassifiedB ? QVariant(qint64(MI)) : null, chileA,
         chileB});
    for (int side = 1; side <= 2; ++side) {
        const bool desclassified = side == 1 ? desclassifiedA : desclassifiedB;
        // One row per side and market. In a CHN lot with only side B desclassified, side A gets
        // four rows and side B one.
        for (qint64 market : marketsFor(destination, desclassified, random)) {
            c.insert(
                "INSERT INTO KEPLO_PEC_HABILITACAO_CARCACA (ID_HABILITACAO_CARCACA, ID_REGISTRO_ABATE, BANDA,"
                " ID_LOTE_ENTRADA, ID_DESTINO_ABATE) VALUES (?1, ?2, ?3, ?4, ?5)",
                {c.nextId("HABILITACAO_CARCACA"), animal.registration,
                 side == 1 ? QStringLiteral("A") : QStringLiteral("B"), null, market});
        }
    }
}

// Splits the company's carcasses into lots and takes each lot from slaughter to the deboning
// weighings. 280 carcasses make seven full lots. With 0 carcasses the loop doesn't run and nothing
// is written.
void writeCompanyDay(DemoContext &c, const QDate &day, int company, int carcasses)
{
    // Deboned the same day: the afternoon shift starts after the morning's first carcasses.
    const QDate deboningDay = day;
    const QVector<qint64> &lines = c.catalog.deboningLines[company];
    const double slaughterStart = dayNumber(day) + 6.0 / 24;
    const double deboningStart = dayNumber(deboningDay) + 13.0 / 24;
    int sequence = 0;
    int lotSequence = 0;
    for (int start = 0; start < carcasses; start += kLotSize) {
        const int count = qMin(kLotSize, carcasses - start);
        const qint64 lot = c.nextId("LOTE_ABATE");
        const qint64 destination = pickDestination(c.random);
        c.insert("INSERT INTO KEPLO_PEC_LOTE_ABATE (ID_LOTE_ABATE, CODIGO_EMPRESA, DATA_ABATE, SEQUENCIA,"
                 " ID_DESTINO_ABATE, PRODUTOR, QUANTIDADE_ANIMAIS) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                 {lot, company, dayNumber(day), ++lotSequence, destination,
                  QStringLiteral("Fazenda Demonstração %1").arg(c.random.between(1, 60)), count});
        const qint64 line = lines[lotSequence % lines.size()];
        // Entry lots of the deboning room: one per side and kind of quarter.
        qint64 entry[3][4] = {};
        for (int side = 1; side <= 2; ++side) {
            for (int kind = 1; kind <= 3; ++kind) {
                // All carcasses of the slaughter lot share these six entry lots. Side and kind
                // index the array directly, which leaves row 0 and column 0 empty.
                entry[side][kind] = c.nextId("LOTE_ENTRADA");
                c.insert("INSERT INTO KEPLO_PCP_LOTE_ENTRADA (ID_LOTE_ENTRADA, CODIGO_EMPRESA, DATA_ENTRADA, "
                         "DATA_ABATE,"
                         " PROCEDENCIA) VALUES (?1, ?2, ?3, ?4, ?5)",
                         {entry[side][kind], company, dayNumber(deboningDay), dayNumber(day),
                          c.random.chance(0.05) ? QVariant(qint64(MI)) : null});
            }
        }
        // `k` counts within the lot, while `sequence` runs on through the day and drives the
        // clock. Carcass index 140 of 280 has progress 0.5: slaughter at 10:30, deboning from
        // 18:00.
        for (int k = 0; k < count; ++k, ++sequence) {
            const double progress = double(sequence) / carcasses;
            Animal animal{};
            writeRegistration(c, company, slaughterTime(slaughterStart, progress), lot, destination,
                              sequence + 1, animal);
            // Decided once per carcass, so it has either all six quarter records or none. The
            // deboning weighings are written in both cases.
            const bool quartered = !c.random.chance(0.07);
            for (int side = 1; side <= 2; ++side) {
                for (int kind = 1; kind <= 3; ++kind) {
                    // The deboning shift runs ten hours; a carcass's quarters come minutes apart.
                    const double moved = deboningStart + progress * 10.0 / 24 + (side * 3 + kind) / 1440.0 +
                                         double(c.random.between(0, 59)) / 86400;
                    if (quartered) {
                        // Quartering is dated one hour before the weighing, which still falls
                        // after the slaughter: 12:00 against 06:00 for the first carcass.
                        c.insert("INSERT INTO KEPLO_PCP_QUARTEIO (ID_QUARTEIO, ID_REGISTRO_ABATE, "
                                 "ID_LOTE_ENTRADA, BANDA,"
                                 " ID_ENDERECO_ALMOXARIFADO, FORMA_PESAGEM, DATA_QUARTEIO) VALUES (?1, ?2, "
                                 "?3, ?4, ?5,"
                                 " 'C', ?6)",
                                 {c.nextId("QUARTEIO"), animal.registration, entry[side][kind], side,
                                  pickAddress(c, company), moved - 1.0 / 24});
                    }
                    // order() may insert a new production order while this list is built, so the
                    // order row exists before the weighing that refers to it. The address is drawn
                    // anew and can differ from the quarter's.
                    c.insert("INSERT INTO KEPLO_PEC_PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO,"
                             " ID_REGISTRO_ABATE, ID_LOTE_ENTRADA, ID_ENDERECO_ALMOXARIFADO, BANDA, PESO, "
                             "DATA_MOVIMENTO)"
                             " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                             {c.nextId("PESAGEM_DESOSSA"),
                              c.order(deboningDay, line, c.catalog.familyOfKind[kind]), animal.registration,
                              entry[side][kind], pickAddress(c, company), side, quarterWeight(c.random, kind),
                              qRound64(moved * 86400) / 86400.0});
                }
            }
        }
    }
}

} // namespace

void writeDemoSlaughterDay(DemoContext &context, const QDate &slaughterDay, int carcasses)
{
    // Company 1 takes about 70 percent and company 2 the remainder, so the total is always kept:
    // 400 gives 280 and 120, and 1 gives 1 and 0.
    const int first = qRound(carcasses * 0.7);
    writeCompanyDay(context, slaughterDay, 1, first);
    writeCompanyDay(context, slaughterDay, 2, carcasses - first);
}

} // namespace r13::suitedb
