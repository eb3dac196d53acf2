#include "reporting/output/PdfWriter.h"

#include "reporting/layout/PageRange.h"
#include "reporting/layout/PageSet.h"
#include "reporting/layout/TextMeasurer.h"
#include "reporting/model/Units.h"
#include "reporting/output/PageLayoutFor.h"
#include "reporting/output/PdfFile.h"
#include "reporting/output/PdfFonts.h"
#include "reporting/output/TextShaper.h"

#include <QDateTime>
#include <QRawFont>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace r13::reporting {

namespace {

constexpr double PointsPerMillimetre = PointsPerInch / MillimetresPerInch;
constexpr double PointsPerDot = PointsPerInch / TextMeasurer::Resolution;
// Chosen by measurement (100,000 rows, 2,756 pages): level 1 deflates a page in 0.2 ms against
// 0.5 ms at zlib's default level 6, for a file 26 % larger (17.2 against 13.7 MB); stored pages
// would take 82 MB.
constexpr int PageLevel = 1;
// The slant Qt's PDF writer gives a face without an italic design: 0.3 to the right per unit of height.
constexpr double SyntheticSlant = 0.3;
constexpr int ImageLevel = 6;
// Object numbers fixed before the pages: catalog, page tree, shared resources, document information.
constexpr int Catalog = 1, PageTree = 2, Resources = 3, Info = 4;

bool opaque(QRgb colour)
{
    return qAlpha(colour) == 255;
}

// Styles are few; checking them first keeps a document the writer cannot draw from starting.
void checkStyles(const PageSet &pages)
{
    for (int i = 0; i < pages.styleCount(); ++i) {
        const ItemStyle &style = pages.style(i);
        if (!opaque(style.textColor) || !opaque(style.penColor) ||
            (qAlpha(style.fillColor) != 0 && !opaque(style.fillColor)))
            throw PdfUnsupported();
        const QRawFont font = QRawFont::fromFont(style.font());
        if (!PdfFonts::canEmbed(font))
            throw PdfUnsupported();
    }
}

// Readers place the characters of a replacement text one after the other from the left, as they
// place glyphs, and put right-to-left words back in reading order themselves: a right-to-left run
// gives them its characters from the left, each with its marks.
QString visualOrder(const QString &text)
{
    QString result;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.toEnd();
    for (qsizetype end = text.size(), start = graphemes.toPreviousBoundary(); start >= 0;
         end = start, start = graphemes.toPreviousBoundary())
        result += text.mid(start, end - start);
    return result;
}

struct Directions {
    bool left = false, right = false; // holds letters written left to right, right to left
};

Directions directionsOf(const QString &text)
{
    Directions result;
    for (const QChar c : text) {
        const QChar::Direction d = c.direction();
        result.left = result.left || d == QChar::DirL;
        result.right = result.right || d == QChar::DirR || d == QChar::DirAL;
    }
    return result;
}

std::string pdfString(const QString &text)
{
    PdfText out;
    out << "<FEFF";
    for (const QChar c : text)
        out.hex4(c.unicode());
    out << '>';
    return out.data();
}

class PageContent {
public:
    PageContent(PdfFile &file, PdfFonts &fonts, TextShaper &shaper, const PageSet &pages, double pageHeight)
        : m_file(file), m_fonts(fonts), m_shaper(shaper), m_pages(pages), m_height(pageHeight)
    {
        m_out.reserve(256 * 1024);
    }

    // Returns the content of page `index`.
    const std::string &paint(int index)
    {
        m_out.clear();
        reset();
        m_out << "0 J 2 j\n";
        for (const PageItem &item : m_pages.page(index).items) {
            const ItemStyle &style = m_pages.style(item);
            switch (item.kind) {
            case PageItem::Kind::Text:
                text(item, style);
                break;
            case PageItem::Kind::Rectangle:
                rectangle(item, style);
                break;
            case PageItem::Kind::Line:
                line(item, style);
                break;
            case PageItem::Kind::Image:
                image(item);
                break;
            }
        }
        endText();
        return m_out.data();
    }

    const std::vector<int> &imageObjects() const { return m_imageObjects; }

private:
    double x(double millimetres) const { return millimetres * PointsPerMillimetre; }
    double y(double millimetres) const { return m_height - millimetres * PointsPerMillimetre; }

    void reset()
    {
        m_inText = false;
        m_face = -1;
        m_size = -1;
        m_fill = m_stroke = 0;
        m_lineWidth = -1;
        m_renderMode = 0;
    }

    void colour(QRgb rgb, bool stroke)
    {
        QRgb &current = stroke ? m_stroke : m_fill;
        if (current == rgb)
            return;
        current = rgb;
        if (qRed(rgb) == qGreen(rgb) && qGreen(rgb) == qBlue(rgb)) {
            m_out.number(qRed(rgb) / 255.0) << (stroke ? " G\n" : " g\n");
            return;
        }
        m_out.number(qRed(rgb) / 255.0) << ' ';
        m_out.number(qGreen(rgb) / 255.0) << ' ';
        m_out.number(qBlue(rgb) / 255.0) << (stroke ? " RG\n" : " rg\n");
    }

    void pen(const ItemStyle &style)
    {
        // As the painter's pen: thinner than a dot of the 1200-dpi device is the thinnest line.
        lineWidth(style.penWidthPoints / PointsPerDot < 1.0 ? 0.0 : style.penWidthPoints);
        colour(style.penColor, true);
    }

    void lineWidth(double width)
    {
        if (width != m_lineWidth) {
            m_out.number(width) << " w\n";
            m_lineWidth = width;
        }
    }

    void endText()
    {
        if (m_inText)
            m_out << "ET\n";
        m_inText = false;
    }

    void rect(double left, double top, double width, double height)
    {
        m_out.number(x(left)) << ' ';
        m_out.number(y(top + height)) << ' ';
        m_out.number(width * PointsPerMillimetre) << ' ';
        m_out.number(height * PointsPerMillimetre) << " re ";
    }

    void rectangle(const PageItem &item, const ItemStyle &style)
    {
        endText();
        if (qAlpha(style.fillColor) > 0) {
            colour(style.fillColor, false);
            rect(item.x, item.y, item.width, item.height);
            m_out << "f\n";
        }
        if (style.penWidthPoints > 0) {
            pen(style);
            rect(item.x, item.y, item.width, item.height);
            m_out << "S\n";
        }
    }

    void line(const PageItem &item, const ItemStyle &style)
    {
        endText();
        pen(style);
        m_out.number(x(item.x)) << ' ';
        m_out.number(y(item.y)) << " m ";
        m_out.number(x(double(item.x) + double(item.width))) << ' ';
        m_out.number(y(double(item.y) + double(item.height))) << " l S\n";
    }

    void image(const PageItem &item)
    {
        if (item.image < 0 || item.image >= m_pages.imageCount())
            return;
        endText();
        if (m_imageObjects.size() <= size_t(item.image))
            m_imageObjects.resize(size_t(item.image) + 1, 0);
        int &id = m_imageObjects[size_t(item.image)];
        if (id == 0)
            id = writeImage(m_pages.image(item.image));
        m_out << "q ";
        m_out.number(double(item.width) * PointsPerMillimetre) << " 0 0 ";
        m_out.number(double(item.height) * PointsPerMillimetre) << ' ';
        m_out.number(x(item.x)) << ' ';
        m_out.number(y(double(item.y) + double(item.height))) << " cm /Im";
        m_out.integer(item.image) << " Do Q\n";
    }

    int writeImage(const QImage &source)
    {
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        const bool alpha = image.hasAlphaChannel();
        std::string rgb, mask;
        rgb.reserve(size_t(image.width() * image.height() * 3));
        for (int row = 0; row < image.height(); ++row) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(row));
            for (int column = 0; column < image.width(); ++column) {
                rgb.push_back(char(qRed(line[column])));
                rgb.push_back(char(qGreen(line[column])));
                rgb.push_back(char(qBlue(line[column])));
                if (alpha)
                    mask.push_back(char(qAlpha(line[column])));
            }
        }
        PdfText size;
        size << "/Type /XObject /Subtype /Image /Width ";
        size.integer(image.width()) << " /Height ";
        size.integer(image.height()) << " /BitsPerComponent 8";
        const int id = m_file.reserve();
        PdfText dictionary;
        dictionary << size.data() << " /ColorSpace /DeviceRGB /Interpolate true";
        if (alpha) {
            const int maskId = m_file.reserve();
            m_file.writeStream(maskId, size.data() + " /ColorSpace /DeviceGray", mask, ImageLevel);
            dictionary << " /SMask ";
            dictionary.integer(maskId) << " 0 R";
        }
        m_file.writeStream(id, dictionary.data(), rgb, ImageLevel);
        return id;
    }

    void text(const PageItem &item, const ItemStyle &style)
    {
        const ShapedText &shaped = m_shaper.shape(style, item.text, item.rect().size());
        if (shaped.runs.empty())
            return;
        if (shaped.clip) {
            endText();
            m_out << "q ";
            rect(item.x, item.y, item.width, item.height);
            m_out << "W n\n";
        }
        colour(style.textColor, false);
        const double left = x(item.x), top = double(item.y) * PointsPerMillimetre;
        size_t first = 0;
        for (const ShapedLine &line : shaped.lines) {
            const size_t end = std::min(shaped.runs.size(), first + line.runs);
            // Every glyph's code carries its characters (ToUnicode), which every reader takes.
            // Where glyphs do not stand one for one for the characters in order, or a character
            // is drawn as a box, the line's own text comes first for the readers that read it.
            const bool mapped = line.glyphTexts.empty() && faithful(shaped.runs, first, end, line);
            // Readers put right-to-left words in reading order themselves: where a line mixes
            // directions, each run has its own text.
            const Directions directions = directionsOf(line.text);
            const bool byRun =
                !mapped && line.runTexts.size() == end - first && directions.left && directions.right;
            if (!mapped && !byRun)
                beginActualText(directions.right ? visualOrder(line.text) : line.text);
            // Qt gives a right-to-left run's glyphs in reading order but the runs from the left:
            // neighbouring right-to-left runs go in reading order too, so that readers taking
            // the glyphs in the file's order read the words in theirs.
            m_order.clear();
            m_firstGlyph.clear();
            qsizetype glyphsBefore = 0;
            for (size_t r = first; r < end; ++r) {
                m_order.push_back(r);
                m_firstGlyph.push_back(glyphsBefore);
                glyphsBefore += shaped.runs[r].glyphIndexes().size();
            }
            for (size_t i = 0; i < m_order.size();) {
                size_t j = i;
                while (j < m_order.size() && shaped.runs[m_order[j]].isRightToLeft())
                    ++j;
                std::reverse(m_order.begin() + qsizetype(i), m_order.begin() + qsizetype(j));
                i = j == i ? i + 1 : j;
            }
            for (const size_t r : m_order) {
                if (byRun)
                    beginActualText(shaped.runs[r].isRightToLeft() ? visualOrder(line.runTexts[r - first])
                                                                   : line.runTexts[r - first]);
                glyphs(shaped.runs[r], style, left, top, line, m_firstGlyph[r - first]);
                if (byRun)
                    endActualText();
            }
            if (!mapped && !byRun)
                endActualText();
            first = end;
        }
        if (shaped.clip) {
            endText();
            m_out << "Q\n";
            reset();
        }
    }

    void beginActualText(const QString &text)
    {
        endText();
        m_out << "/Span << /ActualText " << pdfString(text) << " >> BDC\n";
    }

    void endActualText()
    {
        endText();
        m_out << "EMC\n";
    }

    // Whether the codes of the line's glyphs give its characters one for one: no box among them,
    // and no glyph of a face without more codes already standing for another character.
    bool faithful(const std::vector<QGlyphRun> &runs, size_t first, size_t end, const ShapedLine &line)
    {
        qsizetype at = 0;
        for (size_t r = first; r < end; ++r) {
            const QRawFont font = runs[r].rawFont();
            if (PdfFonts::isPlaceholder(font))
                return false;
            const QVector<quint32> glyphs = runs[r].glyphIndexes();
            const int face = m_fonts.faceOf(font);
            if (!m_fonts.hasMoreCodes(face)) {
                for (qsizetype k = 0; k < glyphs.size() && at + k < line.text.size(); ++k) {
                    if (!m_fonts.takes(face, glyphs[k], QString(line.text.at(at + k))))
                        return false;
                }
            }
            at += glyphs.size();
        }
        return true;
    }

    // The codes that draw `run`, whose first glyph is glyph `at` of `line`, each standing for its
    // characters.
    void codes(int face, const QVector<quint32> &glyphs, const ShapedLine &line, qsizetype at)
    {
        m_codes.resize(glyphs.size());
        for (qsizetype k = 0; k < glyphs.size(); ++k) {
            const qsizetype g = at + k;
            if (!line.glyphTexts.empty())
                m_codes[k] = g < qsizetype(line.glyphTexts.size())
                                 ? m_fonts.code(face, glyphs[k], line.glyphTexts[size_t(g)])
                                 : glyphs[k];
            else
                m_codes[k] =
                    g < line.text.size() ? m_fonts.code(face, glyphs[k], line.text.at(g)) : glyphs[k];
        }
    }

    void glyphs(const QGlyphRun &run, const ItemStyle &style, double left, double top, const ShapedLine &line,
                qsizetype at)
    {
        const QRawFont font = run.rawFont();
        if (PdfFonts::isPlaceholder(font)) {
            colour(style.textColor, true);
            boxes(run, left, top);
            hiddenText(run, style, left, top, line, at);
            return;
        }
        const int face = m_fonts.faceOf(font);
        const QVector<quint32> glyphs = run.glyphIndexes();
        m_fonts.use(face, glyphs);
        codes(face, glyphs, line, at);
        const double size = font.pixelSize() * PointsPerDot;
        setFont(face, size);
        // Qt draws a face without the bold or italic design asked for emboldened and slanted.
        const bool bolden = style.bold && !m_fonts.isBold(face);
        if (bolden) {
            colour(style.textColor, true);
            lineWidth(font.lineThickness() * PointsPerDot);
        }
        renderMode(int(bolden) * 2);
        const double skew = style.italic && !m_fonts.isItalic(face) ? SyntheticSlant : 0.0;
        glyphRun(face, size, skew, m_codes, run.positions(), left, top);
    }

    void renderMode(int mode)
    {
        if (mode != m_renderMode) {
            m_renderMode = mode;
            m_out.integer(m_renderMode) << " Tr\n";
        }
    }

    void setFont(int face, double size)
    {
        if (!m_inText)
            m_out << "BT\n";
        m_inText = true;
        if (face != m_face || size != m_size) {
            m_out << "/F";
            m_out.integer(face) << ' ';
            m_out.number(size) << " Tf\n";
            m_face = face;
            m_size = size;
        }
    }

    // Under the boxes of characters no font covers, those characters as invisible text in the
    // style's own face (its .notdef glyph), so that every reader copies and finds them.
    void hiddenText(const QGlyphRun &run, const ItemStyle &style, double left, double top,
                    const ShapedLine &line, qsizetype at)
    {
        const QRawFont own = QRawFont::fromFont(style.font());
        if (PdfFonts::isPlaceholder(own))
            return;
        const int face = m_fonts.faceOf(own);
        if (!m_fonts.hasMoreCodes(face))
            return; // .notdef would stand for one character only
        const QVector<quint32> notdef(run.glyphIndexes().size(), 0);
        m_fonts.use(face, {0});
        codes(face, notdef, line, at);
        // As wide as the box, so that readers see no gap between the characters.
        const QVector<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
        const double width = m_fonts.width(face, 0);
        if (advances.isEmpty() || advances.first().x() <= 0 || width <= 0)
            return;
        const double size = advances.first().x() * PointsPerDot * 1000.0 / width;
        setFont(face, size);
        renderMode(3);
        glyphRun(face, size, 0.0, m_codes, run.positions(), left, top);
    }

    // Characters no installed font covers, as text renderers draw them: the outline of a box inside
    // the character's own advance, standing on the baseline, so neighbours stay readable.
    void boxes(const QGlyphRun &run, double left, double top)
    {
        endText();
        const QVector<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
        const QVector<QPointF> positions = run.positions();
        const qsizetype count = std::min(advances.size(), positions.size());
        bool any = false;
        for (qsizetype k = 0; k < count; ++k) {
            double advance = advances[k].x();
            if (k + 1 < count && positions[k + 1].y() == positions[k].y() &&
                positions[k + 1].x() > positions[k].x())
                advance = std::min(advance, positions[k + 1].x() - positions[k].x());
            const double side = advance * 0.7; // dots
            if (side <= 0)
                continue;
            const double stroke = std::max(side / 14.0, 0.25 / PointsPerDot);
            if (!any)
                lineWidth(stroke * PointsPerDot);
            const double x0 = left + (positions[k].x() + (advance - side) / 2 + stroke / 2) * PointsPerDot;
            const double y0 = m_height - top - (positions[k].y() - stroke / 2) * PointsPerDot;
            m_out.number(x0) << ' ';
            m_out.number(y0) << ' ';
            m_out.number((side - stroke) * PointsPerDot) << ' ';
            m_out.number((side - stroke) * PointsPerDot) << " re ";
            any = true;
        }
        if (any)
            m_out << "S\n";
    }

    // Glyphs placed from the first one by their widths, with a correction wherever the shaped
    // position differs by a thousandth of the font size or more; a new line where the baseline moves.
    void glyphRun(int face, double size, double skew, const std::vector<quint32> &glyphs,
                  const QVector<QPointF> &positions, double left, double top)
    {
        const qsizetype count = std::min<qsizetype>(qsizetype(glyphs.size()), positions.size());
        qsizetype k = 0;
        while (k < count) {
            const QPointF start = positions[k];
            m_out << "1 0 ";
            m_out.number(skew) << " 1 ";
            m_out.number(left + start.x() * PointsPerDot) << ' ';
            m_out.number(m_height - top - start.y() * PointsPerDot) << " Tm [<";
            double pen = 0; // text space units (thousandths of the size) from the start
            for (; k < count && positions[k].y() == start.y(); ++k) {
                const double target = (positions[k].x() - start.x()) * PointsPerDot * 1000.0 / size;
                const double adjust = std::round(pen - target);
                if (adjust != 0) {
                    m_out << '>';
                    m_out.integer(qint64(adjust)) << '<';
                    pen -= adjust;
                }
                m_out.hex4(glyphs[size_t(k)]);
                pen += m_fonts.width(face, glyphs[size_t(k)]);
            }
            m_out << ">] TJ\n";
        }
    }

    PdfFile &m_file;
    PdfFonts &m_fonts;
    TextShaper &m_shaper;
    const PageSet &m_pages;
    const double m_height;
    PdfText m_out;
    std::vector<int> m_imageObjects;
    std::vector<quint32> m_codes;        // of the run being drawn
    std::vector<size_t> m_order;         // the line's runs in the order they are drawn
    std::vector<qsizetype> m_firstGlyph; // by run of the line: its first glyph's number in the line
    bool m_inText = false;
    int m_face = -1;
    double m_size = -1;
    QRgb m_fill = 0, m_stroke = 0;
    double m_lineWidth = -1;
    int m_renderMode = 0; // 0 fills glyphs, 2 also strokes them (synthetic bold), 3 hides them
};

} // namespace

void PdfWriter::write(const PageSet &pages, const PageRange &range, QIODevice &device)
{
    checkStyles(pages);
    const QRectF paper = pageLayoutFor(pages.pageSize()).fullRectPoints();
    PdfFile file(device);
    for (int id = Catalog; id <= Info; ++id)
        file.reserve();
    PdfFonts fonts;
    TextShaper shaper;
    PageContent content(file, fonts, shaper, pages, paper.height());
    PdfText pageDictionary;
    std::vector<int> pageIds;
    pageIds.reserve(size_t(range.count()));
    for (int number = range.first; number <= range.last; ++number) {
        const int page = file.reserve(), stream = file.reserve();
        pageIds.push_back(page);
        file.writeStream(stream, "", content.paint(number - 1), PageLevel);
        pageDictionary.clear();
        pageDictionary << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
        pageDictionary.number(paper.width()) << ' ';
        pageDictionary.number(paper.height()) << "] /Resources 3 0 R /Contents ";
        pageDictionary.integer(stream) << " 0 R >>";
        file.beginObject(page);
        file.text() << pageDictionary.data();
        file.endObject();
    }
    const std::vector<int> fontIds = fonts.write(file);

    PdfText &out = file.text();
    file.beginObject(Resources);
    out << "<< /ProcSet [/PDF /Text /ImageC] /Font <<";
    for (size_t face = 0; face < fontIds.size(); ++face) {
        out << " /F";
        out.integer(qint64(face)) << ' ';
        out.integer(fontIds[face]) << " 0 R";
    }
    out << " >> /XObject <<";
    const std::vector<int> &images = content.imageObjects();
    for (size_t image = 0; image < images.size(); ++image) {
        if (images[image] == 0)
            continue;
        out << " /Im";
        out.integer(qint64(image)) << ' ';
        out.integer(images[image]) << " 0 R";
    }
    out << " >> >>";
    file.endObject();

    file.beginObject(PageTree);
    out << "<< /Type /Pages /Count ";
    out.integer(qint64(pageIds.size())) << " /Kids [";
    for (size_t i = 0; i < pageIds.size(); ++i) {
        out << (i % 10 == 0 ? '\n' : ' ');
        out.integer(pageIds[i]) << " 0 R";
    }
    out << "] >>";
    file.endObject();

    file.beginObject(Catalog);
    out << "<< /Type /Catalog /Pages 2 0 R >>";
    file.endObject();

    file.beginObject(Info);
    out << "<< /Title " << pdfString(pages.title()) << " /Creator " << pdfString(QStringLiteral("R13"))
        << " /Producer " << pdfString(QStringLiteral("R13")) << " /CreationDate (D:"
        << QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString()
        << "Z) >>";
    file.endObject();
    file.finish(Catalog, Info);
}

} // namespace r13::reporting
