#include "report/layout/DeboningMapLayout.h"
#include "reporting/model/Report.h"
#include "reporting/model/SubReport.h"

namespace r13::report::layout {

using namespace r13::reporting;

namespace {

const QString Arial = QStringLiteral("Arial");
const QString Weight = QString::fromLatin1(WeightFormat);
const QString Count = QString::fromLatin1(CountFormat);

// Neighbouring boxes overlap by a fraction of a millimetre; filled and laid down before any
// text, each covers the edge of the one before it, so a single rule shows between two captions.
void columnCaptions(Band &band)
{
    for (const ColumnCaption &c : ColumnCaptions) {
        if (c.boxName)
            band.addRectangle(QString::fromUtf8(c.boxName), c.boxLeft, CaptionBoxTop, c.boxWidth,
                              CaptionBoxHeight)
                .setBorder(BoxRule)
                .setFillColor(Qt::white);
    }
    for (const ColumnCaption &c : ColumnCaptions)
        band.addLabel(QString::fromUtf8(c.name), QString::fromUtf8(c.text), c.textLeft, c.top, c.textWidth,
                      Line9)
            .setFont(Arial, 9, true)
            .setAlignment(Qt::AlignHCenter);
}

struct TotalLine {
    QString suffix;  // OP, Data, Geral
    QString caption; // "Total OP", ...
    double top;      // of the texts
    double countLeft;
    double piecesLeft;
    double kgLeft;
};

// Caption, count, "Peças", weight sum and "kg" of one total line, 9 pt bold. Counts end just
// before the pieces caption and sums line up with the weight column.
void totalLine(Band &band, const TotalLine &line, const QString &pecasName, const QString &kgName,
               const Group *reset)
{
    band.addLabel(QStringLiteral("pplblTotal") + line.suffix, line.caption, 0, line.top, 22.0, Line9)
        .setRightEdge(23.548)
        .setFont(Arial, 9, true)
        .setAlignment(Qt::AlignRight);
    band.addCalc(QStringLiteral("ppedtQtde") + line.suffix, CalcKind::Count, QString(), reset, line.countLeft,
                 line.top, line.piecesLeft - 1.0 - line.countLeft, Line9)
        .setFont(Arial, 9, true)
        .setAlignment(Qt::AlignRight)
        .setDisplayFormat(Count);
    band.addLabel(pecasName, QStringLiteral("Peças"), line.piecesLeft, line.top, 12.0, Line9)
        .setFont(Arial, 9, true);
    band.addCalc(QStringLiteral("ppedtSomaPeso") + line.suffix, CalcKind::Sum, QStringLiteral("PESO"), reset,
                 74.877, line.top, 20.903, Line9)
        .setFont(Arial, 9, true)
        .setAlignment(Qt::AlignRight)
        .setDisplayFormat(Weight);
    band.addLabel(kgName, QStringLiteral("kg"), line.kgLeft, line.top, 5.0, Line9).setFont(Arial, 9, true);
}

void buildOrderHeader(Band &band)
{
    band.setName(QStringLiteral("ppGroupHeaderBand3"));
    band.setHeight(16.669);
    band.addRectangle(QStringLiteral("pprecBarraOP"), 0, 0, FullWidth, 7.394).setFillColor(BarGrey);
    band.addLine(QStringLiteral("pplnaBarraEsquerda"), LinePosition::Left, 0, 0, 0, 7.394)
        .setLineWeight(BoxRule);
    band.addLine(QStringLiteral("pplnaBarraDireita"), LinePosition::Left, FullWidth, 0, 0, 7.394)
        .setLineWeight(BoxRule);
    const auto bold = [&band](const QString &name, const QString &text, double left, double width) {
        band.addLabel(name, text, left, 1.852, width, Line8).setFont(Arial, 8, true);
    };
    const auto boldField = [&band](const QString &name, const QString &field, double left, double width) {
        band.addDataText(name, field, left, 1.852, width, Line8).setFont(Arial, 8, true);
    };
    bold(QStringLiteral("pplblOP"), QStringLiteral("OP:"), 1.588, 5.5);
    boldField(QStringLiteral("ppedtOPDescricao"), QStringLiteral("OP_DESCRICAO"), 7.408, 104.511);
    bold(QStringLiteral("pplblDataEntrada"), QStringLiteral("Data:"), 113.293, 8.0);
    boldField(QStringLiteral("ppedtDataEntrada"), QStringLiteral("DATA_ENTRADA"), 121.495, 14.817);
    bold(QStringLiteral("pplblLinhaOP"), QStringLiteral("Linha:"), 137.634, 9.0);
    boldField(QStringLiteral("ppedtLinhaOP"), QStringLiteral("LINHA_PRODUCAO_OP"), 147.159, 48.419);

    columnCaptions(band);
}

void buildDetail(Band &band)
{
    band.setName(QStringLiteral("ppDetailBand1"));
    band.setHeight(DetailHeight);
    for (const ColumnValue &c : ColumnValues) {
        const QString name = QString::fromUtf8(c.name);
        const QString field = QString::fromUtf8(c.field);
        // The markets a quarter conforms to wrap inside their column; the row grows with them and,
        // being one band, never splits across pages.
        Element &value = c.kind == ValueKind::Wrapped
                             ? band.addMemo(name, field, c.left, ValueTop, c.width, Line7)
                             : band.addDataText(name, field, c.left, ValueTop, c.width, Line7);
        value.setAlignment(c.alignment);
        if (c.kind == ValueKind::Weight)
            value.setTop(0).setDisplayFormat(Weight);
    }
    for (const ColumnRule &r : ColumnRules)
        band.addLine(QString::fromUtf8(r.name), LinePosition::Left, r.left, 0, 0, DetailHeight)
            .setLineWeight(HairRule)
            .setStretchWithBand(true);
}

} // namespace

void buildGroupsAndDetail(Report &report)
{
    Group &porData = report.addGroup(QStringLiteral("ppGroup2"), QStringLiteral("DATA_ENTRADA"));
    porData.setKeepTogether(true);
    porData.header().setName(QStringLiteral("ppGroupHeaderBand2"));
    porData.header().setHeight(0);
    Band &totalData = porData.footer();
    totalData.setName(QStringLiteral("ppGroupFooterBand2"));
    totalData.setHeight(5.292);

    // Breaks only; the slaughter date it carries makes a new order header when it changes.
    Group &porDescricao = report.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("OP_DESCRICAO"));
    porDescricao.header().setName(QStringLiteral("ppGroupHeaderBand1"));
    porDescricao.header().setVisible(false);
    porDescricao.footer().setName(QStringLiteral("ppGroupFooterBand1"));
    porDescricao.footer().setHeight(0);

    Group &porOrdem = report.addGroup(QStringLiteral("ppGroup3"), QStringLiteral("OP"));
    buildOrderHeader(porOrdem.header());
    Band &totalOrdem = porOrdem.footer();
    totalOrdem.setName(QStringLiteral("ppGroupFooterBand3"));
    totalOrdem.setHeight(4.763);

    Group &porSif = report.addGroup(QStringLiteral("ppGroup5"), QStringLiteral("CODIGO_SIF"));
    porSif.setKeepTogether(true);
    porSif.header().setName(QStringLiteral("ppGroupHeaderBand5"));
    porSif.header().setHeight(0);
    porSif.footer().setName(QStringLiteral("ppGroupFooterBand5"));
    porSif.footer().setHeight(0);

    buildDetail(report.detail());

    totalOrdem.addRectangle(QStringLiteral("pprecTotalOP"), 0, 0, FullWidth, 4.763).setBorder(BoxRule);
    totalLine(totalOrdem, {QStringLiteral("OP"), QStringLiteral("Total OP"), 0.397, 24.342, 41.804, 96.573},
              QStringLiteral("pplblPecasOp"), QStringLiteral("pplblKgOp"), &porOrdem);
    totalData.addRectangle(QStringLiteral("pprecTotalData"), 0, 0, FullWidth, 5.292).setBorder(BoxRule);
    totalLine(totalData,
              {QStringLiteral("Data"), QStringLiteral("Total Data"), 0.661, 24.342, 42.333, 96.451},
              QStringLiteral("pplblPecasData"), QStringLiteral("pplblKgData"), &porData);
}

void buildSummary(Report &report)
{
    Band &band = report.summary();
    band.setName(QStringLiteral("ppSummaryBand1"));
    band.setHeight(16.933);
    band.setCanGrow(true);
    band.addRectangle(QStringLiteral("pprecTotalGeral"), 0, 2.646, FullWidth, 5.292).setBorder(BoxRule);
    totalLine(band, {QStringLiteral("Geral"), QStringLiteral("Total Geral"), 3.307, 23.283, 42.333, 96.573},
              QStringLiteral("pplblPecasTotalGeral"), QStringLiteral("pplblKgGeral"), nullptr);
    band.addSubReport(QStringLiteral("ppSubReport1"), 0, 11.906, FullWidth)
        .subReport()
        ->setKeepTogether(true);
}

} // namespace r13::report::layout
