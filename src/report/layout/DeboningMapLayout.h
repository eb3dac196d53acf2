#pragma once

#include <QColor>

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

inline const QColor BarGrey = QColor(0xEF, 0xEF, 0xEF);
inline const QColor CodeGrey = QColor(0xEE, 0xEE, 0xEE);
inline const QColor Silver = QColor(0xC0, 0xC0, 0xC0);

inline constexpr const char *WeightFormat = "#,0.000;-#,0.000";
inline constexpr const char *CountFormat = "#,0";

void buildPageHeader(reporting::Report &report);
void buildPageFooter(reporting::Report &report);
// The four groups, the order header with its column captions, the detail row and the totals.
void buildGroupsAndDetail(reporting::Report &report);
// "Total Geral" and the legend sub-report's place.
void buildSummary(reporting::Report &report);
void buildLegend(reporting::SubReport &legend);

} // namespace r13::report::layout
