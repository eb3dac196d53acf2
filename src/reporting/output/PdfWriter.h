#pragma once

class QIODevice;

namespace r13::reporting {

class PageSet;
struct PageRange;

// Writes laid-out pages as PDF directly: the few things a report draws (shaped texts, rules, boxes,
// pictures) become PDF operators, fonts are embedded as subsets of the glyphs used. Draws what the
// painter on a PDF device draws, much faster. Throws PdfUnsupported, before writing anything when it
// can tell, for content it cannot draw so.
class PdfWriter {
public:
    static void write(const PageSet &pages, const PageRange &range, QIODevice &device);
};

} // namespace r13::reporting
