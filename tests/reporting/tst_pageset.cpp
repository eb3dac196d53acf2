// Laid-out pages kept packed: what comes back out is what went in, page texts included.
#include "reporting/layout/PageSet.h"
#include "reporting/layout/ReportGenerator.h"
#include "reporting/layout/TextMeasurer.h"
#include "reporting/output/PageArchive.h"
#include "support/DemoReport.h"
#include "support/Exceptions.h"
#include "support/OddTexts.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <limits>

using namespace r13::reporting;

Q_DECLARE_METATYPE(std::vector<PageItem>)

namespace {

PageItem item(PageItem::Kind kind, const QString &text, QRectF rect = QRectF(10, 20, 30, 4))
{
    PageItem result;
    result.kind = kind;
    result.text = text;
    result.setRect(rect);
    return result;
}

// Field by field, floats by their bits (-0 is not 0) and texts by their UTF-16 units.
QString difference(const PageItem &a, const PageItem &b)
{
    const auto bits = [](float f) {
        quint32 u = 0;
        std::memcpy(&u, &f, sizeof u);
        return u;
    };
    if (a.kind != b.kind || a.pageText != b.pageText || a.style != b.style || a.image != b.image ||
        a.name != b.name)
        return QStringLiteral("codes differ");
    if (bits(a.x) != bits(b.x) || bits(a.y) != bits(b.y) || bits(a.width) != bits(b.width) ||
        bits(a.height) != bits(b.height))
        return QStringLiteral("geometry differs");
    if (a.text.size() != b.text.size() ||
        std::memcmp(a.text.constData(), b.text.constData(), size_t(a.text.size()) * sizeof(QChar)) != 0)
        return QStringLiteral("text differs: \"%1\" / \"%2\"").arg(a.text, b.text);
    return QString();
}

void compareItems(const std::vector<PageItem> &actual, const std::vector<PageItem> &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const QString why = difference(actual[i], expected[i]);
        QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("item %1: %2").arg(i).arg(why)));
    }
}

} // namespace

class PageSetTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void packedPagesComeBackWhole_data();
    void packedPagesComeBackWhole();
    void pageCountTextsReadTheFinalCount();
    void archivedRangeKeepsItsSavedTexts();
    void setPageReplacesPackedAndOpenPages();
    void longPageOfPagesTextsTakeNoMoreRoom();
};

void PageSetTest::packedPagesComeBackWhole_data()
{
    QTest::addColumn<std::vector<PageItem>>("items");
    QTest::newRow("no items") << std::vector<PageItem>{};

    std::vector<PageItem> kinds;
    for (const auto kind :
         {PageItem::Kind::Text, PageItem::Kind::Rectangle, PageItem::Kind::Line, PageItem::Kind::Image}) {
        for (const auto pageText : {PageItem::PageText::None, PageItem::PageText::PageNumber,
                                    PageItem::PageText::PageCount, PageItem::PageText::PageOfPages}) {
            PageItem one = item(kind, QStringLiteral("Página 1"));
            one.pageText = pageText;
            one.image = kind == PageItem::Kind::Image ? 3 : -1;
            kinds.push_back(one);
        }
    }
    QTest::newRow("every kind and page text") << kinds;

    std::vector<PageItem> codes{item(PageItem::Kind::Text, QStringLiteral("a")),
                                item(PageItem::Kind::Text, QStringLiteral("b"))};
    codes[0].style = std::numeric_limits<quint16>::max();
    codes[0].name = std::numeric_limits<quint32>::max();
    codes[1].style = 128;
    codes[1].name = 16384;
    codes[1].image = std::numeric_limits<qint32>::max() - 1;
    QTest::newRow("largest codes") << codes;

    // Items of one element are packed against the one before: each field changes alone here.
    std::vector<PageItem> column(9,
                                 item(PageItem::Kind::Text, QStringLiteral("12,500"), QRectF(40, 30, 20, 4)));
    column[1].style = 2;
    column[2].image = 0;
    column[3].width = 21;
    column[4].height = 5;
    column[5].x = 41;
    column[6].text = QStringLiteral("12,5");
    column[7].kind = PageItem::Kind::Rectangle;
    column[8].text = QStringLiteral("\u20ac 12,5");
    for (size_t i = 0; i < column.size(); ++i)
        column[i].y = float(30 + 4 * i);
    QTest::newRow("one field changes down a column") << column;

    std::vector<PageItem> geometry;
    for (const float v : {0.0f, -0.0f, -10000.0f, 1e-40f, 210.0f / 3.0f, std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity()})
        geometry.push_back(
            item(PageItem::Kind::Line, QString(), QRectF(double(v), -double(v), 0, double(v))));
    QTest::newRow("geometry to the bit") << geometry;

    std::vector<PageItem> texts;
    for (const demo::OddText &odd : demo::kOddTexts)
        texts.push_back(item(PageItem::Kind::Text, QString::fromUtf8(odd.text)));
    texts.push_back(item(PageItem::Kind::Text, QStringLiteral("Ação ÿ Œ € \u00a0fim")));
    texts.push_back(item(PageItem::Kind::Text, QString(QChar(0xD83D)) + QStringLiteral(" só meio par")));
    texts.push_back(item(PageItem::Kind::Text, QString(3, QChar(0)) + QStringLiteral("nulos")));
    texts.push_back(item(PageItem::Kind::Text, QString(16384, QLatin1Char('x'))));
    texts.push_back(item(PageItem::Kind::Text, QString(5000, QChar(0x20AC))));
    QTest::newRow("texts of every script, broken pairs, NULs, long") << texts;
}

void PageSetTest::packedPagesComeBackWhole()
{
    QFETCH(std::vector<PageItem>, items);
    PageSet pages;
    pages.appendPage().items = items;
    pages.appendPage().items = items; // the first is packed now, the second still open
    pages.countPages();               // and now the second too
    for (int p = 0; p < pages.pageCount(); ++p) {
        std::vector<PageItem> expected = items;
        for (PageItem &one : expected) {
            if (one.pageText == PageItem::PageText::PageCount)
                one.text = QStringLiteral("2");
            else if (one.pageText == PageItem::PageText::PageOfPages)
                one.text = QStringLiteral("Página %1 de 2").arg(p + 1);
        }
        compareItems(pages.page(p).items, expected);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("page %1").arg(p + 1)));
    }
}

// Page-count texts are filled in from the count of the finished layout, page by page, wherever
// the page is read.
void PageSetTest::pageCountTextsReadTheFinalCount()
{
    auto demo = demo::make(3000);
    const auto pages = ReportGenerator(*demo.report).generate();
    QVERIFY(pages->pageCount() > 20);
    int seen = 0;
    for (int p = 0; p < pages->pageCount(); ++p) {
        for (const PageItem &one : pages->page(p).items) {
            if (one.pageText == PageItem::PageText::PageOfPages) {
                QCOMPARE(one.text, QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages->pageCount()));
                ++seen;
            } else if (one.pageText == PageItem::PageText::PageNumber) {
                QCOMPARE(one.text, QString::number(p + 1));
            }
        }
    }
    QCOMPARE(seen, pages->pageCount());
}

// A saved range of pages keeps the numbers of the whole report it came from.
void PageSetTest::archivedRangeKeepsItsSavedTexts()
{
    auto demo = demo::make(3000);
    const auto pages = ReportGenerator(*demo.report).generate();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("faixa.r13"));
    PageArchive::save(*pages, path, 3, 5);
    const auto loaded = PageArchive::load(path);
    QCOMPARE(loaded->pageCount(), 3);
    for (int p = 0; p < loaded->pageCount(); ++p) {
        compareItems(loaded->page(p).items, pages->page(p + 2).items);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("page %1").arg(p + 3)));
    }
}

void PageSetTest::setPageReplacesPackedAndOpenPages()
{
    PageSet pages;
    pages.appendPage().items = {item(PageItem::Kind::Text, QStringLiteral("um"))};
    pages.appendPage().items = {item(PageItem::Kind::Text, QStringLiteral("dois"))};
    pages.setPage(
        0, {item(PageItem::Kind::Text, QStringLiteral("novo um")), item(PageItem::Kind::Line, QString())});
    pages.setPage(1, {item(PageItem::Kind::Text, QStringLiteral("novo dois"))});
    QCOMPARE(pages.page(0).items.size(), size_t(2));
    QCOMPARE(pages.page(0).items.front().text, QStringLiteral("novo um"));
    QCOMPARE(pages.page(1).items.front().text, QStringLiteral("novo dois"));
    pages.countPages();
    QCOMPARE(pages.page(1).items.front().text, QStringLiteral("novo dois"));
    QVERIFY(r13::test::throws<std::out_of_range>([&] { pages.page(2); }));
    QVERIFY(r13::test::throws<std::out_of_range>([&] { pages.setPage(-1, {}); }));
}

// A year's report has 17,401 pages: "Página 17401 de 17401", right-aligned in a box laid out for
// "Página 0000 de 0000", ran into the time of issue beside it. From page 10,000 on the text is
// set smaller, as wide as the sample at most; shorter page texts keep their size.
void PageSetTest::longPageOfPagesTextsTakeNoMoreRoom()
{
    PageSet pages;
    ItemStyle footer;
    footer.alignment = int(Qt::AlignRight | Qt::AlignTop);
    const auto style = quint16(pages.addStyle(footer));
    for (int i = 0; i < 10001; ++i) {
        PageItem number;
        number.pageText = PageItem::PageText::PageOfPages;
        number.style = style;
        number.setRect(QRectF(162.3, 280, 35, 3.44));
        pages.appendPage().items.push_back(number);
    }
    pages.countPages();
    TextMeasurer measurer;
    const double room = measurer.advance(footer, QStringLiteral("Página 0000 de 0000"));
    const PageItem first = pages.page(0).items.front();
    QCOMPARE(first.text, QStringLiteral("Página 1 de 10001"));
    QCOMPARE(first.style, style);
    for (const int index : {9998, 10000}) {
        const PageItem last = pages.page(index).items.front();
        QVERIFY(pages.style(last).pointSize < footer.pointSize);
        QVERIFY2(measurer.advance(pages.style(last), last.text) <= room,
                 qPrintable(QStringLiteral("%1 at %2 pt").arg(last.text).arg(pages.style(last).pointSize)));
    }
}

QTEST_MAIN(PageSetTest)
#include "tst_pageset.moc"
