#pragma once

#include "report/LegendReconciliation.h"
#include "report/RelatorioParametros.h"

#include <QImage>
#include <functional>
#include <optional>

namespace r13::reporting {
class RowSource;
}

namespace r13::report {

// What the deboning map asks of its window while it generates. Every hook may be left empty:
// no parameters read as the defaults, no logo loader leaves the image empty, and no legend
// opener prints no legend.
struct DeboningMapHooks {
    // The window's state at this moment.
    std::function<RelatorioParametros()> parametros;
    // The session company's logo, or nothing when it has none. May throw: the report swallows it.
    std::function<std::optional<QImage>()> carregaLogotipo;
    // Closes the legend data, fills its parameters from the window's current state and opens
    // it; returns its rows (owned by the caller, alive for the whole generation). May throw:
    // the error ends the generation.
    std::function<reporting::RowSource *(const RelatorioParametros &)> abrirLegenda;
    // Why report rows are missing from the legend; asked only when the two totals differ. None
    // given prints the difference without reasons. May throw: the error ends the generation.
    std::function<QList<LegendGap>(const RelatorioParametros &)> legendaDiferenca;
};

} // namespace r13::report
