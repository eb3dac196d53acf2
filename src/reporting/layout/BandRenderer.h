#pragma once

#include "reporting/layout/PageSet.h"
#include "reporting/layout/TextFit.h"
#include "reporting/layout/TextMeasurer.h"
#include "reporting/model/DisplayFormat.h"

#include <QDateTime>
#include <unordered_map>
#include <vector>

namespace r13::reporting {

class Band;
class Element;
class RowSource;
class TotalsBook;

// Turns one band, for one row, into positioned items: evaluates texts, sizes auto-size elements,
// grows memos and the band, stretches rules to the band's height. Items come out relative to the
// band's top-left and are placed on a page afterwards, once the generator knows where the band
// goes.
class BandRenderer {
public:
    BandRenderer(PageSet &pages, const TotalsBook &totals, const QDateTime &printMoment);

    // Fills `items` (cleared first) and returns the band's height in millimetres (0 for a hidden
    // band). Visible sub-report elements are appended to `subReports`; where that is null (any
    // band but the summary) one is a ReportError, as is a field the source does not have. `row` < 0
    // prints data elements empty.
    double prepare(const Band &band, const RowSource *source, int row, std::vector<PageItem> &items,
                   std::vector<const Element *> *subReports = nullptr);
    // The height prepare() would give, measuring only what can grow.
    double measure(const Band &band, const RowSource *source, int row);

    TextMeasurer &measurer() { return m_measurer; }

private:
    struct Cached {
        ItemStyle style;
        int styleIndex = -1;
        quint32 name = 0;
        QString picture;
        DisplayFormat format;
        const RowSource *source = nullptr;
        int field = -1;
    };
    Cached &cached(const Element &element, const RowSource *source);
    QString textOf(const Element &element, Cached &cache, const RowSource *source, int row) const;
    QRectF textRect(const Element &element, const Cached &cache, const QString &text, double &bandHeight,
                    bool bandGrows);

    PageSet &m_pages;
    const TotalsBook &m_totals;
    QDateTime m_printMoment;
    TextMeasurer m_measurer;
    TextFit m_fit{m_pages, m_measurer};
    std::unordered_map<const Element *, Cached> m_cache;
    std::vector<size_t> m_stretching;
    std::vector<size_t> m_oneLine; // texts of fixed width on one line, kept whole by m_fit
};

} // namespace r13::reporting
