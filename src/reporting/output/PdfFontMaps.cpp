#include "reporting/output/PdfFontMaps.h"

#include "reporting/output/PdfFile.h"

#include <algorithm>

namespace r13::reporting::pdffontmaps {

namespace {

// A CMap of `count` entries of `kind` (bfchar, cidrange), written by `entry(out, index)` in blocks
// of at most 100, as CMaps allow.
template <typename Entry>
std::string cmap(std::string_view systemInfo, std::string_view name, int type, size_t count,
                 std::string_view kind, Entry entry)
{
    PdfText out;
    out << "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        << systemInfo << " def\n/CMapName /" << name << " def\n/CMapType ";
    out.integer(type) << " def\n1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (size_t start = 0; start < count; start += 100) {
        const size_t end = std::min(count, start + 100);
        out.integer(qint64(end - start)) << " begin" << kind << '\n';
        for (size_t i = start; i < end; ++i)
            entry(out, i);
        out << "end" << kind << '\n';
    }
    out << "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out.data();
}

} // namespace

std::string toUnicode(const std::vector<QString> &text)
{
    std::vector<quint32> mapped;
    for (size_t g = 0; g < text.size(); ++g) {
        if (!text[g].isEmpty())
            mapped.push_back(quint32(g));
    }
    return cmap("/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >>", "Adobe-Identity-UCS",
                2, mapped.size(), "bfchar", [&](PdfText &out, size_t i) {
                    out << '<';
                    out.hex4(mapped[i]) << "> <";
                    for (const QChar c : text[mapped[i]])
                        out.hex4(c.unicode());
                    out << ">\n";
                });
}

std::string encoding(std::string_view name, const std::vector<bool> &used,
                     const std::vector<quint16> &numbers)
{
    // Runs of consecutive glyphs whose numbers are consecutive too: a subset keeps the order.
    struct Run {
        quint32 first, last, cid;
    };
    std::vector<Run> runs;
    for (size_t g = 0; g < used.size() && g < numbers.size(); ++g) {
        if (!used[g])
            continue;
        const quint32 cid = numbers[g];
        if (!runs.empty() && runs.back().last + 1 == g && runs.back().cid + (g - runs.back().first) == cid)
            runs.back().last = quint32(g);
        else
            runs.push_back({quint32(g), quint32(g), cid});
    }
    return cmap(IdentityInfo, name, 1, runs.size(), "cidrange", [&](PdfText &out, size_t i) {
        out << '<';
        out.hex4(runs[i].first) << "> <";
        out.hex4(runs[i].last) << "> ";
        out.integer(runs[i].cid) << '\n';
    });
}

} // namespace r13::reporting::pdffontmaps
