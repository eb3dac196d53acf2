#include "reporting/layout/PageRange.h"

#include "reporting/layout/PageSet.h"
#include "reporting/model/ReportError.h"

#include <algorithm>

namespace r13::reporting {

PageRange PageRange::of(const PageSet &pages, int fromPage, int toPage)
{
    PageRange range;
    range.first = std::max(1, fromPage);
    range.last = toPage <= 0 ? pages.pageCount() : std::min(toPage, pages.pageCount());
    if (range.first > range.last)
        throw ReportError(
            QStringLiteral("Não há páginas a imprimir no intervalo %1 a %2.").arg(fromPage).arg(toPage));
    return range;
}

} // namespace r13::reporting
