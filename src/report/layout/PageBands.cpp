#include "report/layout/DeboningMapLayout.h"
#include "reporting/model/Report.h"

namespace r13::report::layout {

using namespace r13::reporting;

namespace {

constexpr double CaptionRight = 27.517;
constexpr double ValueLeft = 29.104;

// One line of the filter box: a bold caption ending at CaptionRight, then its value.
void filterCaption(Band &band, const QString &name, const QString &text, double top)
{
    band.addLabel(name, text, 0, top, 26.0, Line8)
        .setRightEdge(CaptionRight)
        .setFont(QStringLiteral("Arial"), 8, true)
        .setAlignment(Qt::AlignRight);
}

Element &filterValue(Band &band, const QString &name, double left, double top, double width)
{
    return band.addLabel(name, QString(), left, top, width, Line8).setFont(QStringLiteral("Arial"), 8);
}

} // namespace

void buildPageHeader(Report &report)
{
    Band &band = report.pageHeader();
    band.setName(QStringLiteral("ppHeaderBand1"));
    band.setHeight(HeaderHeight);
    band.setCanGrow(true);

    band.addImage(QStringLiteral("ppImage1"), 0, 1.058, 48.948, 16.404);
    band.addLabel(QStringLiteral("ppLblTitulo"), QStringLiteral("Mapeamento de Quartos Desossados"), 0,
                  11.642, 140.0, Line14)
        .setRightEdge(195.528)
        .setFont(QStringLiteral("Arial"), 14, true)
        .setAlignment(Qt::AlignRight)
        .setAutoSize(true);

    // Grows with the band when a long list of orders wraps.
    band.addRectangle(QStringLiteral("pprecFiltros"), 0, 18.256, FullWidth, 32.808)
        .setBorder(BoxRule)
        .setStretchWithBand(true);

    filterCaption(band, QStringLiteral("pplblFiltroLinha"), QStringLiteral("Linha Produção:"), 19.579);
    band.addDataText(QStringLiteral("ppedtLinhaProducao"), QStringLiteral("LINHA_PRODUCAO"), ValueLeft,
                     19.579, 106.363, Line8);
    // The same line's text when no row carries it (nothing found).
    filterValue(band, QStringLiteral("ppLblLinhaSemDados"), ValueLeft, 19.579, 106.363).setVisible(false);

    filterCaption(band, QStringLiteral("pplblFiltroFamilia"), QStringLiteral("Familia:"), 23.813);
    filterValue(band, QStringLiteral("ppLbFamilia"), ValueLeft, 23.813, 106.363)
        .setText(QStringLiteral("<Todas>"));

    filterCaption(band, QStringLiteral("pplblFiltroHabilitacao"), QStringLiteral("Habilitação:"), 28.046);
    filterValue(band, QStringLiteral("ppLbProcedencia"), ValueLeft, 28.046, 106.363)
        .setText(QStringLiteral("<Todas>"));

    filterCaption(band, QStringLiteral("pplblFiltroDataAbate"), QStringLiteral("Data do Abate:"), 32.279);
    filterValue(band, QStringLiteral("ppLblDataAbate"), ValueLeft, 32.279, 23.283);
    filterValue(band, QStringLiteral("ppLabel18"), 54.769, 32.279, 3.0).setText(QStringLiteral("à"));
    filterValue(band, QStringLiteral("ppLblDataAbateFinal"), 60.59, 32.279, 39.423);

    filterCaption(band, QStringLiteral("pplblFiltroEntradaDesossa"), QStringLiteral("Entrada Desossa:"),
                  36.248);
    filterValue(band, QStringLiteral("ppLblEntradaDesossaInicio"), ValueLeft, 36.248, 27.94);
    filterValue(band, QStringLiteral("ppLabel6"), 57.679, 36.248, 2.5).setText(QStringLiteral("à"));
    filterValue(band, QStringLiteral("ppLblEntradaDesossaFinal"), 60.59, 36.248, 39.423);

    filterCaption(band, QStringLiteral("pplblFiltroOrdemProducao"), QStringLiteral("Ordem Produção:"),
                  40.481);
    // Every chosen order is printed: a long list wraps and the header grows (see the header's
    // handler, which moves what lies below it).
    filterValue(band, QStringLiteral("ppLblOrdemProducao"), OrderListLeft, 40.481, OrderListWidth)
        .setText(QStringLiteral("<Todas>"))
        .setCanGrow(true);

    band.addDataText(QStringLiteral("ppedtInspecaoFederal"), QStringLiteral("SIF"), 0, InspectionTop, 120.0,
                     Line8)
        .setRightEdge(184.4)
        .setFont(QStringLiteral("Arial"), 8, false, true)
        .setAlignment(Qt::AlignRight)
        .setAutoSize(true);
    band.addLabel(QStringLiteral("ppLblSifSemDados"), QString(), 0, InspectionTop, 120.0, Line8)
        .setRightEdge(184.4)
        .setFont(QStringLiteral("Arial"), 8, false, true)
        .setAlignment(Qt::AlignRight)
        .setAutoSize(true)
        .setVisible(false);
    band.addLabel(QStringLiteral("ppLblNadaEncontrado"), NothingFoundText, 1.5, InspectionTop, 100.0, Line8)
        .setFont(QStringLiteral("Arial"), 8, true)
        .setVisible(false);

    band.addRectangle(QStringLiteral("pprecCodigoRelatorio"), 186.532, CodeBoxTop, 10.583, 6.35)
        .setFillColor(CodeGrey);
    band.addLabel(QStringLiteral("pplblCodigoRelatorio"), QStringLiteral("R13"), 186.532, CodeTextTop, 10.583,
                  Line11)
        .setFont(QStringLiteral("Arial"), 11, true)
        .setAlignment(Qt::AlignHCenter);
}

void buildPageFooter(Report &report)
{
    Band &band = report.pageFooter();
    band.setName(QStringLiteral("ppFooterBand1"));
    band.setHeight(4.233);

    band.addLine(QStringLiteral("pplnaRodape"), LinePosition::Top, 0, 0, FullWidth, 0.5)
        .setLineWeight(BoxRule);
    band.addLabel(QStringLiteral("pplblSistema"), QStringLiteral("Sistema de Gestão Industrial"), 0, 0.529,
                  60.0, Line8);
    band.addLabel(QStringLiteral("pplblUsuario"), QStringLiteral("Usuário:"), 0, 0.529, 20.0, Line8)
        .setRightEdge(65.045)
        .setAlignment(Qt::AlignRight);
    band.addDataText(QStringLiteral("ppedtUsuario"), QStringLiteral("USUARIO"), 65.881, 0.529, 50.0, Line8);
    band.addLabel(QStringLiteral("ppLabel3"), QStringLiteral("Emissão:"), 0, 0.529, 20.0, Line8)
        .setRightEdge(148.03)
        .setAlignment(Qt::AlignRight);
    band.addSystemVariable(QStringLiteral("ppSystemVariable1"), SystemVariable::PrintDateTime, 148.696, 0.529,
                           30.0, Line8);
    // At the right margin: further left, "Página 10 de 12" would run into the emission time.
    band.addSystemVariable(QStringLiteral("ppSystemVariable2"), SystemVariable::PageOfPages, 0, 0.529, 35.0,
                           Line8)
        .setRightEdge(FullWidth)
        .setAlignment(Qt::AlignRight);
}

} // namespace r13::report::layout
