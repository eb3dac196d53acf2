/*
 * Builds the demo listing's layout in code: makeReport creates the Report, adds its groups and
 * hands the bands to helpers that fill them with labels, data fields, lines and boxes at fixed
 * coordinates. The elements refer to data by field name, so the names used here have to match the
 * columns that makeRows and makeLegend create. Detail columns, their captions and the rules
 * between them come from the tables in DeboningMapLayout.h, so a column is moved there and not
 * here. Most helpers return or chain on the Element just added, which lets a caller override a
 * default such as the height.
 */
#include "report/layout/DeboningMapLayout.h"
#include "reporting/model/SubReport.h"
#include "support/DemoReport.h"

#include <QPainter>

namespace r13::reporting::demo {

namespace {

// Laid out like the deboning map: its width, formats and columns are the map's own.
namespace map = r13::report::layout;
using map::FullWidth;
constexpr double TextHeight8 = map::Line8;
// Filled during static initialisation, so makeReport must not run from a static initialiser in
// another source file, where this string could still be empty.
const QString Weight = QString::fromLatin1(map::WeightFormat);

// Places text by its right edge: the left of 0 and width of 10 are only starting values, and
// setRightEdge comes last, after font and auto-size are set. The height suits 8-point text, so
// callers with a larger font set their own on the returned element.
Element &caption(Band &band, const QString &name, const QString &text, double rightEdge, double top,
                 double points = 8, bool bold = true)
{
    return band.addLabel(name, text, 0, top, 10, TextHeight8)
        .setFont(QStringLiteral("Arial"), points, bold)
        .setAlignment(Qt::AlignRight)
        .setAutoSize(true)
        .setRightEdge(rightEdge);
}

// Leaving out `fill` passes on an invalid QColor, so a box gets a real colour only where the
// caller names one.
Element &box(Band &band, const QString &name, double left, double top, double width, double height,
             const QColor &fill = QColor())
{
    return band.addRectangle(name, left, top, width, height).setFillColor(fill).setBorder(0.5);
}

// Centres the text across `width` starting at `left`, so passing the left and width of a box
// centres it in that box. The height is fixed whatever `points` is; larger text needs setHeight on
// the result.
Element &centred(Band &band, const QString &name, const QString &text, double left, double top, double width,
                 double points, bool bold = true)
{
    return band.addLabel(name, text, left, top, width, TextHeight8 + 0.5)
        .setFont(QStringLiteral("Arial"), points, bold)
        .setAlignment(Qt::AlignHCenter);
}

// Paints the picture at run time, so the demo needs no image file. Drawing text on a QImage uses
// Qt's font system, so a QGuiApplication must exist before a report is made.
QImage demoLogo()
{
    QImage logo(400, 200, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels; without this fill the background, and the antialiased
    // edges blended into it, would be random.
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x8b, 0x1a, 0x1a));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(10, 10, 180, 180));
    // Text is drawn with the pen, so the NoPen that kept the circle free of an outline has to be
    // replaced before drawText.
    p.setPen(Qt::white);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(70);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(10, 10, 180, 180), Qt::AlignCenter, QStringLiteral("FR"));
    p.setPen(QColor(0x33, 0x33, 0x33));
    font.setPixelSize(34);
    p.setFont(font);
    p.drawText(QRectF(200, 40, 200, 120), Qt::AlignCenter, QStringLiteral("Frigorífico\nModelo"));
    return logo;
}

// Fills the header with a logo, a title and a framed block of selection criteria. Captions end at
// 27.517 and their values start at 29.104, which leaves a gap of about 1.6; a row is moved by
// changing the same top in both. Only the production line and the SIF text come from the data, the
// other values are fixed demo text.
void pageHeader(Report &report)
{
    Band &band = report.pageHeader();
    // The frame below starts at 18.256 and is 32.808 high, ending at 51.064, so this height just
    // contains it.
    band.setHeight(51.065);
    band.addImage(QStringLiteral("ppImage1"), 0, 1.058, 48.948, 16.404).setImage(demoLogo());
    caption(band, QStringLiteral("ppTitulo"), QStringLiteral("Mapeamento de Quartos Desossados"), 195.528,
            11.642, 14)
        .setHeight(5.8);
    band.addRectangle(QStringLiteral("ppShape1"), 0, 18.256, FullWidth, 32.808).setBorder(0.5);
    const struct {
        const char *name;
        const char *text;
        double top;
    } captions[] = {{"ppLabel1", "Linha Produção:", 19.579},  {"ppLabel2", "Familia:", 23.813},
                    {"ppLabel4", "Habilitação:", 28.046},     {"ppLabel5", "Data do Abate:", 32.279},
                    {"ppLabel7", "Entrada Desossa:", 36.248}, {"ppLabel8", "Ordem Produção:", 40.481}};
    // The table holds plain char literals with accented letters, hence fromUtf8: a Latin-1
    // conversion would garble "Produção".
    for (const auto &c : captions)
        caption(band, QString::fromUtf8(c.name), QString::fromUtf8(c.text), 27.517, c.top);
    auto value = [&band](const QString &name, const QString &text, double left, double top, double width) {
        band.addLabel(name, text, left, top, width, TextHeight8).setFont(QStringLiteral("Arial"), 8);
    };
    band.addDataText(QStringLiteral("ppDBText1"), QStringLiteral("LINHA_PRODUCAO"), 29.104, 19.579, 106.363,
                     TextHeight8);
    value(QStringLiteral("ppLbFamilia"), QStringLiteral("<Todas>"), 29.104, 23.813, 106.363);
    value(QStringLiteral("ppLbProcedencia"), QStringLiteral("<Todas>"), 29.104, 28.046, 106.363);
    value(QStringLiteral("ppLblDataAbate"), QStringLiteral("01/11/2026"), 29.104, 32.279, 23.283);
    value(QStringLiteral("ppLabel18"), QStringLiteral("à"), 54.769, 32.279, 4);
    value(QStringLiteral("ppLblDataAbateFinal"), QStringLiteral("30/11/2026"), 60.59, 32.279, 39.423);
    value(QStringLiteral("ppLblEntradaDesossaInicio"), QStringLiteral("02/11/2026 00:00"), 29.104, 36.248,
          27.94);
    value(QStringLiteral("ppLabel6"), QStringLiteral("à"), 57.679, 36.248, 2.5);
    value(QStringLiteral("ppLblEntradaDesossaFinal"), QStringLiteral("30/11/2026 23:59"), 60.59, 36.248,
          39.423);
    value(QStringLiteral("ppLblOrdemProducao"), QStringLiteral("<Todas>"), 29.104, 40.481, 165.894);
    band.addDataText(QStringLiteral("ppDBText2"), QStringLiteral("SIF"), 150, 45.773, 34.4, TextHeight8)
        .setFont(QStringLiteral("Arial"), 8, false, true)
        .setAlignment(Qt::AlignRight)
        .setAutoSize(true);
    band.addRectangle(QStringLiteral("ppShape2"), 186.532, 44.45, 10.583, 6.35)
        .setFillColor(QColor(0xEE, 0xEE, 0xEE));
    // Uses the same left and width as ppShape2 to sit in its middle. The text runs from 45.2 to
    // 50.0, inside the box's 44.45 to 50.8; the 11-point font is why the default height is
    // replaced.
    centred(band, QStringLiteral("ppLabel9"), QStringLiteral("R13"), 186.532, 45.2, 10.583, 11)
        .setHeight(4.8);
}

// Draws a shaded strip with the order's description, date and line, 7.394 high, and below it the
// column captions. The captions are in the group header rather than the page header, so they come
// with each order.
void orderHeader(Group &group)
{
    Band &band = group.header();
    band.setHeight(16.669);
    band.addRectangle(QStringLiteral("ppShapeOP"), 0, 0, FullWidth, 7.394)
        .setFillColor(QColor(0xEF, 0xEF, 0xEF));
    auto bold = [&band](const QString &name, const QString &text, double left, double width) {
        band.addLabel(name, text, left, 1.852, width, TextHeight8).setFont(QStringLiteral("Arial"), 8, true);
    };
    auto field = [&band](const QString &name, const QString &fieldName, double left, double width) {
        band.addDataText(name, fieldName, left, 1.852, width, TextHeight8)
            .setFont(QStringLiteral("Arial"), 8, true);
    };
    bold(QStringLiteral("ppLabelOP"), QStringLiteral("OP:"), 1.588, 5.5);
    field(QStringLiteral("ppDBTextOP"), QStringLiteral("OP_DESCRICAO"), 7.408, 104.511);
    bold(QStringLiteral("ppLabelData"), QStringLiteral("Data:"), 113.293, 8);
    field(QStringLiteral("ppDBTextData"), QStringLiteral("DATA_ENTRADA"), 121.495, 14.817);
    bold(QStringLiteral("ppLabelLinha"), QStringLiteral("Linha:"), 137.634, 9);
    field(QStringLiteral("ppDBTextLinha"), QStringLiteral("LINHA_PRODUCAO_OP"), 147.159, 48.419);
    band.addLine(QStringLiteral("pplnaBarraEsq"), LinePosition::Left, 0, 0, 1, 7.394);
    // The element is 1 wide and draws its line on the right side, so starting at FullWidth - 1
    // puts the line exactly on the strip's right edge.
    band.addLine(QStringLiteral("pplnaBarraDir"), LinePosition::Right, FullWidth - 1, 0, 1, 7.394);
    // Boxes are added in a pass of their own, so that every caption text comes after every box in
    // the band. An entry without a boxName gets no box here, but the second loop still adds its
    // text.
    for (const map::ColumnCaption &c : map::ColumnCaptions) {
        if (c.boxName)
            box(band, QString::fromUtf8(c.boxName), c.boxLeft, map::CaptionBoxTop, c.boxWidth,
                map::CaptionBoxHeight);
    }
    for (const map::ColumnCaption &c : map::ColumnCaptions)
        centred(band, QString::fromUtf8(c.name), QString::fromUtf8(c.text), c.textLeft, c.top, c.textWidth,
                9);
}

// Creates one element per ColumnValues entry and one vertical line per ColumnRules entry, so the
// row follows the tables without changes here.
void detail(Band &band)
{
    band.setHeight(map::DetailHeight);
    for (const map::ColumnValue &c : map::ColumnValues) {
        const QString name = QString::fromUtf8(c.name);
        const QString fieldName = QString::fromUtf8(c.field);
        // Subtracting ValueTop makes a value that starts at ValueTop end at TextHeight8. Weights
        // keep this height but are moved to top 0 below, so they end higher by ValueTop.
        const double height = TextHeight8 - map::ValueTop;
        Element &e = c.kind == map::ValueKind::Wrapped
                         ? band.addMemo(name, fieldName, c.left, map::ValueTop, c.width, height)
                         : band.addDataText(name, fieldName, c.left, map::ValueTop, c.width, height);
        e.setFont(QStringLiteral("Arial"), 8).setAlignment(c.alignment);
        if (c.kind == map::ValueKind::Weight)
            e.setDisplayFormat(Weight).setTop(0);
        // Chosen by field name, not by kind: makeRows stores a full date and time in this column,
        // and the format prints only the time part, with nn for the minutes.
        if (fieldName == QLatin1String("HORARIO_DESOSSA"))
            e.setDisplayFormat(QStringLiteral("hh:nn:ss"));
    }
    // The column lines and the base line stretch with the band, so they still reach its bottom
    // when a row becomes taller than DetailHeight, as wrapped memo text may require.
    for (const map::ColumnRule &r : map::ColumnRules)
        band.addLine(QString::fromUtf8(r.name), LinePosition::Left, r.left, 0, 0.3, map::DetailHeight)
            .setLineWeight(0.5)
            .setStretchWithBand(true);
    band.addLine(QStringLiteral("pplnaBase"), LinePosition::Bottom, 0, 0, 197.115, map::DetailHeight)
        .setLineWeight(0.25)
        .setBorder(0.25, QColor(0xBB, 0xBB, 0xBB))
        .setStretchWithBand(true);
}

// Adds one totals line: caption, row count, weight sum and their units. It serves the order
// footer, the date footer and the summary, and `suffix` keeps the element names distinct among
// them. `reset` is the group at which count and sum start again; null is passed for the grand
// total, which runs over the whole report.
void totals(Band &band, const QString &suffix, const QString &text, const Group *reset, double top,
            double height, double piecesLeft, double kgLeft)
{
    box(band, QStringLiteral("pprecTotal") + suffix, 0, top, FullWidth, height);
    // Centres the 3.9-high text in the box. For the date footer, top 0.265 and height 4.763 give
    // 0.265 + 0.863 / 2, about 0.697.
    const double textTop = top + (height - 3.9) / 2;
    caption(band, QStringLiteral("pplblTotal") + suffix, text, 23.548, textTop, 9).setHeight(3.9);
    // Count gets an empty field name because it counts rows, while the sum below names PESO. It
    // ends at 24.342 + 16.5 = 40.842, so piecesLeft has to be larger than that; likewise the
    // weight ends at 96.077, just before kgLeft.
    band.addCalc(QStringLiteral("ppedtContagem") + suffix, CalcKind::Count, QString(), reset, 24.342, textTop,
                 16.5, 3.9)
        .setFont(QStringLiteral("Arial"), 9, true)
        .setAlignment(Qt::AlignRight)
        .setDisplayFormat(QStringLiteral("#,0"));
    band.addLabel(QStringLiteral("pplblPecas") + suffix, QStringLiteral("Peças"), piecesLeft, textTop, 12,
                  3.9)
        .setFont(QStringLiteral("Arial"), 9, true);
    band.addCalc(QStringLiteral("ppedtSomaPeso") + suffix, CalcKind::Sum, QStringLiteral("PESO"), reset,
                 74.877, textTop, 21.2, 3.9)
        .setFont(QStringLiteral("Arial"), 9, true)
        .setAlignment(Qt::AlignRight)
        .setDisplayFormat(Weight);
    band.addLabel(QStringLiteral("pplblKg") + suffix, QStringLiteral("kg"), kgLeft, textTop, 6, 3.9)
        .setFont(QStringLiteral("Arial"), 9, true);
}

// Nests a sub-report with its own row source and its own title, detail and summary bands, so the
// legend rows are printed independently of the main rows. Its top of 11.906 lies below the grand
// total box, which ends at 2.646 + 4.763 = 7.409.
void legend(Band &summary, RowSource *legendRows)
{
    Element &element = summary.addSubReport(QStringLiteral("ppSubReport1"), 0, 11.906, FullWidth);
    SubReport &sub = *element.subReport();
    sub.setRowSource(legendRows);
    const QColor silver(0xC0, 0xC0, 0xC0);
    Band &title = sub.title();
    title.setHeight(16.669);
    box(title, QStringLiteral("ppShapeLegenda"), 0, 0, 197.379, 5.291, silver);
    title.addLabel(QStringLiteral("pplblLegenda"), QStringLiteral("Legenda"), 2.117, 0.7, 30, 4.2)
        .setFont(QStringLiteral("Arial"), 10, true);
    box(title, QStringLiteral("ppreclblHabilitacaoLeg"), 0.265, 5.292, 82.814, 11.641, silver);
    title
        .addLabel(QStringLiteral("pplblHabilitacaoLeg"), QStringLiteral("Habilitação"), 2, 9.3, 60,
                  TextHeight8)
        .setFont(QStringLiteral("Arial"), 8);
    // `key` becomes part of the element names and `text` is what is printed, which is why they
    // differ for "Agulha". Each group is 28.575 wide and starts where the one before ends: 83.079
    // + 28.575 = 111.654, and the last ends at 197.379, the width of the title box.
    const struct {
        const char *key;
        const char *text;
        double left;
        const char *pieces;
        const char *weight;
    } groups[] = {{"Traseiro", "Traseiro", 83.079, "QUANTIDADE_TRASEIRO", "PESO_TRASEIRO"},
                  {"Dianteiro", "Dianteiro", 111.654, "QUANTIDADE_DIANTEIRO", "PESO_DIANTEIRO"},
                  {"Agulha", "Ponta de Agulha", 140.229, "QUANTIDADE_PA", "PESO_PA"},
                  {"Geral", "Total Geral", 168.804, "QUANTIDADE_CLASSIFICACAO", "PESO_CLASSIFICACAO"}};
    Band &rows = sub.detail();
    rows.setHeight(4.763);
    box(rows, QStringLiteral("pprecDestino"), 0, 0, 83.079, 4.763);
    rows.addDataText(QStringLiteral("ppedtDestino"), QStringLiteral("DESCRICAO_DESTINO"), 1.5, 0.6, 80,
                     TextHeight8)
        .setFont(QStringLiteral("Arial"), 8);
    Band &total = sub.summary();
    total.setHeight(6.35);
    box(total, QStringLiteral("pprecLegendaTotal"), 0, 0, 197.379, 6.35);
    for (const auto &g : groups) {
        const QString key = QString::fromUtf8(g.key);
        // Zeros are left blank in the three cut groups, but the overall total prints even when it
        // is zero. In makeLegend's first row the Dianteiro cells are therefore empty.
        const bool blank = key != QLatin1String("Geral");
        const double piecesWidth = 12.436;
        // Splits each group into a pieces and a weight column. For Traseiro the weight starts at
        // 83.079 + 12.436 = 95.515 and is 16.139 wide, ending at 111.654 where Dianteiro begins.
        const double weightLeft = g.left + piecesWidth;
        const double weightWidth = 28.575 - piecesWidth;
        box(title, QStringLiteral("ppreclblGrupo") + key, g.left, 5.292, 28.575, 5.291, silver);
        centred(title, QStringLiteral("pplblGrupo") + key, QString::fromUtf8(g.text), g.left, 6.0, 28.575, 9);
        box(title, QStringLiteral("ppreclblPeca") + key, g.left, 10.583, piecesWidth, 6.35, silver);
        centred(title, QStringLiteral("pplblPeca") + key, QStringLiteral("Peças"), g.left, 12.0, piecesWidth,
                8, false);
        box(title, QStringLiteral("ppreclblPeso") + key, weightLeft, 10.583, weightWidth, 6.35, silver);
        centred(title, QStringLiteral("pplblPeso") + key, QStringLiteral("Pesos (kg)"), weightLeft, 12.0,
                weightWidth, 8, false);
        box(rows, QStringLiteral("pprecedtPeca") + key, g.left, 0, piecesWidth, 4.763);
        box(rows, QStringLiteral("pprecedtPeso") + key, weightLeft, 0, weightWidth, 4.763);
        // Values are inset by 0.6 on each side, hence the width reduced by 1.2, so right-aligned
        // digits don't touch the box line.
        rows.addDataText(QStringLiteral("ppedtPeca") + key, QString::fromUtf8(g.pieces), g.left + 0.6, 1.0,
                         piecesWidth - 1.2, 3.0)
            .setFont(QStringLiteral("Arial"), 7)
            .setAlignment(Qt::AlignRight)
            .setBlankWhenZero(blank);
        rows.addDataText(QStringLiteral("ppedtPeso") + key, QString::fromUtf8(g.weight), weightLeft + 0.6,
                         1.0, weightWidth - 1.2, 3.0)
            .setFont(QStringLiteral("Arial"), 7)
            .setAlignment(Qt::AlignRight)
            .setDisplayFormat(Weight)
            .setBlankWhenZero(blank);
        // No reset group is given, so the sum covers all legend rows; with makeLegend's data the
        // Traseiro pieces come to 1204 + 2210 + 0 = 3414. The "Total" ending keeps the name apart
        // from the detail field's.
        total
            .addCalc(QStringLiteral("ppedtPeca") + key + QStringLiteral("Total"), CalcKind::Sum,
                     QString::fromUtf8(g.pieces), nullptr, g.left + 0.6, 1.6, piecesWidth - 1.2, 3.0)
            .setFont(QStringLiteral("Arial"), 7, true)
            .setAlignment(Qt::AlignRight)
            .setDisplayFormat(QStringLiteral("#,0"))
            .setBlankWhenZero(blank);
        total
            .addCalc(QStringLiteral("ppedtPeso") + key + QStringLiteral("Total"), CalcKind::Sum,
                     QString::fromUtf8(g.weight), nullptr, weightLeft + 0.6, 1.6, weightWidth - 1.2, 3.0)
            .setFont(QStringLiteral("Arial"), 7, true)
            .setAlignment(Qt::AlignRight)
            .setDisplayFormat(Weight)
            .setBlankWhenZero(blank);
    }
}

void pageFooter(Band &band)
{
    band.setHeight(4.233);
    band.addLine(QStringLiteral("pplnaRodape"), LinePosition::Top, 0, 0, FullWidth, 1).setLineWeight(0.75);
    band.addLabel(QStringLiteral("ppLabelSistema"), QStringLiteral("Sistema de Gestão Industrial"), 0, 0.6,
                  50, TextHeight8)
        .setFont(QStringLiteral("Arial"), 8);
    caption(band, QStringLiteral("ppLabel10"), QStringLiteral("Usuário:"), 65.045, 0.6, 8, false);
    band.addDataText(QStringLiteral("ppDBTextUsuario"), QStringLiteral("USUARIO"), 65.881, 0.6, 60,
                     TextHeight8)
        .setFont(QStringLiteral("Arial"), 8);
    caption(band, QStringLiteral("ppLabel3"), QStringLiteral("Emissão:"), 140.0, 0.6, 8, false);
    band.addSystemVariable(QStringLiteral("ppSystemVariable1"), SystemVariable::PrintDateTime, 140.666, 0.6,
                           24, TextHeight8)
        .setFont(QStringLiteral("Arial"), 8);
    // Pinned to FullWidth after auto-sizing is switched on, so the page text stays flush with the
    // right margin whatever its length.
    band.addSystemVariable(QStringLiteral("ppSystemVariable2"), SystemVariable::PageOfPages, 166, 0.6, 31.3,
                           TextHeight8)
        .setFont(QStringLiteral("Arial"), 8)
        .setAlignment(Qt::AlignRight)
        .setAutoSize(true)
        .setRightEdge(FullWidth);
}

} // namespace

// Both row sources stay owned by the caller and must outlive the report, which is given plain
// pointers to them. The groups are added from entry date down to inspection code, and rows should
// arrive with equal values together, as makeRows delivers them for date and order.
std::unique_ptr<Report> makeReport(RowSource *rows, RowSource *legendRows)
{
    auto report = std::make_unique<Report>(QStringLiteral("ppRelatorio"));
    report->setTitle(QStringLiteral("Mapeamento de Quartos Desossados"));
    report->setRowSource(rows);
    pageHeader(*report);

    // This reference and byOrder are used again after further addGroup calls, and byOrder and
    // byDate are also passed as reset groups, so the code relies on groups keeping their address
    // inside the report.
    Group &byDate = report->addGroup(QStringLiteral("ppGroup2"), QStringLiteral("DATA_ENTRADA"));
    byDate.setKeepTogether(true);
    byDate.setReprintHeader(false);
    byDate.footer().setHeight(5.292);
    Group &byOrderText = report->addGroup(QStringLiteral("ppGroup1"), QStringLiteral("OP_DESCRICAO"));
    // In makeRows the description is built from the order number and its date, so this group
    // changes together with OP; only the OP group shows a header.
    byOrderText.header().setVisible(false);
    Group &byOrder = report->addGroup(QStringLiteral("ppGroup3"), QStringLiteral("OP"));
    orderHeader(byOrder);
    byOrder.footer().setHeight(4.763);
    Group &bySif = report->addGroup(QStringLiteral("ppGroup5"), QStringLiteral("CODIGO_SIF"));
    bySif.setKeepTogether(true);
    bySif.setReprintHeader(false);

    totals(byOrder.footer(), QStringLiteral("OP"), QStringLiteral("Total OP"), &byOrder, 0, 4.763, 41.804,
           96.573);
    totals(byDate.footer(), QStringLiteral("Data"), QStringLiteral("Total Data"), &byDate, 0.265, 4.763,
           42.333, 96.451);
    detail(report->detail());

    Band &summary = report->summary();
    summary.setHeight(16.933);
    // The sub-report starts at 11.906, leaving about 5 of the band's 16.933, while the legend's
    // title alone is 16.669 high. Without growth the legend would not fit.
    summary.setCanGrow(true);
    totals(summary, QStringLiteral("Geral"), QStringLiteral("Total Geral"), nullptr, 2.646, 4.763, 42.333,
           96.573);
    legend(summary, legendRows);
    pageFooter(report->pageFooter());
    return report;
}

} // namespace r13::reporting::demo
