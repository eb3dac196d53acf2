// The page model: what lands where, read without painting.
#include "LayoutFixture.h"
#include "reporting/layout/ProgressSink.h"
#include "reporting/model/ReportError.h"
#include "reporting/model/SubReport.h"
#include "support/Exceptions.h"

#include <QImage>
#include <QTest>
#include <algorithm>
#include <stdexcept>

using namespace r13::reporting;

// Each test builds its own LayoutFixture, changes the report, generates the pages and reads back
// the items by element name, page and position. Unless a test changes the page size, the body runs
// from 20 to 80 mm and holds six rows of 10 mm, with the page header at 10 and the footer at 80.
// Page indexes start at 0, and positions include the margin of 10 mm.
class LayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsFillPagesAndPageOfPages();
    void groupKeptTogetherStartsNewPage_data();
    void groupKeptTogetherStartsNewPage();
    void groupBandsPrintInOrderWithTotals();
    void lastRowStaysWithItsFooters();
    void growingMemoIsKeptTogether();
    void blankForZero_data();
    void blankForZero();
    void handlersMoveAndHideElementsInInches();
    void autoSizeKeepsTheAlignedEdge();
    void imageKeepsItsAspect();
    void subReportRunsOverItsOwnRows();
    void subReportKeptTogether_data();
    void subReportKeptTogether();
    void noRowsStillPrintsOnePage();
    void badDefinitionsAndHandlerErrorsPropagate();
    void rowPassesKeepTellingTheSink_data();
    void rowPassesKeepTellingTheSink();
};

void LayoutTest::rowsFillPagesAndPageOfPages()
{
    LayoutFixture f;
    f.addRows(QStringLiteral("A"), 14);
    const auto pages = f.generate();
    // Six 10 mm rows fit the 60 mm body: 6 + 6 + 2.
    QCOMPARE(pages->pageCount(), 3);
    QCOMPARE(LayoutFixture::tops(*pages, 0, QStringLiteral("peso")), (QList<double>{20, 30, 40, 50, 60, 70}));
    QCOMPARE(LayoutFixture::tops(*pages, 2, QStringLiteral("peso")).size(), 2);
    for (int page = 0; page < 3; ++page) {
        // The first page already names the total, which is known just after the last page is laid
        // out, so this text has to be completed at the end.
        QCOMPARE(LayoutFixture::texts(*pages, page, QStringLiteral("paginas")),
                 QStringList{QStringLiteral("Página %1 de 3").arg(page + 1)});
        QCOMPARE(LayoutFixture::tops(*pages, page, QStringLiteral("paginas")), QList<double>{80});
        QCOMPARE(LayoutFixture::tops(*pages, page, QStringLiteral("titulo")), QList<double>{10});
    }
    // Positions are paper millimetres: the element's left plus the margin.
    QCOMPARE(double(pages->itemsNamed(0, QStringLiteral("peso")).front().x), 10.0);
}

// Group A leaves room for two rows on the first page and group B has three. Flowing, B puts two
// there; kept together, it puts none and moves whole.
void LayoutTest::groupKeptTogetherStartsNewPage_data()
{
    QTest::addColumn<bool>("keepTogether");
    QTest::addColumn<int>("firstRowsOfB"); // rows of group B on page 1
    QTest::newRow("flows") << false << 2;
    QTest::newRow("kept together") << true << 0;
}

void LayoutTest::groupKeptTogetherStartsNewPage()
{
    QFETCH(bool, keepTogether);
    QFETCH(int, firstRowsOfB);
    LayoutFixture f;
    Group &group = f.report.addGroup(QStringLiteral("grupo"), QStringLiteral("GRUPO"));
    group.setKeepTogether(keepTogether);
    f.addRows(QStringLiteral("A"), 4);
    f.addRows(QStringLiteral("B"), 3);
    f.addRows(QStringLiteral("C"), 8); // taller than a page: flows even when kept together
    const auto pages = f.generate();
    QCOMPARE(LayoutFixture::tops(*pages, 0, QStringLiteral("peso")).size(), 4 + firstRowsOfB);
    // Counting the weights over all pages shows that moving a group neither loses rows nor prints
    // them twice: 4 + 3 + 8 = 15.
    int printed = 0;
    for (int page = 0; page < pages->pageCount(); ++page)
        printed += int(pages->itemsNamed(page, QStringLiteral("peso")).size());
    QCOMPARE(printed, 15);
    if (keepTogether) {
        // B starts page 2 whole; C starts under it and runs on to page 3.
        QCOMPARE(LayoutFixture::tops(*pages, 1, QStringLiteral("peso")),
                 (QList<double>{20, 30, 40, 50, 60, 70}));
        // The second page holds the three rows of B and three of C, which leaves five of C for the
        // third.
        QCOMPARE(pages->pageCount(), 3);
    }
}

void LayoutTest::groupBandsPrintInOrderWithTotals()
{
    LayoutFixture f;
    f.report.setPageSize(QSizeF(100, 400)); // one page
    Group &outer = f.report.addGroup(QStringLiteral("grupo"), QStringLiteral("GRUPO"));
    Group &inner = f.report.addGroup(QStringLiteral("sub"), QStringLiteral("SUB"));
    // The hidden header takes no height: the first row starts at 25, right under the 5 mm header
    // of the outer group.
    inner.header().setVisible(false);
    outer.header().setHeight(5);
    outer.header().addDataText(QStringLiteral("cabGrupo"), QStringLiteral("GRUPO"), 0, 0, 20, 5);
    // The group passed as reset is the one whose end sets the total back to zero; a null pointer
    // keeps the total running over the whole report. Count takes no field, Sum adds up PESO.
    auto totals = [](Band &band, const QString &suffix, const Group *reset) {
        band.setHeight(5);
        band.addCalc(QStringLiteral("conta") + suffix, CalcKind::Count, QString(), reset, 0, 0, 20, 5);
        band.addCalc(QStringLiteral("soma") + suffix, CalcKind::Sum, QStringLiteral("PESO"), reset, 30, 0, 30,
                     5)
            .setDisplayFormat(QStringLiteral("#,0.000;-#,0.000"));
    };
    totals(inner.footer(), QStringLiteral("Sub"), &inner);
    totals(outer.footer(), QStringLiteral("Grupo"), &outer);
    totals(f.report.summary(), QStringLiteral("Geral"), nullptr);
    f.addRows(QStringLiteral("A"), 2, 1000.25, QStringLiteral("x"));
    f.addRows(QStringLiteral("A"), 1, 0.5, QStringLiteral("y")); // a group of one row still has a footer
    // This row has no weight. It must raise the counts by one and leave the sums alone.
    f.rows.appendRow(
        {QStringLiteral("B"), QStringLiteral("y"), QVariant(), QString()}); // empty weight counts
    f.addRows(QStringLiteral("B"), 1, -2.0, QStringLiteral("y"));
    const auto pages = f.generate();
    QCOMPARE(pages->pageCount(), 1);

    // SUB is "y" in the last row of A and in both rows of B. The change of the outer group must
    // end the inner one too, or these three rows would make a single subgroup with a count of 3.
    QCOMPARE(LayoutFixture::texts(*pages, 0, QStringLiteral("contaSub")),
             (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2")}));
    QCOMPARE(LayoutFixture::texts(*pages, 0, QStringLiteral("somaSub")),
             (QStringList{QStringLiteral("2.000,500"), QStringLiteral("0,500"), QStringLiteral("-2,000")}));
    // A adds up 2 x 1000.25 + 0.5 = 2001; B has the empty weight and -2.
    QCOMPARE(LayoutFixture::texts(*pages, 0, QStringLiteral("somaGrupo")),
             (QStringList{QStringLiteral("2.001,000"), QStringLiteral("-2,000")}));
    QCOMPARE(LayoutFixture::texts(*pages, 0, QStringLiteral("contaGeral")), QStringList{QStringLiteral("5")});
    // The total of the report is 2001 - 2 = 1999, and the count before it includes the row without
    // weight.
    QCOMPARE(LayoutFixture::texts(*pages, 0, QStringLiteral("somaGeral")),
             QStringList{QStringLiteral("1.999,000")});

    // Header A 20, rows x 25 and 35, footer x 45, row y 50, footer y 60, footer A 65, header B 70,
    // rows 75 and 85, footer y 95, footer B 100, summary 105.
    QCOMPARE(LayoutFixture::tops(*pages, 0, QStringLiteral("cabGrupo")), (QList<double>{20, 70}));
    // The row at 75 prints no weight because its value is empty, but it still takes its 10 mm, so
    // the next one is at 85.
    QCOMPARE(LayoutFixture::tops(*pages, 0, QStringLiteral("peso")),
             (QList<double>{25, 35, 50, 85})); // 75: empty
    // Where both groups end at the same row, the inner footer comes first: 60 then 65, and 95 then
    // 100.
    QCOMPARE(LayoutFixture::tops(*pages, 0, QStringLiteral("contaSub")), (QList<double>{45, 60, 95}));
    QCOMPARE(LayoutFixture::tops(*pages, 0, QStringLiteral("contaGrupo")), (QList<double>{65, 100}));
    QCOMPARE(LayoutFixture::tops(*pages, 0, QStringLiteral("contaGeral")), QList<double>{105});
}

// Six rows fill the 60 mm exactly, so the 5 mm footer has to go to the next page. The last row
// goes with it, and the footer does not stand there without any row of its group.
void LayoutTest::lastRowStaysWithItsFooters()
{
    LayoutFixture f;
    Group &group = f.report.addGroup(QStringLiteral("grupo"), QStringLiteral("GRUPO"));
    group.footer().setHeight(5);
    group.footer().addCalc(QStringLiteral("conta"), CalcKind::Count, QString(), &group, 0, 0, 20, 5);
    f.addRows(QStringLiteral("A"), 6); // exactly fills page 1: no room for the footer
    const auto pages = f.generate();
    QCOMPARE(pages->pageCount(), 2);
    // Page 1 gives up a row that would have fitted.
    QCOMPARE(LayoutFixture::tops(*pages, 0, QStringLiteral("peso")).size(), 5);
    QCOMPARE(LayoutFixture::tops(*pages, 1, QStringLiteral("peso")), QList<double>{20});
    QCOMPARE(LayoutFixture::tops(*pages, 1, QStringLiteral("conta")), QList<double>{30});
    // The count goes on over the page break: it covers the whole group and not just the row
    // printed above it.
    QCOMPARE(LayoutFixture::texts(*pages, 1, QStringLiteral("conta")), QStringList{QStringLiteral("6")});
}

void LayoutTest::growingMemoIsKeptTogether()
{
    LayoutFixture f;
    Band &detail = f.report.detail();
    detail.addMemo(QStringLiteral("memo"), QStringLiteral("TEXTO"), 40, 1, 30, 4);
    // A vertical rule that must follow the height of its band, which is not known until the memo
    // has been measured.
    detail.addLine(QStringLiteral("regra"), LinePosition::Left, 35, 0, 1, 10).setStretchWithBand(true);
    // Five rows take 50 of the 60 mm. A sixth row of normal height would still fit, so it is the
    // growth of the memo that moves the next one.
    f.addRows(QStringLiteral("A"), 5);
    const QString longText =
        QStringLiteral("UE, CHILE, CHINA, RÚSSIA, ARÁBIA SAUDITA, EMIRADOS ÁRABES, HONG KONG, "
                       "UE, CHILE, CHINA, RÚSSIA, ARÁBIA SAUDITA");
    f.rows.appendRow({QStringLiteral("A"), QStringLiteral("s"), 1.0, longText});
    const auto pages = f.generate();
    // The sixth row no longer fits in the last 10 mm: it moves whole to page 2.
    QCOMPARE(pages->pageCount(), 2);
    QCOMPARE(LayoutFixture::tops(*pages, 0, QStringLiteral("peso")).size(), 5);
    const auto memo = pages->itemsNamed(1, QStringLiteral("memo"));
    QCOMPARE(int(memo.size()), 1);
    // The whole text is in one item, so the memo was moved and not split between the pages.
    QCOMPARE(memo.front().text, longText);
    QVERIFY2(memo.front().height > 10.0f, "the memo grows with its text");
    const auto rule = pages->itemsNamed(1, QStringLiteral("regra"));
    QCOMPARE(int(rule.size()), 1);
    // The rule runs the grown band's full height: down to the memo's bottom at least.
    QVERIFY(rule.front().y + rule.front().height >= memo.front().y + memo.front().height - 0.01f);
    // A rule at the left of its box has no width of its own, though the element was given 1 mm.
    QCOMPARE(rule.front().width, 0.0f);
}

// The option blanks a zero in the row and in the total alike. An empty value prints nothing even
// without the option, while the sum over it is a real zero and prints as 0,000.
void LayoutTest::blankForZero_data()
{
    QTest::addColumn<QVariant>("weight");
    QTest::addColumn<bool>("blank");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("total");
    QTest::newRow("zero, blank") << QVariant(0.0) << true << QString() << QString();
    QTest::newRow("zero, printed") << QVariant(0.0) << false << QStringLiteral("0,000")
                                   << QStringLiteral("0,000");
    QTest::newRow("non-zero, blank option")
        << QVariant(2.5) << true << QStringLiteral("2,500") << QStringLiteral("2,500");
    QTest::newRow("empty value, printed") << QVariant() << false << QString() << QStringLiteral("0,000");
}

void LayoutTest::blankForZero()
{
    QFETCH(QVariant, weight);
    QFETCH(bool, blank);
    QFETCH(QString, value);
    QFETCH(QString, total);
    LayoutFixture f;
    f.report.detail()
        .element(QStringLiteral("peso"))
        ->setDisplayFormat(QStringLiteral("#,0.000"))
        .setBlankWhenZero(blank);
    f.report.summary().setHeight(5);
    f.report.summary()
        .addCalc(QStringLiteral("soma"), CalcKind::Sum, QStringLiteral("PESO"), nullptr, 0, 0, 30, 5)
        .setDisplayFormat(QStringLiteral("#,0.000"))
        .setBlankWhenZero(blank);
    f.rows.appendRow({QStringLiteral("A"), QStringLiteral("s"), weight, QString()});
    const auto pages = f.generate();
    // A blank text leaves no item at all.
    QCOMPARE(LayoutFixture::texts(*pages, 0, QStringLiteral("peso")).value(0), value);
    // value(0) gives an empty string when the list has no entry, so a missing item and an expected
    // blank compare as equal.
    QCOMPARE(LayoutFixture::texts(*pages, 0, QStringLiteral("soma")).value(0), total);
}

// Runs the same report three times, with a handler that switches between two layouts. Handlers
// change the elements themselves, so each run has to set them again in both directions, and
// nothing from the run before may show.
void LayoutTest::handlersMoveAndHideElementsInInches()
{
    LayoutFixture f;
    f.report.detail().addDataText(QStringLiteral("ppedtSif"), QStringLiteral("SUB"), 60, 0, 6, 5);
    f.report.detail().addLine(QStringLiteral("pplnaPesoSif"), LinePosition::Left, 55, 0, 1, 10);
    // The handler captures this by reference, so changing it between two runs changes the next
    // layout.
    bool showWeight = true;
    int headerCalls = 0;
    f.report.beforePrint = [&] {
        f.report.at(QStringLiteral("peso")).setVisible(showWeight);
        f.report.at(QStringLiteral("pplnaPesoSif")).setVisible(showWeight);
        // 2.3622 inches are 60 mm and 1.1811 are 30 mm, at 25.4 mm to the inch.
        f.report.at(QStringLiteral("ppedtSif")).setLeftInches(showWeight ? 2.3622 : 1.1811);
    };
    f.report.pageHeader().beforePrint = [&] { ++headerCalls; };
    f.addRows(QStringLiteral("A"), 7);

    auto pages = f.generate();
    // Seven rows take two pages, and the handler runs once for each header.
    QCOMPARE(headerCalls, 2); // before each page header
    // The inches are rounded to four places: 2.3622 x 25.4 is 59.99988, so the position is
    // compared with a tolerance and not exactly.
    QVERIFY(qAbs(pages->itemsNamed(0, QStringLiteral("ppedtSif")).front().x - float(10 + 60.0)) < 0.001f);
    // The rule of six rows down the page is one stroke.
    const auto rule = pages->itemsNamed(0, QStringLiteral("pplnaPesoSif"));
    QCOMPARE(int(rule.size()), 1);
    // Left 55 plus the margin of 10, from the top of the body, six rows of 10 mm long. The seventh
    // row is on the next page and has its own stroke.
    QCOMPARE(rule.front().rect(), QRectF(10 + 55, 20, 0, 60));

    // With the weight hidden, the element after it moves left to 30 mm, and neither the weight nor
    // its rule may leave an item behind.
    showWeight = false; // the next run takes the other layout, and back again exactly
    pages = f.generate();
    QVERIFY(qAbs(pages->itemsNamed(0, QStringLiteral("ppedtSif")).front().x - float(10 + 30.0)) < 0.001f);
    QVERIFY(pages->itemsNamed(0, QStringLiteral("peso")).empty());
    QVERIFY(pages->itemsNamed(0, QStringLiteral("pplnaPesoSif")).empty());
    showWeight = true;
    pages = f.generate();
    QVERIFY(qAbs(pages->itemsNamed(0, QStringLiteral("ppedtSif")).front().x - float(10 + 60.0)) < 0.001f);
}

// An element with automatic size takes the width of its text. What stays fixed depends on the
// alignment: the right edge when aligned right, the left edge otherwise.
void LayoutTest::autoSizeKeepsTheAlignedEdge()
{
    LayoutFixture f;
    Band &header = f.report.pageHeader();
    // The starting width of 10 mm is too narrow for this caption, so it has to grow, and it may
    // grow only to the left.
    header.addLabel(QStringLiteral("direita"), QStringLiteral("Linha Produção:"), 0, 5, 10, 4)
        .setBold(true)
        .setAlignment(Qt::AlignRight)
        .setAutoSize(true)
        .setRightEdge(27.517);
    header
        .addLabel(QStringLiteral("esquerda"), QStringLiteral("Linha Produção: com um texto mais longo"),
                  29.104, 5, 5, 4)
        .setAutoSize(true);
    f.addRows(QStringLiteral("A"), 1);
    const auto pages = f.generate();
    const PageItem right = pages->itemsNamed(0, QStringLiteral("direita")).front();
    const PageItem left = pages->itemsNamed(0, QStringLiteral("esquerda")).front();
    // The right edge is where setRightEdge put it, 27.517 plus the margin, whatever width the font
    // gives.
    QVERIFY(qAbs(right.x + right.width - float(10 + 27.517)) < 0.001f);
    // The exact width depends on the font installed, so a range is accepted.
    QVERIFY2(right.width > 15.0f && right.width < 30.0f, "about the width of the caption at 8 pt bold");
    QVERIFY(qAbs(left.x - float(10 + 29.104)) < 0.001f);
    // The second text begins with the same words and goes on, and its starting width was just 5
    // mm.
    QVERIFY(left.width > right.width);
}

void LayoutTest::imageKeepsItsAspect()
{
    LayoutFixture f;
    QImage logo(400, 200, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    logo.fill(Qt::red);
    // The box is about three times as wide as it is high and the picture twice, so the height sets
    // the scale.
    f.report.pageHeader().addImage(QStringLiteral("ppImage1"), 0, 1.058, 48.948, 16.404).setImage(logo);
    f.addRows(QStringLiteral("A"), 8);
    const auto pages = f.generate();
    const PageItem image = pages->itemsNamed(0, QStringLiteral("ppImage1")).front();
    QVERIFY(qAbs(image.height - 16.404f) < 0.001f);
    // 2 x 16.404 = 32.808, which leaves 16.14 mm of the box free, 8.07 on each side.
    QVERIFY(qAbs(image.width - 32.808f) < 0.001f);                       // 2:1 like the picture
    QVERIFY(qAbs(image.x - float(10 + (48.948 - 32.808) / 2)) < 0.001f); // centred
    // The eight rows make two pages, and both headers show the picture.
    QCOMPARE(pages->imageCount(), 1);                                    // one copy for every page
}

// A sub-report in the summary prints its own title, rows and totals from a second row source, and
// its totals must not mix with those of the main report.
void LayoutTest::subReportRunsOverItsOwnRows()
{
    LayoutFixture f;
    // High enough for the rows and the summary to stay on one page, so the positions can be added
    // up.
    f.report.setPageSize(QSizeF(100, 200));
    // The sub-report is given the address of this source, so it has to live until the last
    // generation.
    MemoryRowSource legend({QStringLiteral("DESTINO"), QStringLiteral("PECAS")});
    legend.appendRow({QStringLiteral("UE"), 3});
    legend.appendRow({QStringLiteral("CHINA"), 0});
    Band &summary = f.report.summary();
    summary.setHeight(8);
    summary.addCalc(QStringLiteral("total"), CalcKind::Count, QString(), nullptr, 0, 0, 20, 5);
    // Placed 5 mm from the left and 6 mm below the top of the summary, 70 mm wide.
    SubReport &sub = *summary.addSubReport(QStringLiteral("ppSubReport1"), 5, 6, 70).subReport();
    sub.setRowSource(&legend);
    sub.title().setHeight(6);
    sub.title().addLabel(QStringLiteral("legenda"), QStringLiteral("Legenda"), 0, 0, 30, 5);
    sub.detail().setHeight(4);
    sub.detail()
        .addDataText(QStringLiteral("pecas"), QStringLiteral("PECAS"), 0, 0, 10, 4)
        .setBlankWhenZero(true);
    sub.summary().setHeight(4);
    sub.summary().addCalc(QStringLiteral("somaPecas"), CalcKind::Sum, QStringLiteral("PECAS"), nullptr, 0, 0,
                          10, 4);
    bool showLegend = true;
    // The handler runs before the summary is printed, in time to decide whether the sub-report
    // shows.
    summary.beforePrint = [&] { f.report.at(QStringLiteral("ppSubReport1")).setVisible(showLegend); };
    f.addRows(QStringLiteral("A"), 3);

    auto pages = f.generate();
    // The body starts at 20 and three rows of 10 mm come before the summary.
    const double summaryTop = 20 + 30;
    QCOMPARE(LayoutFixture::tops(*pages, 0, QStringLiteral("legenda")), QList<double>{summaryTop + 6});
    QCOMPARE(double(pages->itemsNamed(0, QStringLiteral("legenda")).front().x), 10 + 5.0);
    // CHINA has 0 pieces and the column blanks zeros, so one text is left of two rows.
    QCOMPARE(LayoutFixture::texts(*pages, 0, QStringLiteral("pecas")), QStringList{QStringLiteral("3")});
    // 56 is the top of the sub-report; its title takes 6 mm and its two rows 4 mm each, which
    // gives 70. The row with the blank value keeps its height.
    QCOMPARE(LayoutFixture::tops(*pages, 0, QStringLiteral("somaPecas")),
             QList<double>{summaryTop + 6 + 6 + 8});
    QCOMPARE(LayoutFixture::texts(*pages, 0, QStringLiteral("somaPecas")), QStringList{QStringLiteral("3")});
    // The main count stays at its own three rows and does not take in the two of the legend.
    QCOMPARE(LayoutFixture::texts(*pages, 0, QStringLiteral("total")), QStringList{QStringLiteral("3")});

    showLegend = false;
    pages = f.generate();
    // The second run hides the sub-report, while the rest of the summary still prints.
    QVERIFY(pages->itemsNamed(0, QStringLiteral("legenda")).empty());
    QCOMPARE(LayoutFixture::texts(*pages, 0, QStringLiteral("total")), QStringList{QStringLiteral("3")});
}

// Pages are numbered from 0. Kept together, the title starts 6 mm into the body of the second
// page: 20 + 6 = 26. Flowing, it follows the four rows on the first: 20 + 40 + 6 = 66.
void LayoutTest::subReportKeptTogether_data()
{
    QTest::addColumn<bool>("keepTogether");
    QTest::addColumn<int>("titlePage");
    QTest::addColumn<double>("titleTop");
    QTest::addColumn<int>("summaryPage");
    QTest::newRow("kept together moves whole") << true << 1 << 26.0 << 1;
    QTest::newRow("flows over the break") << false << 0 << 66.0 << 1;
}

// The summary needs 24 mm: 6 above the sub-report, 6 of title, two rows of 4 and a total of 4,
// plus nothing below. The rows leave 20. In the flowing case the title and both rows end exactly
// at 80, and just the total passes to the next page.
void LayoutTest::subReportKeptTogether()
{
    QFETCH(bool, keepTogether);
    QFETCH(int, titlePage);
    QFETCH(double, titleTop);
    QFETCH(int, summaryPage);
    LayoutFixture f;
    MemoryRowSource legend({QStringLiteral("PECAS")});
    legend.appendRow({1});
    legend.appendRow({2});
    f.report.summary().setHeight(8);
    SubReport &sub = *f.report.summary().addSubReport(QStringLiteral("sub"), 0, 6, 80).subReport();
    sub.setRowSource(&legend);
    sub.setKeepTogether(keepTogether);
    sub.title().setHeight(6);
    sub.title().addLabel(QStringLiteral("legenda"), QStringLiteral("Legenda"), 0, 0, 30, 5);
    sub.detail().setHeight(4);
    sub.summary().setHeight(4);
    sub.summary().addCalc(QStringLiteral("soma"), CalcKind::Sum, QStringLiteral("PECAS"), nullptr, 0, 0, 10,
                          4);
    f.addRows(QStringLiteral("A"), 4); // 40 of the 60 mm: the 24 mm summary does not fit
    const auto pages = f.generate();
    QCOMPARE(pages->pageCount(), 2);
    QCOMPARE(LayoutFixture::tops(*pages, titlePage, QStringLiteral("legenda")), QList<double>{titleTop});
    // The sum must be complete even when its rows were printed on the page before: 1 + 2 = 3.
    QCOMPARE(LayoutFixture::texts(*pages, summaryPage, QStringLiteral("soma")),
             QStringList{QStringLiteral("3")});
}

// An empty row source still gives a page with its footer and a summary, where the count prints as
// 0 and is not left out.
void LayoutTest::noRowsStillPrintsOnePage()
{
    LayoutFixture f;
    f.report.summary().setHeight(5);
    f.report.summary().addCalc(QStringLiteral("total"), CalcKind::Count, QString(), nullptr, 0, 0, 20, 5);
    const auto pages = f.generate();
    QCOMPARE(pages->pageCount(), 1);
    QCOMPARE(LayoutFixture::texts(*pages, 0, QStringLiteral("total")), QStringList{QStringLiteral("0")});
    QCOMPARE(LayoutFixture::texts(*pages, 0, QStringLiteral("paginas")),
             QStringList{QStringLiteral("Página 1 de 1")});
}

// Mistakes in a definition come out as ReportError from generate, not while the report is being
// built. Each case has its own fixture, so a broken definition does not reach the next.
void LayoutTest::badDefinitionsAndHandlerErrorsPropagate()
{
    {
        LayoutFixture f;
        f.report.detail().addDataText(QStringLiteral("ppedtX"), QStringLiteral("NAO_EXISTE"), 0, 0, 10, 5);
        f.addRows(QStringLiteral("A"), 1);
        QVERIFY(r13::test::throws<ReportError>([&] { f.generate(); }));
    }
    {
        LayoutFixture f;
        f.report.addGroup(QStringLiteral("g"), QStringLiteral("NAO_EXISTE"));
        f.addRows(QStringLiteral("A"), 1);
        QVERIFY(r13::test::throws<ReportError>([&] { f.generate(); }));
    }
    {
        LayoutFixture f;
        f.report.detail().addSubReport(QStringLiteral("sub"), 0, 0, 50);
        f.addRows(QStringLiteral("A"), 1);
        QVERIFY(r13::test::throws<ReportError>([&] { f.generate(); })); // only the summary holds a sub-report
    }
    {
        LayoutFixture f;
        f.addRows(QStringLiteral("A"), 1);
        // An error of another type, thrown by a handler in the middle of the layout. It must reach
        // the caller with its type and text unchanged, neither swallowed nor wrapped in a
        // ReportError.
        f.report.summary().beforePrint = [] { throw std::runtime_error("legenda falhou"); };
        const auto error = r13::test::thrownMessage<std::runtime_error>([&] { f.generate(); });
        QVERIFY2(error, "the handler's error must end the generation");
        QCOMPARE(*error, QStringLiteral("legenda falhou"));
    }
    // Field names match whatever their case.
    LayoutFixture f;
    // The column is named PESO in the rows. The value prints as "2" because the element has no
    // display format here.
    f.report.detail().element(QStringLiteral("peso"))->setField(QStringLiteral("peso"));
    f.addRows(QStringLiteral("A"), 1, 2.0);
    QCOMPARE(LayoutFixture::texts(*f.generate(), 0, QStringLiteral("peso")),
             QStringList{QStringLiteral("2")});
}

namespace {

// The fixture's rows, counting the values read since the sink last heard something: a window
// serves its events only when its sink is told.
class CountedRows : public RowSource {
public:
    // Keeps a reference, so the rows passed in must outlive this object.
    explicit CountedRows(const RowSource &rows) : m_rows(rows) {}
    int rowCount() const override { return m_rows.rowCount(); }
    int fieldCount() const override { return m_rows.fieldCount(); }
    int fieldIndex(const QString &name) const override { return m_rows.fieldIndex(name); }
    QVariant value(int row, int field) const override
    {
        // Counts the read before serving it and keeps the highest count reached. The sink sets
        // readsSinceWord back to zero, so longestSilence is the longest run of reads between two
        // calls to it.
        longestSilence = std::max(longestSilence, ++readsSinceWord);
        return m_rows.value(row, field);
    }
    // Mutable because value is const in the interface, and counting must work from there.
    mutable int readsSinceWord = 0;
    mutable int longestSilence = 0;

private:
    const RowSource &m_rows;
};

// Treats both the start of a page and a call to working as a sign of life and restarts the count
// of reads. It can also throw from working, as a cancelled generation would.
class SilenceSink : public ProgressSink {
public:
    explicit SilenceSink(CountedRows &rows) : m_rows(rows) {}
    void pageStarted(int) override { m_rows.readsSinceWord = 0; }
    void working() override
    {
        m_rows.readsSinceWord = 0;
        // The count is raised before the throw, so the call that cancels is included.
        ++worked;
        if (stopWorking)
            throw std::runtime_error("cancelado");
    }
    bool stopWorking = false;
    int worked = 0;

private:
    CountedRows &m_rows;
};

} // namespace

void LayoutTest::rowPassesKeepTellingTheSink_data()
{
    QTest::addColumn<bool>("keepTogether");
    QTest::newRow("group breaks") << false;
    // Finding out whether a kept group fits means going through all its rows before its first one
    // is printed, and no page starts during that time.
    QTest::newRow("a kept group's height") << true; // measured over all its rows at its first
}

// A month's rows go through passes that start no page: without a word to the sink meanwhile, the
// window stops serving its events and Cancelar waits.
void LayoutTest::rowPassesKeepTellingTheSink()
{
    QFETCH(bool, keepTogether);
    LayoutFixture f;
    // All rows belong to one group, so a pass over the group is a pass over the whole source.
    constexpr int Rows = 3000;
    f.addRows(QStringLiteral("A"), Rows);
    f.report.addGroup(QStringLiteral("grupo"), QStringLiteral("GRUPO")).setKeepTogether(keepTogether);
    // Wraps the rows of the fixture, so the report reads the same data while the reads are
    // counted.
    CountedRows counted(f.rows);
    f.report.setRowSource(&counted);
    SilenceSink sink(counted);
    f.report.setProgressSink(&sink);
    // Six rows fit a page, so 3000 need at least 500 pages. This shows that the generation ran to
    // the end with the sink attached.
    QVERIFY(f.generate()->pageCount() >= Rows / 6);
    // Fewer than 750 values may be read between two calls to the sink. The count is of values, not
    // rows, so a row with several fields read uses up several. The message shows the number
    // reached.
    QVERIFY2(counted.longestSilence < Rows / 4, qPrintable(QString::number(counted.longestSilence)));

    // What the sink throws there stops the generation.
    sink.stopWorking = true;
    // The exception thrown inside working must come out of generate as it was thrown, so the
    // caller can tell a cancellation by it.
    const auto error = r13::test::thrownMessage<std::runtime_error>([&] { f.generate(); });
    QVERIFY(error);
    QCOMPARE(*error, QStringLiteral("cancelado"));
    // The sink is declared after the fixture and destroyed before it, so the report must not keep
    // its address.
    f.report.setProgressSink(nullptr);
}

// Measuring texts needs fonts, and so an application with a GUI.
QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
