// The PDF writer and the shaped-text painter against the painter's drawText on Qt's own PDF device:
// the same words at the same places, the same pixels but for antialiasing, fonts embedded with the
// text they show (read back with poppler-utils).
#include "reporting/layout/PageSet.h"
#include "reporting/layout/ReportGenerator.h"
#include "reporting/layout/TextMeasurer.h"
#include "reporting/model/Units.h"
#include "reporting/output/PageArchive.h"
#include "reporting/output/PageImage.h"
#include "reporting/output/PageLayoutFor.h"
#include "reporting/output/PdfDevice.h"
#include "reporting/output/PrinterDevice.h"
#include "support/DemoReport.h"
#include "support/OddTexts.h"
#include "support/PdfText.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace r13::reporting;

Q_DECLARE_METATYPE(std::shared_ptr<PageSet>)

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What the painter drew before texts were shaped once: drawText with the style's flags for every
// text, at the resolution the layout was measured at.
void paintWithDrawText(const PageSet &pages, int index, QPainter &painter, double s)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    const double dots = TextMeasurer::Resolution / (s * MillimetresPerInch);
    const QTransform device = painter.worldTransform();
    const QTransform textSpace = QTransform::fromScale(1.0 / dots, 1.0 / dots) * device;
    const double fontScale = double(TextMeasurer::Resolution) / painter.device()->logicalDpiY();
    for (const PageItem &item : pages.page(index).items) {
        const ItemStyle &style = pages.style(item);
        const QRectF rect(item.x * s, item.y * s, item.width * s, item.height * s);
        QPen pen(QColor::fromRgba(style.penColor), millimetresFromPoints(style.penWidthPoints) * s);
        if (pen.widthF() < 1.0)
            pen.setWidthF(0.0);
        pen.setCapStyle(Qt::FlatCap);
        switch (item.kind) {
        case PageItem::Kind::Text: {
            QFont font = style.font();
            font.setPointSizeF(style.pointSize * fontScale);
            painter.setWorldTransform(textSpace);
            painter.setFont(font);
            painter.setPen(QColor::fromRgba(style.textColor));
            painter.drawText(QRectF(rect.topLeft() * dots, rect.size() * dots),
                             style.alignment | (style.wordWrap ? int(Qt::TextWordWrap) : 0), item.text);
            painter.setWorldTransform(device);
            break;
        }
        case PageItem::Kind::Rectangle:
            if (qAlpha(style.fillColor) > 0)
                painter.fillRect(rect, QColor::fromRgba(style.fillColor));
            if (style.penWidthPoints > 0) {
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect);
            }
            break;
        case PageItem::Kind::Line:
            painter.setPen(pen);
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case PageItem::Kind::Image:
            painter.drawImage(rect, pages.image(item.image));
            break;
        }
    }
}

void writeWithDrawText(const PageSet &pages, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(pageLayoutFor(pages.pageSize()));
    QPainter painter(&writer);
    for (int i = 0; i < pages.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        paintWithDrawText(pages, i, painter, 1200 / MillimetresPerInch);
    }
}

struct Word {
    int page;
    QString text;
    QRectF box;
};

// Every word with its box in points, as pdftotext reads it.
std::vector<Word> words(const QString &pdf)
{
    std::vector<Word> result;
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                       "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int page = 0;
    for (auto match = tag.globalMatch(html); match.hasNext();) {
        const auto m = match.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        result.push_back({page, m.captured(5),
                          QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                 QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return result;
}

QImage pageImage(const QString &pdf, int page, const QString &prefix)
{
    const QString number = QString::number(page);
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"), number, QStringLiteral("-l"),
         number, QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// Pixels whose grey differs by more than `step` (of 255).
int differingPixels(const QImage &a, const QImage &b, int step)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            count += std::abs(qGray(la[x]) - qGray(lb[x])) > step ? 1 : 0;
    }
    return count;
}

// Pixels of either image with no pixel of like grey (within `step`) at most one pixel away in the
// other: content that is missing or misplaced, not a letter's edge or a text rounded to the next
// pixel row.
int unmatchedPixels(const QImage &a, const QImage &b, int step)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    const auto grey = [](const QImage &image, int x, int y) {
        return qGray(reinterpret_cast<const QRgb *>(image.constScanLine(y))[x]);
    };
    int count = 0;
    for (const auto &[from, to] : {std::pair(&a, &b), std::pair(&b, &a)}) {
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const int g = grey(*from, x, y);
                bool matched = false;
                for (int dy = std::max(0, y - 1); dy <= std::min(a.height() - 1, y + 1) && !matched; ++dy)
                    for (int dx = std::max(0, x - 1); dx <= std::min(a.width() - 1, x + 1) && !matched; ++dx)
                        matched = std::abs(grey(*to, dx, dy) - g) <= step;
                count += matched ? 0 : 1;
            }
        }
    }
    return count;
}

// Whether qpdf, MuPDF and Ghostscript (stopping at the first error) read `pdf` without a complaint;
// the complaint otherwise.
QString readersRefusal(const QString &pdf)
{
    const std::pair<QString, QStringList> readers[] = {
        {QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}},
        {QStringLiteral("mutool"),
         {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
          pdf}},
        {QStringLiteral("gs"),
         {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
          QStringLiteral("-dPDFSTOPONERROR"), QStringLiteral("-sDEVICE=nullpage"), pdf}}};
    for (const auto &[program, arguments] : readers) {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(120000))
            return program + QStringLiteral(" (scripts/install-deps.sh) did not run");
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        // MuPDF notes that it was built without colour management, which says nothing of the file.
        const QString complaints =
            errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QStringLiteral("ICC")).isEmpty()
                ? errors
                : QString();
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !complaints.isEmpty())
            return program + QStringLiteral(": ") + errors +
                   QString::fromUtf8(process.readAllStandardOutput());
    }
    return QString();
}

// What else a report may draw: wrapped, aligned, clipped, coloured and accented texts, boxes,
// rules and a picture with transparency; in the styles' own family or in `family`.
std::shared_ptr<PageSet> stylePages(const QString &family = QString())
{
    auto pages = std::make_shared<PageSet>();
    pages->setTitle(QStringLiteral("Estilos à prova"));
    QImage picture(60, 30, QImage::Format_ARGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            picture.setPixel(x, y, qRgba(x * 4, 255 - y * 8, 128, x < 10 ? 0 : 255));
    const auto add = [&](Page &page, PageItem::Kind kind, const ItemStyle &style, QRectF rect,
                         QString text = {}) {
        PageItem item;
        item.kind = kind;
        ItemStyle styled = style;
        if (!family.isEmpty())
            styled.fontFamily = family;
        item.style = quint16(pages->addStyle(styled));
        item.setRect(rect);
        item.text = std::move(text);
        if (kind == PageItem::Kind::Image)
            item.image = pages->addImage(picture);
        page.items.push_back(item);
    };
    ItemStyle title;
    title.pointSize = 14;
    title.bold = true;
    title.alignment = Qt::AlignRight | Qt::AlignTop;
    ItemStyle wrapped;
    wrapped.wordWrap = true;
    wrapped.alignment = Qt::AlignHCenter | Qt::AlignTop;
    ItemStyle centred;
    centred.alignment = Qt::AlignCenter;
    centred.pointSize = 10;
    centred.textColor = 0xff1f4e99;
    ItemStyle bottomRight;
    bottomRight.alignment = Qt::AlignRight | Qt::AlignBottom;
    bottomRight.italic = true;
    ItemStyle plain;
    ItemStyle box;
    box.fillColor = 0xffeeeeee;
    box.penWidthPoints = 0.75;
    ItemStyle fill;
    fill.fillColor = 0xffc8e0f4;
    ItemStyle rule;
    rule.penWidthPoints = 0.5;
    ItemStyle hairline;
    hairline.penColor = 0xff993333;

    for (int n = 1; n <= 2; ++n) {
        Page &page = pages->appendPage();
        add(page, PageItem::Kind::Image, plain, QRectF(10, 10, 40, 20));
        add(page, PageItem::Kind::Text, title, QRectF(60, 12, 140, 8),
            QStringLiteral("Mapeamento de Quartos Desossados"));
        add(page, PageItem::Kind::Rectangle, box, QRectF(10, 35, 190, 30));
        add(page, PageItem::Kind::Rectangle, fill, QRectF(12, 37, 30, 12));
        add(page, PageItem::Kind::Text, wrapped, QRectF(12, 37, 30, 26),
            QStringLiteral(
                "Habilitação conforme para exportação: câmara fria nº 3, ação corretiva concluída."));
        add(page, PageItem::Kind::Text, centred, QRectF(50, 37, 40, 26), QStringLiteral("Produção"));
        add(page, PageItem::Kind::Text, bottomRight, QRectF(95, 37, 40, 26),
            QStringLiteral("Serviço de Inspeção Federal"));
        add(page, PageItem::Kind::Text, plain, QRectF(140, 37, 12, 4), QStringLiteral("Sequência cortada"));
        add(page, PageItem::Kind::Text, plain, QRectF(160, 37, 38, 12),
            QStringLiteral("Linha um\nÁÉÍÓÚ ãõ ç — «fim»"));
        add(page, PageItem::Kind::Line, rule, QRectF(10, 70, 190, 0));
        add(page, PageItem::Kind::Line, hairline, QRectF(100, 72, 0, 20));
        add(page, PageItem::Kind::Text, plain, QRectF(10, 280, 190, 4),
            QStringLiteral("Página %1 de 2").arg(n));
    }
    return pages;
}

} // namespace

class PdfOutputTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void writerDrawsWhatThePainterDrew_data();
    void writerDrawsWhatThePainterDrew();
    void screenShowsWhatThePainterDrew();
    void pageRangeAndTranslucentFallback();
    void oddTextsOnEveryOutput_data();
    void oddTextsOnEveryOutput();
    void oddTextsCopyInEveryReader_data();
    void oddTextsCopyInEveryReader();
    void pipeGetsOnePdfWhenTheWriterGivesUp();

private:
    QTemporaryDir m_dir;
    std::shared_ptr<PageSet> m_demo;
};

void PdfOutputTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
#ifndef Q_OS_WIN // poppler-utils are read only in the Linux builds
    QVERIFY2(!run(QStringLiteral("pdfinfo"), {QStringLiteral("-v")}).isNull() ||
                 QProcess::execute(QStringLiteral("pdffonts"), {QStringLiteral("-v")}) == 0,
             "poppler-utils (scripts/install-deps.sh) must be installed");
#endif
    auto demo = demo::make(400);
    demo.report->setPrintDateTime(QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    m_demo = ReportGenerator(*demo.report).generate();
}

void PdfOutputTest::writerDrawsWhatThePainterDrew_data()
{
    QTest::addColumn<std::shared_ptr<PageSet>>("pages");
    QTest::addColumn<QStringList>("phrases");
    QTest::addColumn<QString>("fontType"); // pdffonts' type and encoding columns, a pattern
    // Lines may sit one pixel row apart: Qt 5 places lines of this face a few hundredths of a point
    // off Qt 6, within the words' tolerance, which moves a line across a pixel row at 100 dpi.
    QTest::addColumn<bool>("rowApart");
    const QStringList stylePhrases{QStringLiteral("Habilitação conforme"), QStringLiteral("ÁÉÍÓÚ ãõ ç"),
                                   QStringLiteral("Serviço de Inspeção Federal")};
    const QString trueType = QStringLiteral("CID TrueType +Identity-H");
    QTest::newRow("listing") << m_demo << QStringList{QStringLiteral("Câmara"), QStringLiteral("Página 1 de")}
                             << trueType << false;
    QTest::newRow("styles") << stylePages() << stylePhrases << trueType << false;
    // Cabin has CFF outlines only (fonts-cabin).
    QTest::newRow("cff faces") << stylePages(QStringLiteral("Cabin")) << stylePhrases
                               << QStringLiteral("CID Type 0C +\\S+") << true;
}

void PdfOutputTest::writerDrawsWhatThePainterDrew()
{
    R13_SKIP_WITHOUT_PDFTOTEXT();
    QFETCH(std::shared_ptr<PageSet>, pages);
    QFETCH(QStringList, phrases);
    QFETCH(QString, fontType);
    QFETCH(bool, rowApart);
    const QString tag =
        QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString painted = m_dir.filePath(tag + QStringLiteral("-painter.pdf"));
    const QString written = m_dir.filePath(tag + QStringLiteral("-writer.pdf"));
    writeWithDrawText(*pages, painted);
    PdfDevice::write(*pages, written);

    // The same words at the same places, to a twentieth of a point.
    const std::vector<Word> expected = words(painted), actual = words(written);
    QVERIFY(!expected.empty());
    QCOMPARE(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const QString where =
            QStringLiteral("page %1, word \"%2\"").arg(expected[i].page).arg(expected[i].text);
        QVERIFY2(actual[i].page == expected[i].page && actual[i].text == expected[i].text, qPrintable(where));
        const QRectF a = actual[i].box, e = expected[i].box;
        QVERIFY2(std::abs(a.left() - e.left()) < 0.05 && std::abs(a.top() - e.top()) < 0.05 &&
                     std::abs(a.right() - e.right()) < 0.05 && std::abs(a.bottom() - e.bottom()) < 0.05,
                 qPrintable(where));
    }
    // Accented phrases come out of the file as they went in (searching and copying read this).
    const QString text = run(QStringLiteral("pdftotext"), {written, QStringLiteral("-")});
    for (const QString &phrase : phrases)
        QVERIFY2(text.contains(phrase), qPrintable(phrase));

    // The same pixels at 100 dpi but for the edges of letters.
    const int last = pages->pageCount();
    for (const int page : {1, (last + 1) / 2, last}) {
        const QImage before = pageImage(painted, page, m_dir.filePath(QStringLiteral("before")));
        const QImage after = pageImage(written, page, m_dir.filePath(QStringLiteral("after")));
        QVERIFY(!before.isNull() && !after.isNull());
        const int pixels = before.width() * before.height();
        const int light = differingPixels(before, after, 25);
        const int strong =
            rowApart ? unmatchedPixels(before, after, 128) : differingPixels(before, after, 128);
        const QString counts = QStringLiteral("page %1: %2 and %3 pixels").arg(page).arg(light).arg(strong);
        QVERIFY2(light < pixels / 200 && strong < pixels / 5000, qPrintable(counts));
    }

    // Every font embedded as a subset with its text.
    const QStringList fonts = run(QStringLiteral("pdffonts"), {written}).split(QLatin1Char('\n')).mid(2);
    int embedded = 0;
    for (const QString &line : fonts) {
        if (line.trimmed().isEmpty())
            continue;
        QVERIFY2(line.contains(QRegularExpression(fontType + QStringLiteral(" +yes yes yes"))),
                 qPrintable(line));
        ++embedded;
    }
    QVERIFY(embedded >= 2);
    const QString refusal = readersRefusal(written);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QVERIFY(run(QStringLiteral("pdfinfo"), {written})
                .contains(QStringLiteral("Title:           ") + pages->title()));
}

// The preview and the printer paint cached glyphs: on a screen-sized image they must match drawText.
void PdfOutputTest::screenShowsWhatThePainterDrew()
{
    for (const auto &pages : {m_demo, stylePages()}) {
        for (const int page : {0, pages->pageCount() - 1}) {
            const QImage shaped = renderPageImage(*pages, page, QSize(800, 1131));
            QImage drawn(shaped.size(), QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::white);
            QPainter painter(&drawn);
            const QSizeF paper = pages->pageSize();
            paintWithDrawText(*pages, page, painter,
                              std::min(shaped.width() / paper.width(), shaped.height() / paper.height()));
            painter.end();
            const int pixels = shaped.width() * shaped.height();
            const int differing = unmatchedPixels(shaped, drawn, 25);
            QVERIFY2(differing < pixels / 1000,
                     qPrintable(QStringLiteral("page %1: %2 pixels").arg(page).arg(differing)));
        }
    }
}

void PdfOutputTest::pageRangeAndTranslucentFallback()
{
    R13_SKIP_WITHOUT_PDFTOTEXT();
    const QString whole = m_dir.filePath(QStringLiteral("whole.pdf"));
    const QString range = m_dir.filePath(QStringLiteral("range.pdf"));
    PdfDevice::write(*m_demo, whole);
    PdfDevice::write(*m_demo, range, 2, 3);
    const QString info = run(QStringLiteral("pdfinfo"), {range});
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Pages: +2\n"))));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Producer: +R13\n"))));
    const QStringList args{QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("2"),
                           QStringLiteral("-l"), QStringLiteral("3")};
    QCOMPARE(run(QStringLiteral("pdftotext"), QStringList(args) << range << QStringLiteral("-")).size() > 0,
             true);
    QCOMPARE(
        run(QStringLiteral("pdftotext"), QStringList{QStringLiteral("-layout"), range, QStringLiteral("-")}),
        run(QStringLiteral("pdftotext"), QStringList(args) << whole << QStringLiteral("-")));

    // A translucent fill is drawn by the painter on Qt's PDF device instead, with the same words.
    auto pages = stylePages();
    PageSet translucent = *pages;
    for (int page = 0; page < translucent.pageCount(); ++page) {
        Page changed = translucent.page(page);
        for (PageItem &item : changed.items) {
            if (translucent.style(item).fillColor == 0xffc8e0f4) {
                ItemStyle style = translucent.style(item);
                style.fillColor = 0x80c8e0f4;
                item.style = quint16(translucent.addStyle(style));
            }
        }
        translucent.setPage(page, std::move(changed.items));
    }
    const QString fallback = m_dir.filePath(QStringLiteral("translucent.pdf"));
    PdfDevice::write(translucent, fallback);
    QVERIFY(run(QStringLiteral("pdfinfo"), {fallback})
                .contains(QRegularExpression(QStringLiteral("Producer: +Qt"))));
    const QString direct = m_dir.filePath(QStringLiteral("direct.pdf"));
    PdfDevice::write(*pages, direct);
    QCOMPARE(run(QStringLiteral("pdftotext"), {fallback, QStringLiteral("-")}),
             run(QStringLiteral("pdftotext"), {direct, QStringLiteral("-")}));
}

void PdfOutputTest::oddTextsOnEveryOutput_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("styles' own faces") << QString();
    QTest::newRow("cff face") << QStringLiteral("Cabin"); // fonts-cabin: CFF outlines only
}

// No text crashes an output; the writer draws what Qt's writer draws (synthetic bold and italic)
// and gives back every text it drew with glyphs. Where no font covers a character, Qt's writer
// fills a bar that runs into the neighbours; the writer draws the outline of a box within the
// character's advance.
void PdfOutputTest::oddTextsOnEveryOutput()
{
    R13_SKIP_WITHOUT_PDFTOTEXT();
    QFETCH(QString, family);
    const auto pages = demo::oddTextPages(family);
    const QString written = m_dir.filePath(QStringLiteral("odd-writer.pdf"));
    const QString painted = m_dir.filePath(QStringLiteral("odd-painter.pdf"));
    PdfDevice::write(*pages, written);
    PdfDevice::writeWithPainter(*pages, painted);
    QVERIFY(run(QStringLiteral("pdfinfo"), {written})
                .contains(QRegularExpression(QStringLiteral("Producer: +R13"))));
    const QString refusal = readersRefusal(written);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));

    QImage before = pageImage(painted, 1, m_dir.filePath(QStringLiteral("odd-before")));
    QImage after = pageImage(written, 1, m_dir.filePath(QStringLiteral("odd-after")));
    QVERIFY(!before.isNull() && !after.isNull());
    const auto pixelsOf = [](double millimetres) {
        return int(std::lround(millimetres * 100 / MillimetresPerInch));
    };
    for (size_t i = 0; i < std::size(demo::kOddTexts); ++i) {
        if (!demo::kOddTexts[i].boxes)
            continue;
        const QRect line(0, pixelsOf(10.0 + 8.0 * double(i)), after.width(), pixelsOf(6.0));
        if (!demo::kOddTexts[i].extracts) {
            // Boxes alone: their ink is outlines, mostly paper inside.
            int dark = 0, left = line.right(), right = line.left();
            for (int y = line.top(); y <= line.bottom(); ++y) {
                for (int x = line.left(); x <= line.right(); ++x) {
                    if (qGray(after.pixel(x, y)) < 128) {
                        ++dark;
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            QVERIFY2(right > left && dark < (right - left + 1) * line.height() / 3,
                     qPrintable(QStringLiteral("%1: %2 dark pixels")
                                    .arg(QString::fromUtf8(demo::kOddTexts[i].text))
                                    .arg(dark)));
        }
        for (QImage *image : {&before, &after}) {
            QPainter blank(image);
            blank.fillRect(line, Qt::white);
        }
    }
    const int pixels = before.width() * before.height();
    const int light = differingPixels(before, after, 25), strong = differingPixels(before, after, 128);
    QVERIFY2(light < pixels / 200 && strong < pixels / 5000,
             qPrintable(QStringLiteral("%1 and %2 pixels").arg(light).arg(strong)));

    // pdftotext marks right-to-left words with embedding controls, which are no part of the text.
    const QStringList lines = run(QStringLiteral("pdftotext"), {written, QStringLiteral("-")})
                                  .remove(QRegularExpression(QStringLiteral("[\u202a-\u202e]")))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const demo::OddText &odd : demo::kOddTexts) {
        // Poppler may give a no-break space as a blank.
        const QString text = QString::fromUtf8(odd.text);
        if (odd.extracts)
            QVERIFY2(lines.contains(text) ||
                         lines.contains(QString(text).replace(QChar(0xa0), QLatin1Char(' '))),
                     odd.text);
    }

    // Each face embedded once, whatever styles Qt drew it in.
    QStringList faces;
    for (const QString &line : run(QStringLiteral("pdffonts"), {written}).split(QLatin1Char('\n')).mid(2)) {
        const QString name = line.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('+'), 1);
        QVERIFY2(name.isEmpty() || !faces.contains(name), qPrintable(name));
        faces << name;
    }

    // The preview, the printer and the page archive draw or keep the same texts.
    QVERIFY(!renderPageImage(*pages, 0, QSize(800, 1131)).isNull());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_dir.filePath(QStringLiteral("odd-printed.pdf")));
    PrinterDevice::print(*pages, printer);
    const QString archive = m_dir.filePath(QStringLiteral("odd.r13"));
    PageArchive::save(*pages, archive);
    const auto reopened = PageArchive::load(archive);
    QCOMPARE(reopened->page(0).items.size(), pages->page(0).items.size());
    for (size_t i = 0; i < pages->page(0).items.size(); ++i)
        QCOMPARE(reopened->page(0).items[i].text, pages->page(0).items[i].text);
}

void PdfOutputTest::oddTextsCopyInEveryReader_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("reader");
    for (const QString &reader :
         {QStringLiteral("Poppler"), QStringLiteral("MuPDF"), QStringLiteral("pdf.js")})
        QTest::newRow(qPrintable(reader)) << QString() << reader;
    QTest::newRow("Poppler, cff face") << QStringLiteral("Cabin") << QStringLiteral("Poppler");
}

// What copying and searching give: every text of the table back from each reader. MuPDF and pdf.js
// (the browsers' reader) read only each glyph's text in its font (ToUnicode), never a line's
// replacement text, so every glyph drawn must carry its own, boxes of characters no font covers
// included. Readers differ only in blanks and invisible characters. A face with CFF outlines
// (Cabin) has no codes beyond its glyphs: there the line's replacement text serves Poppler.
void PdfOutputTest::oddTextsCopyInEveryReader()
{
    R13_SKIP_WITHOUT_PDFTOTEXT();
    QFETCH(QString, family);
    QFETCH(QString, reader);
    const QString pdf = m_dir.filePath(QStringLiteral("odd-readers.pdf"));
    PdfDevice::write(*demo::oddTextPages(family), pdf);
    QString text;
    if (reader == QLatin1String("Poppler"))
        text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    else if (reader == QLatin1String("MuPDF"))
        text = run(QStringLiteral("mutool"),
                   {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("txt"),
                    QStringLiteral("-o"), QStringLiteral("-"), pdf});
    else
        text = run(QStringLiteral("node"), {qEnvironmentVariable("R13_TEST_SOURCE_DIR") +
                                                QStringLiteral("/scripts/pdfjs/extract-text.mjs"),
                                            pdf});
    QVERIFY2(!text.isEmpty(), qPrintable(reader + QStringLiteral(" gave nothing (scripts/install-deps.sh)")));
    const auto plain = [](QString t) {
        t = t.normalized(QString::NormalizationForm_C);
        t.remove(QRegularExpression(QStringLiteral("[\u00ad\u200b-\u200f\u202a-\u202e\ufeff]")));
        return t.replace(QRegularExpression(QStringLiteral("[\\s\u00a0]+")), QStringLiteral(" "));
    };
    const QString read = plain(text);
    // Still wrong in pdf.js, which takes a right-to-left line's glyphs from the left and turns
    // their texts round: an Arabic ligature's two letters come back swapped, a blank between
    // Hebrew words is lost; and it sees a blank between a letter and a mark of another face.
    const QStringList pdfjsGaps{QStringLiteral("UE - União Européia حلال"), QStringLiteral("בשר כשר"),
                                plain(QStringLiteral("Inspec\u0327a\u0303o Fe\u0301deral"))};
    QStringList missing, gaps;
    for (const demo::OddText &odd : demo::kOddTexts) {
        const QString wanted = plain(QString::fromUtf8(odd.text)).trimmed();
        if (read.contains(wanted) || (!family.isEmpty() && !odd.extracts))
            continue;
        (reader == QLatin1String("pdf.js") && pdfjsGaps.contains(wanted) ? gaps : missing) << wanted;
    }
    QVERIFY2(
        missing.isEmpty(),
        qPrintable(QStringLiteral("missing: %1\nread: %2").arg(missing.join(QStringLiteral(" | ")), read)));
    if (reader == QLatin1String("pdf.js")) {
        QEXPECT_FAIL("", "pdf.js: right-to-left ligatures and blanks, marks of another face", Continue);
        QVERIFY2(gaps.isEmpty(), qPrintable(gaps.join(QStringLiteral(" | "))));
    }
}

// A target that cannot take back what was written (a pipe) gets one whole PDF even when a text
// only Qt's writer can draw comes after megabytes of pages.
void PdfOutputTest::pipeGetsOnePdfWhenTheWriterGivesUp()
{
#ifdef Q_OS_WIN
    QSKIP("named pipes are made with mkfifo");
#else
    auto demo = demo::make(8000);
    PageSet pages = *ReportGenerator(*demo.report).generate();
    Page last = pages.page(pages.pageCount() - 1);
    PageItem symbol = last.items.front();
    symbol.kind = PageItem::Kind::Text;
    symbol.text = QStringLiteral("Marca \u301a1\u301b"); // only faces without TrueType outlines
    last.items.push_back(symbol);
    pages.setPage(pages.pageCount() - 1, std::move(last.items));

    const QString fifo = m_dir.filePath(QStringLiteral("pipe"));
    const QString received = m_dir.filePath(QStringLiteral("received.pdf"));
    QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {fifo}), 0);
    QProcess reader;
    reader.setStandardOutputFile(received);
    reader.start(QStringLiteral("cat"), {fifo});
    QVERIFY(reader.waitForStarted());
    PdfDevice::write(pages, fifo);
    QVERIFY(reader.waitForFinished());
    QFile file(received);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.size() > 1024 * 1024);
    QCOMPARE(pdf.count("%PDF-"), 1);
    QCOMPARE(pdf.count("%%EOF"), 1);
    if (!run(QStringLiteral("pdfinfo"), {received})
             .contains(QRegularExpression(QStringLiteral("Producer: +Qt"))))
        QSKIP("a face with TrueType outlines draws the brackets here: the writer did not give up");
#endif
}

QTEST_MAIN(PdfOutputTest)
#include "tst_pdfoutput.moc"
