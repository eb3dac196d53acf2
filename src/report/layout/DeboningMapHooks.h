#pragma once

#include "report/layout/LegendReconciliation.h"
#include "report/layout/RelatorioParametros.h"

#include <QImage>
#include <functional>
#include <optional>

namespace r13::reporting {
class RowSource;
}

namespace r13::report {

// Where the deboning map needs its window to act while it generates (the filters come as one
// snapshot per request: DeboningMapReport::setParameters). Every hook may be left empty: no logo
// loader leaves the image empty, and no legend opener prints no legend.
struct DeboningMapHooks {
    // The session company's logo, or nothing when it has none. May throw: the report swallows it.
    std::function<std::optional<QImage>()> loadLogo;
    // Closes the legend data, binds the request's filters and opens it; returns its rows (owned by the
    // caller, alive for the whole generation). May throw: the error ends the generation.
    std::function<reporting::RowSource *(const RelatorioParametros &)> openLegend;
    // Why report rows are missing from the legend; asked only when the two totals differ. None
    // given prints the difference without reasons. May throw: the error ends the generation.
    std::function<QList<LegendGap>(const RelatorioParametros &)> legendGaps;
};

} // namespace r13::report
