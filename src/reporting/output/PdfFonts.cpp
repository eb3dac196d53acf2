#include "reporting/output/PdfFonts.h"

#include "reporting/output/PdfFile.h"

#include <QCryptographicHash>
#include <cmath>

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

std::string toUnicodeMap(const std::vector<QString> &text)
{
    PdfText out;
    out << "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<quint32> mapped;
    for (size_t g = 0; g < text.size(); ++g) {
        if (!text[g].isEmpty())
            mapped.push_back(quint32(g));
    }
    for (size_t start = 0; start < mapped.size(); start += 100) {
        const size_t end = std::min(mapped.size(), start + 100); // at most 100 a block
        out.integer(qint64(end - start)) << " beginbfchar\n";
        for (size_t i = start; i < end; ++i) {
            out << '<';
            out.hex4(mapped[i]) << "> <";
            for (const QChar c : text[mapped[i]])
                out.hex4(c.unicode());
            out << ">\n";
        }
        out << "endbfchar\n";
    }
    out << "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out.data();
}

} // namespace

bool PdfFonts::isPlaceholder(const QRawFont &font)
{
    // Real faces have a size; a Type 1 face has no tables either, but a name and a size.
    return !font.isValid() || (font.pixelSize() <= 0 && font.fontTable("head").isEmpty());
}

int PdfFonts::faceOf(const QRawFont &font)
{
    for (const auto &[known, face] : m_known) {
        if (known == font)
            return face;
    }
    // Tables first: a face without them may have no name to ask for either.
    if (isPlaceholder(font) || font.fontTable("glyf").isEmpty())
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
        auto outlines = std::make_unique<TrueTypeSubset>(font);
        if (!outlines->isValid())
            throw PdfUnsupported();
        const auto glyphs = size_t(outlines->glyphCount());
        m_faces.push_back(Face{key, font, std::move(outlines), std::vector<bool>(glyphs, false),
                               std::vector<QString>(glyphs)});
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

bool PdfFonts::canMap(int face, const QVector<quint32> &glyphs, QStringView text) const
{
    const Face &f = m_faces[size_t(face)];
    if (glyphs.size() != text.size())
        return false;
    for (qsizetype k = 0; k < glyphs.size(); ++k) {
        const quint32 g = glyphs[k];
        // .notdef stands for any character no glyph draws.
        if (g == 0 || g >= f.text.size() || (!f.text[g].isEmpty() && f.text[g] != QString(text[k])))
            return false;
    }
    return true;
}

void PdfFonts::map(int face, const QVector<quint32> &glyphs, QStringView text)
{
    Face &f = m_faces[size_t(face)];
    for (qsizetype k = 0; k < glyphs.size() && k < text.size(); ++k) {
        if (glyphs[k] < f.text.size() && f.text[glyphs[k]].isEmpty())
            f.text[glyphs[k]] = text[k];
    }
}

double PdfFonts::width(int face, quint32 glyph) const
{
    const TrueTypeSubset &outlines = *m_faces[size_t(face)].outlines;
    return std::round(outlines.advance(glyph) * 100000.0 / outlines.unitsPerEm()) / 100.0;
}

std::vector<int> PdfFonts::write(PdfFile &file) const
{
    std::vector<int> ids;
    for (size_t i = 0; i < m_faces.size(); ++i) {
        const Face &face = m_faces[i];
        const TrueTypeSubset &outlines = *face.outlines;
        const double scale = 1000.0 / outlines.unitsPerEm();
        std::vector<quint16> numbers;
        const QByteArray program = outlines.subset(face.used, numbers);
        const std::string name = subsetTag(program) + '+' + postScriptName(face.font).toStdString();
        const int type0 = file.reserve(), cidFont = file.reserve(), descriptor = file.reserve(),
                  fontFile = file.reserve(), toUnicode = file.reserve(), glyphMap = file.reserve();
        ids.push_back(type0);

        PdfText dictionary;
        dictionary << "/Length1 ";
        dictionary.integer(program.size());
        file.writeStream(fontFile, dictionary.data(),
                         std::string_view(program.constData(), size_t(program.size())), FontFileLevel);
        file.writeStream(toUnicode, "", toUnicodeMap(face.text), FontFileLevel);
        // Codes stay the face's own glyph numbers; the subset numbers the glyphs it keeps anew.
        std::string map;
        map.reserve(numbers.size() * 2);
        for (const quint16 number : numbers) {
            map.push_back(char(number >> 8));
            map.push_back(char(number & 0xff));
        }
        file.writeStream(glyphMap, "", map, FontFileLevel);

        const bool italic = outlines.isItalic();
        const QRectF box = outlines.boundingBox();
        PdfText &out = file.text();
        file.beginObject(descriptor);
        out << "<< /Type /FontDescriptor /FontName /" << name << " /Flags " << (italic ? "96" : "32")
            << " /FontBBox [";
        out.number(box.left() * scale) << ' ';
        out.number(box.top() * scale) << ' ';
        out.number(box.right() * scale) << ' ';
        out.number(box.bottom() * scale) << "] /ItalicAngle ";
        out.number(outlines.italicAngle()) << " /Ascent ";
        out.number(outlines.ascent() * scale) << " /Descent ";
        out.number(outlines.descent() * scale) << " /CapHeight ";
        out.number(outlines.capHeight() * scale)
            << " /StemV " << (outlines.isBold() ? "120" : "80") << " /FontFile2 ";
        out.integer(fontFile) << " 0 R >>";
        file.endObject();

        file.beginObject(cidFont);
        out << "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" << name
            << " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
        out.integer(descriptor) << " 0 R /CIDToGIDMap ";
        out.integer(glyphMap) << " 0 R /W [";
        // Runs of glyphs in use, each with its widths.
        for (size_t g = 0; g < face.used.size(); ++g) {
            if (!face.used[g])
                continue;
            out << '\n';
            out.integer(qint64(g)) << " [";
            for (; g < face.used.size() && face.used[g]; ++g) {
                out.number(width(int(i), quint32(g))) << ' ';
            }
            out << ']';
        }
        out << "] >>";
        file.endObject();

        file.beginObject(type0);
        out << "<< /Type /Font /Subtype /Type0 /BaseFont /" << name
            << " /Encoding /Identity-H /DescendantFonts [";
        out.integer(cidFont) << " 0 R] /ToUnicode ";
        out.integer(toUnicode) << " 0 R >>";
        file.endObject();
    }
    return ids;
}

} // namespace r13::reporting
