#include "report/layout/DeboningMapReport.h"

#include "formats/DateTexts.h"
#include "report/layout/ColumnLayouts.h"
#include "report/layout/DeboningMapLayout.h"
#include "reporting/layout/ReportGenerator.h"
#include "reporting/layout/TextMeasurer.h"
#include "reporting/model/SubReport.h"

#include <algorithm>

namespace r13::report {

using reporting::Element;

namespace {

} // namespace

DeboningMapReport::DeboningMapReport(DeboningMapHooks hooks)
    : ppRelatorio(QStringLiteral("ppRelatorio")), m_hooks(std::move(hooks)), m_legenda(legendFields())
{
    ppRelatorio.setTitle(QStringLiteral("Mapeamento de Quartos Desossados"));
    ppRelatorio.setPageSize(QSizeF(210.0, 297.0));
    ppRelatorio.setMargins(QMarginsF(6.35, 6.35, 6.35, 6.35));
    layout::buildPageHeader(ppRelatorio);
    layout::buildGroupsAndDetail(ppRelatorio);
    layout::buildSummary(ppRelatorio);
    layout::buildPageFooter(ppRelatorio);

    Element &legend = ppRelatorio.at(QStringLiteral("ppSubReport1"));
    layout::buildLegend(*legend.subReport());
    legend.subReport()->setRowSource(&m_legenda);
    legend.setVisible(false);

    ppRelatorio.beforePrint = [this] { ppRelatorioBeforePrint(); };
    ppRelatorio.pageHeader().beforePrint = [this] { ppHeaderBand1BeforePrint(); };
    ppRelatorio.summary().beforePrint = [this] { ppSummaryBand1BeforePrint(); };
}

DeboningMapReport::~DeboningMapReport() = default;

QStringList DeboningMapReport::legendFields()
{
    return {QStringLiteral("QUANTIDADE_TRASEIRO"),
            QStringLiteral("QUANTIDADE_DIANTEIRO"),
            QStringLiteral("QUANTIDADE_PA"),
            QStringLiteral("PESO_TRASEIRO"),
            QStringLiteral("PESO_DIANTEIRO"),
            QStringLiteral("PESO_PA"),
            QStringLiteral("PESO_CLASSIFICACAO"),
            QStringLiteral("QUANTIDADE_CLASSIFICACAO"),
            QStringLiteral("CLASSIFICACAO_RASTREABILIDADE"),
            QStringLiteral("DESCRICAO_DESTINO")};
}

std::shared_ptr<reporting::PageSet> DeboningMapReport::generate()
{
    return reporting::ReportGenerator(ppRelatorio).generate();
}

void DeboningMapReport::ppRelatorioBeforePrint()
{
    const RelatorioParametros &p = m_parametros;
    loadLogo();
    ppRelatorio.at(QStringLiteral("ppLblOrdemProducao")).setText(p.listaOPFiltro);
    fitOrderList(p.listaOPFiltro);
    AjustarLayout(ppRelatorio, p.ckbExibePeso, p.ckbExibeHorario);
}

// The tag is set before the logo is asked for, so a failing read is not retried on every
// request of the same window; a report without its logo still prints.
void DeboningMapReport::loadLogo()
{
    Element &image = ppRelatorio.at(QStringLiteral("ppImage1"));
    if (!image.isVisible() || m_imageTag != 0)
        return;
    m_imageTag = 1;
    if (!m_hooks.loadLogo)
        return;
    try {
        const std::optional<QImage> logo = m_hooks.loadLogo();
        image.setImage(logo ? logo->copy() : QImage());
    } catch (...) {
        image.setImage(QImage());
    }
}

// A list of orders longer than one line wraps; what lies below it in the header moves down
// by the extra lines and the header grows by as much.
void DeboningMapReport::fitOrderList(const QString &orders)
{
    Element &list = ppRelatorio.at(QStringLiteral("ppLblOrdemProducao"));
    if (!m_measurer)
        m_measurer = std::make_unique<reporting::TextMeasurer>();
    const double oneLine = m_measurer->size(list.style(), QStringLiteral("0")).height();
    const double wrapped = m_measurer->wrappedHeight(list.style(), orders, layout::OrderListWidth);
    const double extra = std::max(0.0, wrapped - oneLine);
    for (const char *below : {"ppedtInspecaoFederal", "ppLblSifSemDados", "ppLblNadaEncontrado"})
        ppRelatorio.at(QLatin1String(below)).setTop(layout::InspectionTop + extra);
    ppRelatorio.at(QStringLiteral("pprecCodigoRelatorio")).setTop(layout::CodeBoxTop + extra);
    ppRelatorio.at(QStringLiteral("pplblCodigoRelatorio")).setTop(layout::CodeTextTop + extra);
    ppRelatorio.pageHeader().setHeight(layout::HeaderHeight + extra);
}

void DeboningMapReport::ppHeaderBand1BeforePrint()
{
    const RelatorioParametros &p = m_parametros;
    ppRelatorio.at(QStringLiteral("ppSystemVariable1")).setVisible(p.ImprimiDataEmissao);
    ppRelatorio.at(QStringLiteral("ppLabel3")).setVisible(p.ImprimiDataEmissao);

    // No row carries the line and inspection texts: the header takes them from the filters and
    // says that nothing matched, rather than print blanks as if the filters were none.
    const reporting::RowSource *rows = ppRelatorio.rowSource();
    const bool nothing = !rows || rows->rowCount() == 0;
    ppRelatorio.at(QStringLiteral("ppedtLinhaProducao")).setVisible(!nothing);
    ppRelatorio.at(QStringLiteral("ppedtInspecaoFederal")).setVisible(!nothing);
    ppRelatorio.at(QStringLiteral("ppLblLinhaSemDados")).setVisible(nothing).setText(p.linhaProducaoSemDados);
    ppRelatorio.at(QStringLiteral("ppLblSifSemDados")).setVisible(nothing).setText(p.sifSemDados);
    ppRelatorio.at(QStringLiteral("ppLblNadaEncontrado")).setVisible(nothing);

    ppRelatorio.at(QStringLiteral("ppLbFamilia")).setText(p.lblFamilia);
    ppRelatorio.at(QStringLiteral("ppLbProcedencia")).setText(p.lblHabilitacao);

    const bool abate = p.cbFiltrarDataAbate;
    ppRelatorio.at(QStringLiteral("ppLblDataAbate"))
        .setText(abate ? formats::formatDate(p.dataAbate) : QString());
    ppRelatorio.at(QStringLiteral("ppLblDataAbateFinal"))
        .setText(abate ? formats::formatDate(p.dataAbateFinal) : QString());
    ppRelatorio.at(QStringLiteral("ppLabel18")).setVisible(abate);

    const bool desossa = p.cbFiltrarDataDesossa;
    ppRelatorio.at(QStringLiteral("ppLblEntradaDesossaInicio"))
        .setText(desossa ? formats::formatDateTime(p.dataDesossaInicial) : QString());
    ppRelatorio.at(QStringLiteral("ppLblEntradaDesossaFinal"))
        .setText(desossa ? formats::formatDateTime(p.dataDesossaFinal) : QString());
    ppRelatorio.at(QStringLiteral("ppLabel6")).setVisible(desossa);
}

// With the legend option off no legend prints and its data stays closed; a legend without
// rows prints nothing either.
void DeboningMapReport::ppSummaryBand1BeforePrint()
{
    const RelatorioParametros &p = m_parametros;
    Element &legend = ppRelatorio.at(QStringLiteral("ppSubReport1"));
    if (!p.CkB_ExibirLegenda || !m_hooks.openLegend) {
        m_legenda.setTarget(nullptr);
        legend.setVisible(false);
        explainLegendGap(p, nullptr);
        return;
    }
    reporting::RowSource *rows = m_hooks.openLegend(p);
    m_legenda.setTarget(rows);
    legend.setVisible(rows && rows->rowCount() > 0);
    explainLegendGap(p, legend.isVisible() ? rows : nullptr);
}

// The legend keeps its own rules; a line under it says what of the report it leaves out.
void DeboningMapReport::explainLegendGap(const RelatorioParametros &p, const reporting::RowSource *legend)
{
    Element &line = *ppRelatorio.at(QStringLiteral("ppSubReport1"))
                         .subReport()
                         ->element(QStringLiteral("pplblLegendaDiferenca"));
    line.setVisible(false);
    const reporting::RowSource *rows = ppRelatorio.rowSource();
    if (!legend || !rows)
        return;
    const PiecesAndWeight report = reportTotals(*rows);
    const PiecesAndWeight inLegend = legendTotals(*legend);
    if (legendGapLine(report, inLegend, {}).isEmpty())
        return;
    const QList<LegendGap> reasons = m_hooks.legendGaps ? m_hooks.legendGaps(p) : QList<LegendGap>();
    line.setText(legendGapLine(report, inLegend, reasons));
    line.setVisible(true);
}

} // namespace r13::report
