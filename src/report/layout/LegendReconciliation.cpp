#include "report/layout/LegendReconciliation.h"

#include "db/Query.h"
#include "report/layout/DeboningMapData.h"
#include "report/layout/DeboningMapLayout.h"
#include "report/statements/ReportStatements.h"
#include "reporting/model/NumberFormat.h"
#include "reporting/model/RowSource.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace r13::report {

namespace {

double sumOf(const reporting::RowSource &rows, const QString &field)
{
    const int column = rows.fieldIndex(field);
    double sum = 0;
    for (int row = 0; column >= 0 && row < rows.rowCount(); ++row)
        sum += rows.value(row, column).toDouble();
    return sum;
}

QString pieces(qint64 count)
{
    return count == 1 || count == -1 ? QStringLiteral("%1 peça").arg(count)
                                     : QStringLiteral("%1 peças").arg(count);
}

QString kilograms(double weight)
{
    static const reporting::NumberFormat format{QString::fromLatin1(layout::WeightFormat)};
    return format.format(weight) + QStringLiteral(" kg");
}

QString reasonText(LegendGapReason reason)
{
    switch (reason) {
    case LegendGapReason::FamiliaSemReferencia:
        return QStringLiteral("de família sem referência de rastreabilidade");
    case LegendGapReason::EmpresaSemParametros:
        return QStringLiteral("de empresa sem parâmetros de abate");
    case LegendGapReason::EnderecoDoLado:
        return QStringLiteral("com endereço de estoque só no quarto, não na carcaça");
    case LegendGapReason::HabilitacaoDaCarcaca:
        return QStringLiteral("cuja habilitação da carcaça fica fora do filtro");
    case LegendGapReason::SequestroPeloEndereco:
        return QStringLiteral("em câmara de sequestro pelo endereço da carcaça");
    case LegendGapReason::PesadoPorPeca:
        return QStringLiteral("de lotes pesados por peça");
    case LegendGapReason::SemSequencia:
        return QStringLiteral("sem sequência de abate (o peso entra na legenda)");
    }
    return QString();
}

bool same(double a, double b)
{
    return std::abs(a - b) < 0.0005;
}

} // namespace

PiecesAndWeight reportTotals(const reporting::RowSource &rows)
{
    return {rows.rowCount(), sumOf(rows, QStringLiteral("PESO"))};
}

PiecesAndWeight legendTotals(const reporting::RowSource &legend)
{
    return {qRound64(sumOf(legend, QStringLiteral("QUANTIDADE_CLASSIFICACAO"))),
            sumOf(legend, QStringLiteral("PESO_CLASSIFICACAO"))};
}

QString legendGapLine(const PiecesAndWeight &report, const PiecesAndWeight &legend,
                      const QList<LegendGap> &reasons)
{
    const qint64 missing = report.pecas - legend.pecas;
    const double weight = report.peso - legend.peso;
    if (missing == 0 && same(weight, 0))
        return QString();
    if (missing < 0)
        return QStringLiteral("A legenda conta %1 a mais que o relatório (legenda: %2; relatório: %3): a "
                              "habilitação ou o endereço da carcaça diferem dos do relatório.")
            .arg(pieces(-missing), kilograms(legend.peso), kilograms(report.peso));
    if (missing == 0)
        return QStringLiteral("O relatório e a legenda contam as mesmas peças, mas os pesos diferem em %1.")
            .arg(kilograms(std::abs(weight)));
    QList<LegendGap> sorted = reasons;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const LegendGap &a, const LegendGap &b) { return a.pecas > b.pecas; });
    QStringList parts;
    qint64 explained = 0;
    for (const LegendGap &gap : sorted) {
        if (gap.pecas <= 0)
            continue;
        parts << QStringLiteral("%1 %2").arg(gap.pecas).arg(reasonText(gap.reason));
        explained += gap.pecas;
    }
    if (explained < missing)
        parts << QStringLiteral("%1 por outro motivo").arg(missing - explained);
    else if (explained > missing)
        parts << QStringLiteral("%1 que a legenda conta com outra habilitação ou endereço")
                     .arg(pieces(explained - missing));
    const QString head =
        QStringLiteral("%1 (%2) do relatório não entram na legenda").arg(pieces(missing), kilograms(weight));
    return parts.isEmpty()
               ? head + QLatin1Char('.')
               : head + QStringLiteral(": ") + parts.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QList<LegendGap> queryLegendGaps(db::Connection &connection, const RelatorioParametros &parametros)
{
    db::Query query(connection, legendDifferenceSql());
    DeboningMapData::bindReport(query, parametros);
    query.open();
    QList<LegendGap> gaps;
    for (; !query.eof(); query.next()) {
        const auto reason = LegendGapReason(query.fieldByName(QStringLiteral("MOTIVO")).asInt());
        const double weight = query.fieldByName(QStringLiteral("PESO")).isNull()
                                  ? 0.0
                                  : query.fieldByName(QStringLiteral("PESO")).asDouble();
        gaps.append({reason, query.fieldByName(QStringLiteral("PECAS")).asInt(),
                     reason == LegendGapReason::SemSequencia ? 0.0 : weight});
    }
    return gaps;
}

} // namespace r13::report
