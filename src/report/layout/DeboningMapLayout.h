#pragma once

#include <QColor>
#include <QString>

namespace r13::reporting {
class Report;
class SubReport;
} // namespace r13::reporting

// The deboning map's bands and elements at their design positions (millimetres from each band's
// top left). Each function adds one part of the definition; DeboningMapReport calls them in
// printing order.
namespace r13::report::layout {

// Line heights of Arial at the sizes the report uses, millimetres.
inline constexpr double Line7 = 3.175;
inline constexpr double Line8 = 3.44;
inline constexpr double Line9 = 3.969;
inline constexpr double Line10 = 4.233;
inline constexpr double Line11 = 4.498;
inline constexpr double Line14 = 5.821;

// Rules and box outlines, points.
inline constexpr double HairRule = 0.5;
inline constexpr double BoxRule = 0.75;

inline constexpr double FullWidth = 197.3;

// Page header parts that a wrapped list of orders pushes down, millimetres.
inline constexpr double HeaderHeight = 51.065;
inline constexpr double OrderListLeft = 29.104;
inline constexpr double OrderListWidth = 165.894;
inline constexpr double InspectionTop = 45.773;
inline constexpr double CodeBoxTop = 44.45;
inline constexpr double CodeTextTop = 45.376;

// Said in the header, beside the inspection text, when no quarter matches the filters.
inline const QString NothingFoundText =
    QStringLiteral("Nenhum quarto desossado corresponde aos filtros informados.");

inline const QColor BarGrey = QColor(0xEF, 0xEF, 0xEF);
inline const QColor CodeGrey = QColor(0xEE, 0xEE, 0xEE);
inline const QColor Silver = QColor(0xC0, 0xC0, 0xC0);

inline constexpr const char *WeightFormat = "#,0.000;-#,0.000";
inline constexpr const char *CountFormat = "#,0";

// The detail's columns: their captions in the order header, their values in the detail row and
// the rules between them. The demo listing of the tests and benchmarks, laid out like this map,
// takes them from here too.

// A caption's box under the order bar and its 9 pt bold text, centred on textLeft..textLeft +
// textWidth. A caption without a box is the second line of the one before.
struct ColumnCaption {
    const char *boxName;
    double boxLeft;
    double boxWidth;
    const char *name;
    const char *text;
    double textLeft;
    double textWidth;
    double top;
};

inline constexpr double CaptionBoxTop = 7.144;
inline constexpr double CaptionBoxHeight = 9.525;

inline constexpr ColumnCaption ColumnCaptions[] = {
    {"ppreclblCamara", 0, 14.023, "pplblCamara", "Câmara", 0, 14.023, 10.054},
    {"ppreclblLote", 13.758, 9.525, "pplblLote", "Lote", 13.758, 9.525, 10.054},
    {"ppreclblSequencia", 23.019, 9.26, "pplblSequencia", "Seq.", 23.019, 9.26, 10.054},
    {"ppreclblBanda", 32.015, 11.113, "pplblBanda", "Banda", 32.015, 11.113, 10.054},
    {"ppreclblSisbov", 42.863, 33.602, "pplblSisbov", "SISBOV", 42.863, 33.602, 10.054},
    {"pprecPeso", 76.2, 21.96, "pplblPeso", "Peso (kg)", 76.2, 21.96, 10.054},
    {"ppreclblSif", 97.897, 8.731, "pplblSif", "SIF", 98.953, 6.617, 10.054},
    {"pprecHorario", 106.363, 21.431, "pplblHorario", "Horário da", 108.479, 17.198, 7.938},
    {nullptr, 0, 0, "pplblDesossa", "Desossa", 108.479, 17.198, 12.171},
    {"ppreclblHabilitacao", 127.529, 18.785, "pplblHabilitacao", "Habilitação", 128.324, 17.198, 10.054},
    {"ppreclblConformePara", 146.05, 51.328, "pplblConformePara", "Conforme Para", 153.987, 35.45, 10.054},
};

// How a detail value is shown: as text, as a weight, or as text that wraps and grows the row.
enum class ValueKind { Text, Weight, Wrapped };

struct ColumnValue {
    const char *name;
    const char *field;
    double left;
    double width;
    Qt::Alignment alignment;
    ValueKind kind;
};

inline constexpr double DetailHeight = 3.44;
inline constexpr double ValueTop = 0.265; // a weight sits at the top

inline constexpr ColumnValue ColumnValues[] = {
    {"ppedtCamara", "CAMARA", 0.529, 12.7, Qt::AlignRight, ValueKind::Text},
    {"ppedtLote", "LOTE", 14.552, 7.938, Qt::AlignRight, ValueKind::Text},
    {"ppedtSequencia", "SEQUENCIA_ABATE", 24.077, 7.144, Qt::AlignRight, ValueKind::Text},
    {"ppedtBanda", "BANDA", 32.808, 9.79, Qt::AlignHCenter, ValueKind::Text},
    {"ppedtSisbov", "NUMERO_DIA", 43.921, 30.427, Qt::AlignHCenter, ValueKind::Text},
    {"ppedtPeso", "PESO", 78.317, 17.463, Qt::AlignRight, ValueKind::Weight},
    {"ppedtSif", "CODIGO_SIF", 99.22, 6.085, Qt::AlignHCenter, ValueKind::Text},
    {"ppedtHorario", "HORARIO_DESOSSA", 108.479, 17.198, Qt::AlignHCenter, ValueKind::Text},
    {"ppedtHabilitacao", "DESTINO", 128.324, 17.198, Qt::AlignHCenter, ValueKind::Text},
    {"ppedtConformePara", "STATUS", 147.374, 48.418, Qt::AlignHCenter, ValueKind::Wrapped},
};

// The detail row's vertical rules, each at its left edge.
struct ColumnRule {
    const char *name;
    double left;
};

inline constexpr ColumnRule ColumnRules[] = {
    {"pplnaEsquerda", 0},
    {"pplnaCamaraLote", 13.758},
    {"pplnaLoteSequencia", 23.019},
    {"pplnaSequenciaBanda", 32.015},
    {"pplnaBandaSisbov", 42.863},
    {"pplnaSisbovPeso", 76.2},
    {"pplnaPesoSif", 98.162},
    {"pplnaSifHorario", 106.628},
    {"pplnaHorarioHabilitacao", 127.794},
    {"pplnaHabilitacaoConformePara", 146.315},
    {"pplnaDireita", 197.115},
};

void buildPageHeader(reporting::Report &report);
void buildPageFooter(reporting::Report &report);
// The four groups, the order header with its column captions, the detail row and the totals.
void buildGroupsAndDetail(reporting::Report &report);
// "Total Geral" and the legend sub-report's place.
void buildSummary(reporting::Report &report);
void buildLegend(reporting::SubReport &legend);

} // namespace r13::report::layout
