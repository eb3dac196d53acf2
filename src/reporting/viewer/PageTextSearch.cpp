#include "reporting/viewer/PageTextSearch.h"

#include "reporting/layout/PageSet.h"

#include <algorithm>

namespace r13::reporting {

PageTextSearch::PageTextSearch(std::shared_ptr<const PageSet> pages, const QString &word)
    : m_pages(std::move(pages)), m_word(word), m_folded(fold(word.trimmed()))
{
}

QString PageTextSearch::fold(const QString &text)
{
    QString folded;
    folded.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            folded.append(c.toLower());
            continue;
        }
        // A letter with an accent decomposes into the plain letter and the accent; other
        // decompositions (º into o) change what the sign means and stay.
        const QChar plain = c.decompositionTag() == QChar::Canonical ? c.decomposition().at(0) : c;
        folded.append(plain.toLower());
    }
    return folded;
}

bool PageTextSearch::finished() const
{
    return m_folded.isEmpty() || !m_pages || m_scanned >= m_pages->pageCount();
}

bool PageTextSearch::scan(int pageCount)
{
    if (finished())
        return true;
    const int end = std::min(m_pages->pageCount(), m_scanned + std::max(1, pageCount));
    for (; m_scanned < end; ++m_scanned) {
        const std::vector<PageItem> &items = m_pages->page(m_scanned).items;
        const size_t first = m_hits.size();
        for (size_t i = 0; i < items.size(); ++i) {
            const PageItem &item = items[i];
            // Most texts are plain: compare them as they are before folding a copy.
            if (item.kind == PageItem::Kind::Text && item.text.size() >= m_folded.size() &&
                (item.text.contains(m_folded, Qt::CaseInsensitive) || fold(item.text).contains(m_folded)))
                m_hits.push_back(Hit{m_scanned, int(i)});
        }
        // Items come band by band in painting order; a reader goes down the page, then across.
        std::sort(m_hits.begin() + std::ptrdiff_t(first), m_hits.end(), [&items](const Hit &a, const Hit &b) {
            const PageItem &x = items[size_t(a.item)];
            const PageItem &y = items[size_t(b.item)];
            return x.y != y.y ? x.y < y.y : x.x < y.x;
        });
    }
    return finished();
}

int PageTextSearch::firstHitFrom(int page) const
{
    const auto found = std::lower_bound(m_hits.begin(), m_hits.end(), page,
                                        [](const Hit &hit, int p) { return hit.page < p; });
    return found == m_hits.end() ? -1 : int(found - m_hits.begin());
}

int PageTextSearch::lastHitUpTo(int page) const
{
    const auto after = std::upper_bound(m_hits.begin(), m_hits.end(), page,
                                        [](int p, const Hit &hit) { return p < hit.page; });
    return after == m_hits.begin() ? -1 : int(after - m_hits.begin()) - 1;
}

QRectF PageTextSearch::rectOf(const Hit &hit) const
{
    if (!m_pages || hit.page < 0 || hit.page >= m_pages->pageCount())
        return QRectF();
    const std::vector<PageItem> &items = m_pages->page(hit.page).items;
    return hit.item >= 0 && size_t(hit.item) < items.size() ? items[size_t(hit.item)].rect() : QRectF();
}

} // namespace r13::reporting
