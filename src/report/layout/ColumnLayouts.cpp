#include "report/layout/ColumnLayouts.h"

#include "reporting/model/Report.h"

#include <initializer_list>

namespace r13::report {

using reporting::Report;

namespace {

// Positions in inches, as the layouts set them; Keep leaves a hidden element where it is.
constexpr double Keep = -1.0;

struct ColumnLayout {
    double reclblSif, lblSif, edtSif, lnaPesoSif;
    double recHorario, lblHorario; // pplblHorario, pplblDesossa and ppedtHorario share the left
    double lnaSifHorario;
    double reclblHabilitacao, lblHabilitacao, edtHabilitacao;
    double lnaHorarioHabilitacao;
    double reclblConformeLeft, reclblConformeWidth, lblConforme, edtConformeLeft, edtConformeWidth;
    double lnaHabilitacaoConforme;
};

// Weight and time, weight only, time only, neither.
constexpr ColumnLayout Layouts[] = {
    {3.8542, 3.8958, 3.9063, 3.8542, 4.1875, 4.2708, 4.1875, 5.0208, 5.0521, 5.0521, 5.0208, 5.75, 2.0208,
     6.0625, 5.8021, 1.9062, 5.75},
    {3.8542, 3.8958, 3.9063, 3.8542, Keep, Keep, 4.1875, 4.1862, 4.207, 4.207, 4.9061, 4.8945, 2.8763, 5.6765,
     4.9466, 2.7722, Keep},
    {2.9987, 3.0403, 3.0403, 3.3325, 3.332, 3.4257, 4.1666, 4.1653, 4.1861, 4.1862, 4.8956, 4.8945, 2.8764,
     5.6765, 4.9675, 2.7409, Keep},
    {2.9987, 3.0403, 3.0403, 3.3325, Keep, Keep, 4.0623, 3.3307, 3.3515, 3.3515, Keep, 4.0598, 3.7109, 5.1757,
     4.1015, 3.6172, Keep},
};

void setLeft(Report &report, const char *name, double inches)
{
    if (inches != Keep)
        report.at(QString::fromLatin1(name)).setLeftInches(inches);
}

template <typename Names> void setVisibleAll(Report &report, const Names &names, bool visible)
{
    for (const char *name : names)
        report.at(QString::fromLatin1(name)).setVisible(visible);
}

void setVisible(Report &report, std::initializer_list<const char *> names, bool visible)
{
    setVisibleAll(report, names, visible);
}

void applyPositions(Report &r, const ColumnLayout &l)
{
    setLeft(r, "ppreclblSif", l.reclblSif);
    setLeft(r, "pplblSif", l.lblSif);
    setLeft(r, "ppedtSif", l.edtSif);
    setLeft(r, "pplnaPesoSif", l.lnaPesoSif);
    setLeft(r, "pprecHorario", l.recHorario);
    setLeft(r, "pplblHorario", l.lblHorario);
    setLeft(r, "pplblDesossa", l.lblHorario);
    setLeft(r, "ppedtHorario", l.lblHorario);
    setLeft(r, "pplnaSifHorario", l.lnaSifHorario);
    setLeft(r, "ppreclblHabilitacao", l.reclblHabilitacao);
    setLeft(r, "pplblHabilitacao", l.lblHabilitacao);
    setLeft(r, "ppedtHabilitacao", l.edtHabilitacao);
    setLeft(r, "pplnaHorarioHabilitacao", l.lnaHorarioHabilitacao);
    setLeft(r, "ppreclblConformePara", l.reclblConformeLeft);
    r.at(QStringLiteral("ppreclblConformePara")).setWidthInches(l.reclblConformeWidth);
    setLeft(r, "pplblConformePara", l.lblConforme);
    setLeft(r, "ppedtConformePara", l.edtConformeLeft);
    r.at(QStringLiteral("ppedtConformePara")).setWidthInches(l.edtConformeWidth);
    setLeft(r, "pplnaHabilitacaoConformePara", l.lnaHabilitacaoConforme);
}

const char *const LegendGroups[] = {"Traseiro", "Dianteiro", "Agulha", "Geral"};

void setLegendWeightVisible(Report &report, bool visible)
{
    for (const char *group : LegendGroups) {
        const QString g = QString::fromLatin1(group);
        for (const QString &prefix : {QStringLiteral("ppreclblPeso"), QStringLiteral("pplblPeso"),
                                      QStringLiteral("pprecedtPeso"), QStringLiteral("ppedtPeso")})
            report.at(prefix + g).setVisible(visible);
        report.at(QStringLiteral("pprecedtPeso") + g + QStringLiteral("Total")).setVisible(visible);
        report.at(QStringLiteral("ppedtPeso") + g + QStringLiteral("Total")).setVisible(visible);
    }
}

// Widths in inches of the legend's pieces elements: wide (weight hidden) and narrow (shown).
struct PiecesWidth {
    const char *name;
    double wide;
    double narrow;
};

constexpr PiecesWidth LegendPieces[] = {
    {"ppreclblPecaTraseiro", 1.1354, 0.4896},
    {"ppreclblPecaAgulha", 1.1354, 0.4896},
    {"ppreclblPecaDianteiro", 1.12, 0.4792},
    {"ppreclblPecaGeral", 1.126, 0.4896},
    {"pprecedtPecaTraseiroTotal", 1.1354, 0.4896},
    {"pprecedtPecaDianteiro", 1.1354, 0.4896},
    {"pprecedtPecaDianteiroTotal", 1.1354, 0.4896},
    {"pprecedtPecaAgulha", 1.1354, 0.4896},
    {"pprecedtPecaAgulhaTotal", 1.1354, 0.4896},
    {"pprecedtPecaTraseiro", 1.1354, 0.4791},
    {"pprecedtPecaGeral", 1.126, 0.4896},
    {"pprecedtPecaGeralTotal", 1.126, 0.4896},
    {"pplblPecaTraseiro", 1.0521, 0.4271},
    {"ppedtPecaTraseiro", 1.0521, 0.4271},
    {"ppedtPecaTraseiroTotal", 1.0521, 0.4271},
    {"pplblPecaDianteiro", 1.0521, 0.4271},
    {"ppedtPecaDianteiro", 1.0521, 0.4271},
    {"ppedtPecaDianteiroTotal", 1.0521, 0.4271},
    {"pplblPecaAgulha", 1.0521, 0.4271},
    {"ppedtPecaAgulha", 1.0521, 0.4271},
    {"ppedtPecaAgulhaTotal", 1.0521, 0.4271},
    {"pplblPecaGeral", 1.0531, 0.4271},
    {"ppedtPecaGeral", 1.0531, 0.4271},
    {"ppedtPecaGeralTotal", 1.0531, 0.4271},
};

void setLegendPiecesWide(Report &report, bool wide)
{
    for (const PiecesWidth &p : LegendPieces)
        report.at(QString::fromLatin1(p.name)).setWidthInches(wide ? p.wide : p.narrow);
}

const char *const WeightElements[] = {"pprecPeso",       "pplblPeso",          "ppedtPeso",
                                      "ppedtSomaPesoOP", "pplblKgOp",          "ppedtSomaPesoData",
                                      "pplblKgData",     "ppedtSomaPesoGeral", "pplblKgGeral"};

const char *const TimeElements[] = {"pprecHorario", "pplblHorario",    "pplblDesossa",
                                    "ppedtHorario", "pplnaSifHorario", "pplnaHorarioHabilitacao"};

} // namespace

void ExibirPeso(Report &ppRelatorio)
{
    setVisibleAll(ppRelatorio, WeightElements, true);
    setLegendWeightVisible(ppRelatorio, true);
    setLegendPiecesWide(ppRelatorio, false);
}

void OcultarPeso(Report &ppRelatorio)
{
    setVisibleAll(ppRelatorio, WeightElements, false);
    setVisible(ppRelatorio, {"pplnaSisbovPeso", "pplnaPesoSif"}, false);
    setLegendWeightVisible(ppRelatorio, false);
    setLegendPiecesWide(ppRelatorio, true);
}

void ExibirHorario(Report &ppRelatorio)
{
    setVisibleAll(ppRelatorio, TimeElements, true);
}

void OcultarHorario(Report &ppRelatorio)
{
    setVisibleAll(ppRelatorio, TimeElements, false);
}

void AjustarLayout(Report &ppRelatorio, bool ckbExibePeso, bool ckbExibeHorario)
{
    if (ckbExibePeso && ckbExibeHorario) {
        ExibirPeso(ppRelatorio);
        ExibirHorario(ppRelatorio);
        applyPositions(ppRelatorio, Layouts[0]);
        setVisible(ppRelatorio, {"pplnaHabilitacaoConformePara"}, true);
    } else if (ckbExibePeso) {
        ExibirPeso(ppRelatorio);
        OcultarHorario(ppRelatorio);
        applyPositions(ppRelatorio, Layouts[1]);
        setVisible(ppRelatorio, {"pplnaHabilitacaoConformePara"}, false);
        setVisible(ppRelatorio, {"pplnaHorarioHabilitacao", "pplnaSifHorario", "pplnaPesoSif"}, true);
    } else if (ckbExibeHorario) {
        ExibirHorario(ppRelatorio);
        OcultarPeso(ppRelatorio);
        applyPositions(ppRelatorio, Layouts[2]);
        setVisible(ppRelatorio, {"pplnaHabilitacaoConformePara"}, false);
        setVisible(ppRelatorio, {"pplnaSisbovPeso", "pplnaPesoSif"}, true);
    } else {
        OcultarPeso(ppRelatorio);
        OcultarHorario(ppRelatorio);
        applyPositions(ppRelatorio, Layouts[3]);
        setVisible(ppRelatorio, {"pplnaSisbovPeso", "pplnaPesoSif", "pplnaSifHorario"}, true);
        setVisible(ppRelatorio, {"pplnaHabilitacaoConformePara"}, false);
    }
}

} // namespace r13::report
