/*
 * Produces the demo data and joins it with the layout: makeRows generates deboning rows from a
 * seeded generator, makeLegend returns three fixed rows, and make hands both to makeReport. The
 * same count and seed give the same rows, because the values depend on nothing else, not even the
 * current time.
 */
#include "support/DemoReport.h"

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>

namespace r13::reporting::demo {

std::unique_ptr<MemoryRowSource> makeRows(int count, quint32 seed)
{
    // The column order here must match the value order in appendRow below, which has no names to
    // check against.
    auto rows = std::make_unique<MemoryRowSource>(
        QStringList{QStringLiteral("DATA_ENTRADA"), QStringLiteral("OP_DESCRICAO"), QStringLiteral("OP"),
                    QStringLiteral("CODIGO_SIF"), QStringLiteral("LINHA_PRODUCAO"),
                    QStringLiteral("LINHA_PRODUCAO_OP"), QStringLiteral("SIF"), QStringLiteral("CAMARA"),
                    QStringLiteral("LOTE"), QStringLiteral("SEQUENCIA_ABATE"), QStringLiteral("BANDA"),
                    QStringLiteral("NUMERO_DIA"), QStringLiteral("PESO"), QStringLiteral("HORARIO_DESOSSA"),
                    QStringLiteral("DESTINO"), QStringLiteral("STATUS"), QStringLiteral("USUARIO")});
    rows->reserve(count);
    QRandomGenerator random(seed);
    const QStringList destinations{QStringLiteral("UE"), QStringLiteral("GERAL"), QStringLiteral("CHINA"),
                                   QStringLiteral("CHILE")};
    const QStringList statuses{
        QStringLiteral("UE, CHILE"), QStringLiteral("LISTA GERAL"),
        QStringLiteral("UE, CHILE, CHINA, RÚSSIA, ARÁBIA SAUDITA, EMIRADOS ÁRABES, HONG KONG"),
        QStringLiteral("CHINA, HONG KONG"), QString()};
    const QString line = QStringLiteral("1 - DESOSSA TRASEIRO");
    QDate date(2026, 11, 2);
    int order = 4810;
    int sif = 2543;
    QDateTime clock(date, QTime(5, 30));
    // Zero makes the first row open an order, so numbering starts at 4811. Each order gets 40 to
    // 299 rows, and the date moves on when the number is divisible by 4, first at 4812.
    int rowsLeftInOrder = 0;
    for (int i = 0; i < count; ++i) {
        if (rowsLeftInOrder == 0) {
            ++order;
            rowsLeftInOrder = 40 + int(random.bounded(260));
            if (order % 4 == 0) {
                date = date.addDays(1);
                clock = QDateTime(date, QTime(5, 30));
            }
        }
        --rowsLeftInOrder;
        if (random.bounded(25) == 0)
            sif = sif == 2543 ? 337 : 2543;
        clock = clock.addSecs(15 + int(random.bounded(30)));
        const QString slaughter = date.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
        // Ranges from 38.0 to 98.989. It is drawn even for the rows that store a null weight (0,
        // 97, 194 and so on), so those rows don't shift the random sequence.
        const double weight = 38.0 + random.bounded(6000) / 100.0 + random.bounded(1000) / 1000.0;
        // The braces guarantee left-to-right evaluation, which fixes the order of the random draws
        // inside the row. Adding, removing or moving a draw changes all later rows for a seed.
        rows->appendRow(
            {date, QStringLiteral("%1 - ABATE %2").arg(order).arg(slaughter), order, sif, line, line,
             QStringLiteral("SIF %1").arg(2543), 1 + int(random.bounded(12)), 100 + (order % 40),
             1 + (i % 900), (i % 2) ? QStringLiteral("B") : QStringLiteral("A"),
             QStringLiteral("105%1").arg(300000000000LL + qint64(random.bounded(99999999))),
             i % 97 == 0 ? QVariant() : QVariant(weight), clock,
             destinations.at(int(random.bounded(destinations.size()))),
             statuses.at(int(random.bounded(statuses.size()))), QStringLiteral("OPERADOR.DESOSSA")});
    }
    return rows;
}

std::unique_ptr<MemoryRowSource> makeLegend()
{
    auto legend = std::make_unique<MemoryRowSource>(QStringList{
        QStringLiteral("DESCRICAO_DESTINO"), QStringLiteral("QUANTIDADE_TRASEIRO"),
        QStringLiteral("PESO_TRASEIRO"), QStringLiteral("QUANTIDADE_DIANTEIRO"),
        QStringLiteral("PESO_DIANTEIRO"), QStringLiteral("QUANTIDADE_PA"), QStringLiteral("PESO_PA"),
        QStringLiteral("QUANTIDADE_CLASSIFICACAO"), QStringLiteral("PESO_CLASSIFICACAO")});
    // The last two columns are typed in, not computed, and must equal the sums of the groups: 1204
    // + 0 + 310 = 1514 pieces.
    legend->appendRow(
        {QStringLiteral("UE - União Europeia"), 1204, 98231.5, 0, 0.0, 310, 4120.25, 1514, 102351.75});
    legend->appendRow(
        {QStringLiteral("LISTA GERAL"), 2210, 180112.125, 405, 30510.0, 0, 0.0, 2615, 210622.125});
    legend->appendRow({QStringLiteral("CHINA"), 0, 0.0, 990, 70110.5, 120, 1500.0, 1110, 71610.5});
    return legend;
}

DemoReport make(int rowCount, quint32 seed)
{
    DemoReport demo;
    // The report keeps pointers to these heap objects, so returning `demo` leaves them valid.
    // DemoReport declares `report` last, so it is destroyed before its sources.
    demo.rows = makeRows(rowCount, seed);
    demo.legend = makeLegend();
    demo.report = makeReport(demo.rows.get(), demo.legend.get());
    return demo;
}

} // namespace r13::reporting::demo
