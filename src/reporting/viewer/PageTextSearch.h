#pragma once

#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

namespace r13::reporting {

class PageSet;

// Finds a word in the texts of laid-out pages, as a preview's find bar does: case and accents
// are ignored ("exportacao" finds "EXPORTAÇÃO"), every text item holding the word is one hit, and
// hits come in reading order (page by page, top to bottom, then left to right). The pages are
// read as laid out, nothing is painted; the scan goes a slice of pages at a time, so a window can
// stay responsive over a report of thousands of pages.
class PageTextSearch {
public:
    struct Hit {
        int page = -1; // from 0
        int item = -1; // index into the page's items
    };

    // An empty word (or only blanks) finds nothing and is finished at once.
    PageTextSearch(std::shared_ptr<const PageSet> pages, const QString &word);

    QString word() const { return m_word; }
    const std::shared_ptr<const PageSet> &pages() const { return m_pages; }

    // Reads up to `pageCount` more pages; returns true when every page has been read.
    bool scan(int pageCount);
    bool finished() const;
    // Pages read so far, from the first.
    int scannedPages() const { return m_scanned; }
    const std::vector<Hit> &hits() const { return m_hits; }
    // The first hit on page `page` (from 0) or after it, among those found so far; -1 for none.
    int firstHitFrom(int page) const;
    // The last hit on page `page` or before it; -1 for none.
    int lastHitUpTo(int page) const;
    // The box of a hit on its page, millimetres.
    QRectF rectOf(const Hit &hit) const;

    // `text` as compared: lower case, accents taken off.
    static QString fold(const QString &text);

private:
    std::shared_ptr<const PageSet> m_pages;
    QString m_word;
    QString m_folded;
    int m_scanned = 0;
    std::vector<Hit> m_hits;
};

} // namespace r13::reporting
