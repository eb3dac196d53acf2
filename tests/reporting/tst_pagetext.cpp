#include "reporting/TextInk.h"
#include "reporting/layout/PageSet.h"
#include "reporting/layout/ReportGenerator.h"
#include "reporting/model/MemoryRowSource.h"
#include "reporting/model/Report.h"
#include "reporting/viewer/PageTextSearch.h"

#include <QtTest>

using namespace r13::reporting;

namespace {

// Texts of the deboning map that screens once cut: sized to their text and anchored right, or
// bold in a box that holds them on paper, or centred in a narrow caption box.
std::shared_ptr<PageSet> headerTexts()
{
    static MemoryRowSource rows{{QStringLiteral("X")}};
    if (rows.rowCount() == 0)
        rows.appendRow({1});
    Report report(QStringLiteral("textos"));
    report.setRowSource(&rows);
    Band &header = report.pageHeader();
    header.setHeight(40);
    header.addLabel(QStringLiteral("titulo"), QStringLiteral("Mapeamento de Quartos Desossados"), 0, 2, 10, 6)
        .setFont(QStringLiteral("Arial"), 14, true)
        .setAutoSize(true)
        .setRightEdge(195.528);
    header
        .addLabel(QStringLiteral("sif"),
                  QStringLiteral("Serviço de Inspeção Federal - 2979 - Unidade Campo Grande II"), 0, 10, 10,
                  4)
        .setFont(QStringLiteral("Arial"), 8, false, true)
        .setAutoSize(true)
        .setRightEdge(184.4);
    header
        .addLabel(QStringLiteral("linha"), QStringLiteral("(2) DESOSSA MISTA EXPORTAÇÃO"), 147.159, 18,
                  48.419, 4)
        .setFont(QStringLiteral("Arial"), 8, true);
    header.addLabel(QStringLiteral("habilitacao"), QStringLiteral("Habilitação"), 127.529, 26, 18.785, 5)
        .setFont(QStringLiteral("Arial"), 9, true)
        .setAlignment(Qt::AlignHCenter);
    report.detail().setHeight(4);
    ReportGenerator generator(report);
    return generator.generate();
}

// One page per entry, its texts in painting order at the given tops (millimetres).
std::shared_ptr<PageSet> pagesOf(const QList<QList<QPair<QString, double>>> &pages)
{
    auto set = std::make_shared<PageSet>();
    const int style = set->addStyle(ItemStyle());
    for (const auto &texts : pages) {
        Page &page = set->appendPage();
        for (const auto &[text, top] : texts) {
            PageItem item;
            item.style = quint16(style);
            item.text = text;
            item.setRect(QRectF(10 + page.items.size(), top, 50, 4));
            page.items.push_back(item);
        }
    }
    return set;
}

// "page:text" of every hit, in order.
QStringList hitTexts(const PageTextSearch &search)
{
    QStringList out;
    for (const PageTextSearch::Hit &hit : search.hits())
        out << QStringLiteral("%1:%2").arg(hit.page).arg(
            search.pages()->page(hit.page).items.at(size_t(hit.item)).text);
    return out;
}

} // namespace

// Texts on the page: how the painter sets them at every zoom, and finding them.
class tst_PageText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textsShowWholeAtEveryZoom_data();
    void textsShowWholeAtEveryZoom();
    void fold_data();
    void fold();
    void searchFindsInReadingOrder_data();
    void searchFindsInReadingOrder();
    void searchInSlicesFindsWhatOneGoFinds();
    void neighbouringHits();
};

void tst_PageText::textsShowWholeAtEveryZoom_data()
{
    QTest::addColumn<double>("pixelsPerMillimetre");
    for (const auto &[name, scale] : r13::test::previewZooms())
        QTest::newRow(qPrintable(name)) << scale;
}

void tst_PageText::textsShowWholeAtEveryZoom()
{
    QFETCH(double, pixelsPerMillimetre);
    const std::shared_ptr<PageSet> pages = headerTexts();
    r13::test::TextInkProbe probe(*pages);
    int judged = 0;
    for (const PageItem &item : pages->page(0).items) {
        if (item.kind != PageItem::Kind::Text)
            continue;
        ++judged;
        const QString fault = probe.fault(item, pixelsPerMillimetre);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    QCOMPARE(judged, 4);
}

void tst_PageText::fold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("accents and capitals") << "EXPORTAÇÃO Habilitação"
                                          << "exportacao habilitacao";
    QTest::newRow("digits and signs stay") << "BR-301.709 (kg)"
                                           << "br-301.709 (kg)";
    QTest::newRow("ordinal and symbols") << "1º <Todas> à"
                                         << "1º <todas> a";
}

void tst_PageText::fold()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(PageTextSearch::fold(text), folded);
}

void tst_PageText::searchFindsInReadingOrder_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("hits");
    QTest::newRow("top to bottom on each page, whatever the painting order")
        << "lote" << QStringList{"0:Lote 7", "0:LOTE 9", "1:lote 12"};
    QTest::newRow("accents ignored both ways") << "exportação" << QStringList{"1:EXPORTACAO", "1:Exportação"};
    QTest::newRow("blanks around the word ignored") << "  12 " << QStringList{"1:lote 12"};
    QTest::newRow("no word finds nothing") << "   " << QStringList{};
    QTest::newRow("a word nowhere") << "dianteiro" << QStringList{};
}

void tst_PageText::searchFindsInReadingOrder()
{
    QFETCH(QString, word);
    QFETCH(QStringList, hits);
    PageTextSearch search(pagesOf({{{"LOTE 9", 40}, {"Lote 7", 20}, {"Peso", 30}},
                                   {{"lote 12", 10}, {"Exportação", 60}, {"EXPORTACAO", 50}}}),
                          word);
    QVERIFY(search.scan(100));
    QCOMPARE(hitTexts(search), hits);
}

void tst_PageText::searchInSlicesFindsWhatOneGoFinds()
{
    QList<QList<QPair<QString, double>>> pages;
    for (int p = 0; p < 50; ++p)
        pages.append({{QStringLiteral("L%1").arg(p % 7), 10}, {QStringLiteral("SISBOV %1").arg(p), 20}});
    const std::shared_ptr<PageSet> set = pagesOf(pages);
    PageTextSearch whole(set, QStringLiteral("l3"));
    QVERIFY(whole.scan(1000));
    PageTextSearch sliced(set, QStringLiteral("l3"));
    int slices = 0;
    while (!sliced.scan(3))
        ++slices;
    QCOMPARE(slices, 16);
    QCOMPARE(sliced.scannedPages(), 50);
    QCOMPARE(hitTexts(sliced), hitTexts(whole));
    QCOMPARE(int(whole.hits().size()), 7);
}

void tst_PageText::neighbouringHits()
{
    // Hits on pages 1, 3 and 3 (from 0).
    PageTextSearch search(pagesOf({{{"a", 1}}, {{"x", 1}}, {{"a", 1}}, {{"x", 1}, {"xa", 2}}, {{"a", 1}}}),
                          QStringLiteral("x"));
    QVERIFY(search.scan(10));
    QCOMPARE(search.firstHitFrom(0), 0);
    QCOMPARE(search.firstHitFrom(2), 1);
    QCOMPARE(search.firstHitFrom(4), -1);
    QCOMPARE(search.lastHitUpTo(0), -1);
    QCOMPARE(search.lastHitUpTo(2), 0);
    QCOMPARE(search.lastHitUpTo(4), 2);
    QCOMPARE(search.rectOf(search.hits().at(2)), QRectF(11, 2, 50, 4));
}

QTEST_MAIN(tst_PageText)
#include "tst_pagetext.moc"
