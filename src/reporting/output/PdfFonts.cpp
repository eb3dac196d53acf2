#include "reporting/output/PdfFonts.h"

#include "reporting/output/FontTables.h"
#include "reporting/output/PdfFile.h"
#include "reporting/output/PdfFontMaps.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace r13::reporting {

namespace {

constexpr int FontFileLevel = 6; // written once per face: small beats fast

QString postScriptName(const QRawFont &font)
{
    QString name = font.familyName();
    const QString style = font.styleName();
    if (!style.isEmpty() && style.compare(QLatin1String("Regular"), Qt::CaseInsensitive) != 0)
        name += QLatin1Char('-') + style;
    QString clean;
    for (const QChar c : name) {
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'))
            clean += c;
    }
    return clean.isEmpty() ? QStringLiteral("Font") : clean;
}

// Six capitals that mark a subset, taken from its content: documents merged later never give two
// different subsets one name.
std::string subsetTag(const QByteArray &program)
{
    const QByteArray digest = QCryptographicHash::hash(program, QCryptographicHash::Sha1);
    quint64 value = 0;
    for (int i = 0; i < 8; ++i)
        value = value << 8 | quint8(digest.at(i));
    std::string tag(6, 'A');
    for (char &c : tag) {
        c = char('A' + value % 26);
        value /= 26;
    }
    return tag;
}

void writeDescriptor(PdfFile &file, int id, const std::string &name, const FontSubset &outlines,
                     std::string_view programKey, int program)
{
    const double scale = 1000.0 / outlines.unitsPerEm();
    const QRectF box = outlines.boundingBox();
    PdfText &out = file.text();
    file.beginObject(id);
    out << "<< /Type /FontDescriptor /FontName /" << name << " /Flags " << (outlines.isItalic() ? "96" : "32")
        << " /FontBBox [";
    out.number(box.left() * scale) << ' ';
    out.number(box.top() * scale) << ' ';
    out.number(box.right() * scale) << ' ';
    out.number(box.bottom() * scale) << "] /ItalicAngle ";
    out.number(outlines.italicAngle()) << " /Ascent ";
    out.number(outlines.ascent() * scale) << " /Descent ";
    out.number(outlines.descent() * scale) << " /CapHeight ";
    out.number(outlines.capHeight() * scale)
        << " /StemV " << (outlines.isBold() ? "120" : "80") << ' ' << programKey;
    out.integer(program) << " 0 R >>";
    file.endObject();
}

// The descendant font of `used` glyphs, with the widths by CID: `cidOf` gives a glyph's CID,
// `widthOf` its width. `glyphMap` is the TrueType font's CIDToGIDMap (0: none).
template <typename CidOf, typename WidthOf>
void writeCidFont(PdfFile &file, int id, const std::string &name, bool cff, int descriptor, int glyphMap,
                  const std::vector<bool> &used, CidOf cidOf, WidthOf widthOf)
{
    PdfText &out = file.text();
    file.beginObject(id);
    out << "<< /Type /Font /Subtype " << (cff ? "/CIDFontType0" : "/CIDFontType2") << " /BaseFont /" << name
        << ' ' << pdffontmaps::IdentityInfo << " /FontDescriptor ";
    out.integer(descriptor) << " 0 R";
    if (glyphMap != 0) {
        out << " /CIDToGIDMap ";
        out.integer(glyphMap) << " 0 R";
    }
    out << " /W [";
    // Runs of consecutive CIDs, each with its widths.
    std::optional<quint32> next;
    for (size_t g = 0; g < used.size(); ++g) {
        if (!used[g])
            continue;
        const quint32 cid = cidOf(quint32(g));
        if (cid != next) {
            out << (next ? "]\n" : "\n");
            out.integer(cid) << " [";
        }
        out.number(widthOf(quint32(g))) << ' ';
        next = cid + 1;
    }
    out << (next ? "]] >>" : "] >>");
    file.endObject();
}

} // namespace

bool PdfFonts::isPlaceholder(const QRawFont &font)
{
    // Real faces have a size; a Type 1 face has no tables either, but a name and a size.
    return !font.isValid() || (font.pixelSize() <= 0 && font.fontTable("head").isEmpty());
}

bool PdfFonts::canEmbed(const QRawFont &font)
{
    return !isPlaceholder(font) && FontSubset(font).isValid();
}

int PdfFonts::faceOf(const QRawFont &font)
{
    for (const auto &[known, face] : m_known) {
        if (known == font)
            return face;
    }
    // Tables first: a face without them may have no name to ask for either.
    if (isPlaceholder(font))
        throw PdfUnsupported();
    // One face of a file however many styles ask for it: a fallback face drawn bold or slanted by
    // Qt is the same outlines.
    const QString key =
        font.familyName() + QLatin1Char('\n') + QString::fromLatin1(font.fontTable("head").toHex());
    int face = -1;
    for (size_t i = 0; i < m_faces.size(); ++i) {
        if (m_faces[i].key == key)
            face = int(i);
    }
    if (face < 0) {
        auto outlines = std::make_unique<FontSubset>(font);
        if (!outlines->isValid())
            throw PdfUnsupported();
        const auto glyphs = size_t(outlines->glyphCount());
        m_faces.push_back(Face{key,
                               font,
                               std::move(outlines),
                               std::vector<bool>(glyphs, false),
                               std::vector<QString>(glyphs),
                               {},
                               {}});
        face = int(m_faces.size() - 1);
    }
    m_known.emplace_back(font, face);
    return face;
}

void PdfFonts::use(int face, const QVector<quint32> &glyphs)
{
    Face &f = m_faces[size_t(face)];
    for (const quint32 g : glyphs) {
        if (g < f.used.size())
            f.used[g] = true;
    }
}

quint32 PdfFonts::code(int face, quint32 glyph, const QString &text)
{
    Face &f = m_faces[size_t(face)];
    if (glyph >= f.text.size() || text.isEmpty())
        return glyph;
    // .notdef stands for any character no glyph draws: each gets a code of its own.
    if (glyph != 0 && f.text[glyph].isEmpty())
        f.text[glyph] = text;
    if (glyph != 0 && f.text[glyph] == text)
        return glyph;
    if (!hasMoreCodes(face))
        return glyph;
    const std::pair<quint32, QString> key(glyph, text);
    const auto found = f.moreCodes.find(key);
    if (found != f.moreCodes.end())
        return found->second;
    const size_t code = f.text.size() + f.more.size();
    if (code > 0xFFFF)
        return glyph; // two-byte codes are all taken
    f.more.push_back(key);
    f.moreCodes.emplace(key, quint32(code));
    return quint32(code);
}

bool PdfFonts::takes(int face, quint32 glyph, const QString &text) const
{
    const Face &f = m_faces[size_t(face)];
    return hasMoreCodes(face) ||
           (glyph != 0 && glyph < f.text.size() && (f.text[glyph].isEmpty() || f.text[glyph] == text));
}

quint32 PdfFonts::code(int face, quint32 glyph, QChar character)
{
    // Most glyphs are drawn for one character every time: no text to make for them.
    const Face &f = m_faces[size_t(face)];
    if (glyph < f.text.size() && f.text[glyph].size() == 1 && f.text[glyph].at(0) == character)
        return glyph;
    return code(face, glyph, QString(character));
}

double PdfFonts::width(int face, quint32 code) const
{
    const Face &f = m_faces[size_t(face)];
    // A mark drawn over its letter advances nothing where it stands; its own width would move
    // readers past the next letter and make them see a blank between the two. (A box drawn for a
    // mark no font covers has the box's advance.)
    const QString &text = code < f.text.size() ? f.text[code] : f.more[code - f.text.size()].second;
    if (f.glyphOf(code) != 0 && !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
            return c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_Enclosing;
        }))
        return 0;
    const FontSubset &outlines = *f.outlines;
    return std::round(outlines.advance(f.glyphOf(code)) * 100000.0 / outlines.unitsPerEm()) / 100.0;
}

std::vector<int> PdfFonts::write(PdfFile &file) const
{
    std::vector<int> ids;
    for (size_t i = 0; i < m_faces.size(); ++i) {
        const Face &face = m_faces[i];
        const FontSubset &outlines = *face.outlines;
        const bool cff = outlines.outlines() == FontSubset::Outlines::Cff;
        std::vector<quint16> numbers;
        const QByteArray subset = outlines.subset(face.used, numbers);
        // By code: the glyphs' own, then the codes beyond them.
        std::vector<QString> texts = face.text;
        std::vector<bool> used = face.used;
        numbers.resize(face.text.size(), 0);
        for (const auto &[glyph, text] : face.more) {
            texts.push_back(text);
            used.push_back(true);
            numbers.push_back(numbers[glyph]);
        }
        // A CFF font goes into the file as its bare CFF table.
        const QByteArray program = cff ? fonttables::table(subset, "CFF ") : subset;
        if (program.isEmpty())
            throw PdfUnsupported();
        const std::string name = subsetTag(program) + '+' + postScriptName(face.font).toStdString();
        const int type0 = file.reserve(), cidFont = file.reserve(), descriptor = file.reserve(),
                  fontFile = file.reserve(), toUnicode = file.reserve(), codeMap = file.reserve();
        ids.push_back(type0);

        const std::string programEntries =
            cff ? std::string("/Subtype /CIDFontType0C") : "/Length1 " + std::to_string(program.size());
        file.writeStream(fontFile, programEntries,
                         std::string_view(program.constData(), size_t(program.size())), FontFileLevel);
        file.writeStream(toUnicode, "", pdffontmaps::toUnicode(texts), FontFileLevel);
        // Codes stay the face's own glyph numbers; the subset numbers the glyphs it keeps anew. A
        // TrueType font maps them with a CIDToGIDMap; a CFF font, which has none, through its
        // encoding: there the CIDs are the subset's glyph numbers.
        if (cff) {
            file.writeStream(codeMap,
                             "/Type /CMap /CMapName /" + name + ' ' + std::string(pdffontmaps::IdentityInfo),
                             pdffontmaps::encoding(name, used, numbers), FontFileLevel);
        } else {
            std::string map;
            map.reserve(numbers.size() * 2);
            for (const quint16 number : numbers) {
                map.push_back(char(number >> 8));
                map.push_back(char(number & 0xff));
            }
            file.writeStream(codeMap, "", map, FontFileLevel);
        }

        writeDescriptor(file, descriptor, name, outlines, cff ? "/FontFile3 " : "/FontFile2 ", fontFile);

        writeCidFont(
            file, cidFont, name, cff, descriptor, cff ? 0 : codeMap, cff ? face.used : used,
            [&](quint32 code) -> quint32 {
                if (!cff)
                    return code;
                return code < numbers.size() ? numbers[code] : 0U;
            },
            [&](quint32 code) { return width(int(i), code); });

        PdfText &out = file.text();
        file.beginObject(type0);
        out << "<< /Type /Font /Subtype /Type0 /BaseFont /" << name << " /Encoding ";
        if (cff)
            out.integer(codeMap) << " 0 R";
        else
            out << "/Identity-H";
        out << " /DescendantFonts [";
        out.integer(cidFont) << " 0 R] /ToUnicode ";
        out.integer(toUnicode) << " 0 R >>";
        file.endObject();
    }
    return ids;
}

} // namespace r13::reporting
