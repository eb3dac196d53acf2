#include "report/layout/DeboningMapLayout.h"
#include "reporting/model/SubReport.h"

namespace r13::report::layout {

using namespace r13::reporting;

namespace {

const QString Arial = QStringLiteral("Arial");
constexpr double GroupWidth = 28.575;
constexpr double LegendWidth = 197.379;
constexpr double TitleHeight = 16.669;
constexpr double RowHeight = 4.763;
constexpr double TotalHeight = 6.35;

// One column group of the legend: pieces and weight of a kind of quarter, or of all of them.
// Lefts and widths are millimetres; the pieces widths are the narrow ones, shown beside the
// weight (the layout widens them when the weight is hidden).
struct LegendGroup {
    QString key;     // Traseiro, Dianteiro, Agulha, Geral: the element names' suffix
    QString caption; // printed over the group
    double left;
    double piecesBox;    // caption and total boxes
    double piecesRowBox; // row boxes
    double piecesText;   // caption
    double piecesValue;  // rows and total
    double piecesCaptionBoxWidth;
    double piecesRowBoxWidth;
    double weightBox;    // caption box
    double weightRowBox; // row and total boxes
    double weightText;
    double weightValue;
    double weightTotal;
    double weightValueWidth;
    double weightTotalWidth;
    QString piecesField;
    QString weightField;
    bool blankWhenZero; // the three kinds print nothing for zero; the overall total prints zeros
};

const LegendGroup Groups[] = {
    {QStringLiteral("Traseiro"), QStringLiteral("Traseiro"), 83.079, 83.079, 83.079, 83.869, 83.873, 12.436,
     12.169, 95.25, 94.72, 96.574, 96.573, 96.573, 14.023, 14.023, QStringLiteral("QUANTIDADE_TRASEIRO"),
     QStringLiteral("PESO_TRASEIRO"), true},
    {QStringLiteral("Dianteiro"), QStringLiteral("Dianteiro"), 111.654, 111.654, 111.654, 112.448, 112.448,
     12.172, 12.436, 123.03, 123.825, 124.884, 125.677, 124.354, 14.023, 15.346,
     QStringLiteral("QUANTIDADE_DIANTEIRO"), QStringLiteral("PESO_DIANTEIRO"), true},
    {QStringLiteral("Agulha"), QStringLiteral("Ponta de Agulha"), 140.229, 139.964, 140.229, 141.023, 141.023,
     12.436, 12.436, 151.34, 152.4, 153.459, 153.988, 152.665, 14.023, 15.346,
     QStringLiteral("QUANTIDADE_PA"), QStringLiteral("PESO_PA"), true},
    {QStringLiteral("Geral"), QStringLiteral("Total Geral"), 168.805, 168.805, 168.805, 169.596, 169.599,
     12.436, 12.436, 180.975, 181.24, 181.769, 181.24, 181.24, 15.08, 15.08,
     QStringLiteral("QUANTIDADE_CLASSIFICACAO"), QStringLiteral("PESO_CLASSIFICACAO"), false},
};

constexpr double PiecesValueWidth = 10.848;
constexpr double PiecesTotalBoxWidth = 12.436;

// Neighbouring boxes overlap a little (the narrow pieces boxes reach into the weight boxes, the
// wide ones into the next group); row and total boxes are filled and laid down before any text,
// so each covers the edge of the one before it and a single rule shows.
Element &box(Band &band, const QString &name, double left, double top, double width, double height)
{
    return band.addRectangle(name, left, top, width, height).setBorder(HairRule);
}

void addTitle(Band &band)
{
    band.setHeight(TitleHeight);
    box(band, QStringLiteral("pprecLegenda"), 0, 0, LegendWidth, 5.291).setFillColor(Silver);
    band.addLabel(QStringLiteral("pplblLegenda"), QStringLiteral("Legenda"), 2.117, 0.529, 40.0, Line10)
        .setFont(Arial, 10, true);
    box(band, QStringLiteral("ppreclblDestino"), 0.265, 5.292, 84.224 - 0.265, TitleHeight - 5.292)
        .setFillColor(Silver);
    band.addLabel(QStringLiteral("pplblDestino"), QStringLiteral("Habilitação"), 1.852, 9.26, 60.0, Line8);

    constexpr double CaptionTop = 10.583;
    constexpr double CaptionHeight = TitleHeight - CaptionTop;
    const double captionTextTop = CaptionTop + (CaptionHeight - Line8) / 2;
    for (const LegendGroup &g : Groups) {
        box(band, QStringLiteral("ppreclbl") + g.key, g.left, 5.292, GroupWidth, 5.291).setFillColor(Silver);
        band.addLabel(QStringLiteral("pplbl") + g.key, g.caption, g.left, 5.953, GroupWidth, Line9)
            .setFont(Arial, 9, true)
            .setAlignment(Qt::AlignHCenter);
        box(band, QStringLiteral("ppreclblPeca") + g.key, g.piecesBox, CaptionTop, g.piecesCaptionBoxWidth,
            CaptionHeight)
            .setFillColor(Silver);
        band.addLabel(QStringLiteral("pplblPeca") + g.key, QStringLiteral("Peças"), g.piecesText,
                      captionTextTop, PiecesValueWidth, Line8)
            .setAlignment(Qt::AlignHCenter);
        box(band, QStringLiteral("ppreclblPeso") + g.key, g.weightBox, CaptionTop,
            g.left + GroupWidth - g.weightBox, CaptionHeight)
            .setFillColor(Silver);
        band.addLabel(QStringLiteral("pplblPeso") + g.key, QStringLiteral("Pesos (kg)"), g.weightText,
                      captionTextTop, g.weightValueWidth, Line8)
            .setAlignment(Qt::AlignHCenter);
    }
}

// Boxes go in before any text: a filled weight box must not paint over a pieces value.
void addDetail(Band &band)
{
    band.setHeight(RowHeight);
    const double top = (RowHeight - Line7) / 2;
    box(band, QStringLiteral("pprecedtDestino"), 0, 0, 83.079, RowHeight);
    for (const LegendGroup &g : Groups) {
        box(band, QStringLiteral("pprecedtPeca") + g.key, g.piecesRowBox, 0, g.piecesRowBoxWidth, RowHeight)
            .setFillColor(Qt::white);
        box(band, QStringLiteral("pprecedtPeso") + g.key, g.weightRowBox, 0,
            g.left + GroupWidth - g.weightRowBox, RowHeight)
            .setFillColor(Qt::white);
    }
    band.addDataText(QStringLiteral("ppedtDestino"), QStringLiteral("DESCRICAO_DESTINO"), 1.058,
                     (RowHeight - Line8) / 2, 81.0, Line8);
    for (const LegendGroup &g : Groups) {
        band.addDataText(QStringLiteral("ppedtPeca") + g.key, g.piecesField, g.piecesValue, top,
                         PiecesValueWidth, Line7)
            .setFontSize(7)
            .setAlignment(Qt::AlignRight)
            .setDisplayFormat(QString::fromLatin1(CountFormat))
            .setBlankWhenZero(g.blankWhenZero);
        band.addDataText(QStringLiteral("ppedtPeso") + g.key, g.weightField, g.weightValue, top,
                         g.weightValueWidth, Line7)
            .setFontSize(7)
            .setAlignment(Qt::AlignRight)
            .setDisplayFormat(QString::fromLatin1(WeightFormat))
            .setBlankWhenZero(g.blankWhenZero);
    }
}

void addSummary(Band &band)
{
    band.setHeight(TotalHeight);
    const double top = (TotalHeight - Line7) / 2;
    const QString total = QStringLiteral("Total");
    box(band, QStringLiteral("pprecLegendaTotal"), 0, 0, LegendWidth, TotalHeight);
    for (const LegendGroup &g : Groups) {
        box(band, QStringLiteral("pprecedtPeca") + g.key + total, g.piecesBox, 0, PiecesTotalBoxWidth,
            TotalHeight)
            .setFillColor(Qt::white);
        // Lined up with the row boxes above, not with the caption box: the pieces totals reach
        // past the caption box's edge and a rule would cut through them.
        box(band, QStringLiteral("pprecedtPeso") + g.key + total, g.weightRowBox, 0,
            g.left + GroupWidth - g.weightRowBox, TotalHeight)
            .setFillColor(Qt::white);
    }
    band.addLabel(QStringLiteral("pplblLegendaTotal"), QStringLiteral("Total"), 1.058,
                  (TotalHeight - Line8) / 2, 30.0, Line8)
        .setBold(true);
    // Under the legend, only when its totals and the report's differ: how many and why.
    band.setCanGrow(true);
    band.addLabel(QStringLiteral("pplblLegendaDiferenca"), QString(), 0, TotalHeight + 1.0, LegendWidth,
                  Line8)
        .setItalic(true)
        .setCanGrow(true)
        .setVisible(false);
    for (const LegendGroup &g : Groups) {
        band.addCalc(QStringLiteral("ppedtPeca") + g.key + total, CalcKind::Sum, g.piecesField, nullptr,
                     g.piecesValue, top, PiecesValueWidth, Line7)
            .setFontSize(7)
            .setAlignment(Qt::AlignRight)
            .setDisplayFormat(QString::fromLatin1(CountFormat))
            .setBlankWhenZero(g.blankWhenZero);
        band.addCalc(QStringLiteral("ppedtPeso") + g.key + total, CalcKind::Sum, g.weightField, nullptr,
                     g.weightTotal, top, g.weightTotalWidth, Line7)
            .setFontSize(7)
            .setAlignment(Qt::AlignRight)
            .setDisplayFormat(QString::fromLatin1(WeightFormat))
            .setBlankWhenZero(g.blankWhenZero);
    }
}

} // namespace

void buildLegend(SubReport &legend)
{
    legend.setKeepTogether(true);
    legend.title().setName(QStringLiteral("ppTitleBand2"));
    addTitle(legend.title());
    legend.detail().setName(QStringLiteral("ppDetailBand2"));
    addDetail(legend.detail());
    legend.summary().setName(QStringLiteral("ppSummaryBand2"));
    addSummary(legend.summary());
}

} // namespace r13::report::layout
