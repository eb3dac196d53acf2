// The tables the PDF writer reads to embed a face and the subsets it makes of it (FontSubset), on
// any font bytes the system's font loader accepts.
#include "FuzzCheck.h"
#include "reporting/output/FontSubset.h"
#include "reporting/output/FontTables.h"

#include <QGuiApplication>
#include <QRawFont>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

using r13::fuzz::check;
using r13::reporting::FontSubset;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    // The writer's own readers of a table directory and of a CFF table's top dictionary, on any bytes.
    (void)r13::reporting::fonttables::isCidKeyed(bytes);
    (void)r13::reporting::fonttables::isCidKeyed(r13::reporting::fonttables::table(bytes, "CFF "));
    const QRawFont font(bytes, 12.0);
    if (!font.isValid())
        return 0;
    const FontSubset face(font);
    if (!face.isValid())
        return 0;
    const int glyphs = face.glyphCount();
    check(glyphs >= 0 && glyphs <= 65535, "glyph count out of range");
    for (int glyph = 0; glyph < glyphs + 2 && glyph < 4096; ++glyph)
        (void)face.advance(quint32(glyph));
    // Every glyph, and every other one: composites pull their parts in either way.
    for (const int step : {1, 2}) {
        std::vector<bool> used(size_t(std::min(glyphs, 4096)), false);
        for (size_t glyph = 0; glyph < used.size(); glyph += size_t(step))
            used[glyph] = true;
        std::vector<quint16> numbers;
        const QByteArray subset = face.subset(used, numbers);
        check(subset.isEmpty() || subset.size() >= 12, "a subset shorter than its header");
        int kept = 0;
        for (const quint16 number : numbers)
            kept = std::max(kept, int(number) + 1);
        check(kept <= glyphs, "a subset numbers more glyphs than the face has");
        const QRawFont reread(subset, 12.0);
        if (subset.isEmpty() || !reread.isValid())
            continue;
        const FontSubset again(reread);
        check(!again.isValid() || again.glyphCount() >= kept, "the subset lost glyphs it numbered");
    }
    return 0;
}
