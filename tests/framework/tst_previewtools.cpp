#include "framework/NumEdit.h"
#include "framework/PreviewFind.h"
#include "framework/PreviewThumbnails.h"
#include "framework/U_Preview7.h"
#include "reporting/layout/PageSet.h"
#include "reporting/model/MemoryRowSource.h"
#include "reporting/model/Report.h"
#include "reporting/viewer/PageTextSearch.h"
#include "reporting/viewer/PageThumbnailModel.h"
#include "reporting/viewer/PageViewer.h"
#include "support/MessageCatcher.h"

#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace r13;
using framework::PreviewFind;
using framework::PreviewThumbnails;
using framework::TCF_Preview7;
using reporting::PageViewer;

namespace {

// A listing of a few A4 pages: a caption row on every page, one row per piece with its lot (ten
// pieces a lot) and SISBOV, "Página n de m" at the foot.
struct Listing {
    static constexpr int Rows = 130;

    reporting::MemoryRowSource rows{{QStringLiteral("LOTE"), QStringLiteral("SISBOV")}};
    reporting::Report report{QStringLiteral("amostra")};

    Listing()
    {
        using namespace reporting;
        report.setRowSource(&rows);
        Band &header = report.pageHeader();
        header.setHeight(12);
        header.addLabel(QStringLiteral("capLote"), QStringLiteral("Lote"), 0, 2, 40, 5).setBold(true);
        header.addLabel(QStringLiteral("capPeca"), QStringLiteral("Peça"), 45, 2, 40, 5).setBold(true);
        report.detail().setHeight(7);
        report.detail().addDataText(QStringLiteral("lote"), QStringLiteral("LOTE"), 0, 1, 40, 5);
        report.detail().addDataText(QStringLiteral("sisbov"), QStringLiteral("SISBOV"), 45, 1, 60, 5);
        report.pageFooter().setHeight(8);
        report.pageFooter()
            .addSystemVariable(QStringLiteral("paginas"), SystemVariable::PageOfPages, 137, 2, 60, 5)
            .setAlignment(Qt::AlignRight);
        for (int row = 0; row < Rows; ++row)
            rows.appendRow(
                {QStringLiteral("%1").arg(1000 + row / 10), QStringLiteral("BR%1").arg(300000 + row)});
    }
};

// A report of `count` pages laid out without a report: a title and the page's own lot.
std::shared_ptr<reporting::PageSet> manyPages(int count)
{
    auto pages = std::make_shared<reporting::PageSet>();
    const int style = pages->addStyle(reporting::ItemStyle());
    for (int p = 0; p < count; ++p) {
        reporting::Page &page = pages->appendPage();
        for (const QString &text :
             {QStringLiteral("Mapeamento de Quartos Desossados"), QStringLiteral("L%1").arg(p + 1)}) {
            reporting::PageItem item;
            item.style = quint16(style);
            item.text = text;
            item.setRect(QRectF(10, 10 + 10 * page.items.size(), 80, 5));
            page.items.push_back(item);
        }
    }
    return pages;
}

// Shows the preview as Execute would, but not modally and at a size the test knows, and waits
// for the page field's first entry to generate the pages.
bool open(TCF_Preview7 &preview, reporting::Report &report)
{
    preview.ppViewer1()->setReport(&report);
    preview.resize(1000, 700);
    preview.show();
    if (!QTest::qWaitForWindowActive(&preview))
        return false;
    return QTest::qWaitFor([&preview] { return preview.Executed(); });
}

QString resultText(const TCF_Preview7 &preview)
{
    return preview.FindBar()->resultLabel()->text();
}

} // namespace

// The preview's page thumbnails and find bar, and where the window opens, driven with keys and
// clicks on the real window.
class tst_PreviewTools : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensCentredOnTheScreen();
    void thumbnailsDrawOnlyThePagesInSight();
    void clickedThumbnailShowsItsPageAndKeysStayWithThePageField();
    void findGoesFromHitToHit_data();
    void findGoesFromHitToHit();
    void escClosesTheFindBarNotTheWindow();
    void findOnThousandsOfPagesReturnsAtOnce();

private:
    std::unique_ptr<Listing> m_listing;
    std::unique_ptr<TCF_Preview7> m_preview;
};

void tst_PreviewTools::init()
{
    m_listing = std::make_unique<Listing>();
    m_preview = std::make_unique<TCF_Preview7>();
}

void tst_PreviewTools::cleanup()
{
    m_preview.reset();
    m_listing.reset();
}

// Not maximised, the window sits in the middle of the screen, not over the window that asked
// for it (Qt's own placement of a dialog with a parent).
void tst_PreviewTools::opensCentredOnTheScreen()
{
    QWidget caller;
    caller.setGeometry(0, 0, 200, 150);
    caller.show();
    TCF_Preview7 preview(&caller);
    preview.resize(500, 300);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const QPoint offCentre =
        preview.frameGeometry().center() - preview.screen()->availableGeometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1, %2 off the centre").arg(offCentre.x()).arg(offCentre.y())));
}

void tst_PreviewTools::thumbnailsDrawOnlyThePagesInSight()
{
    QVERIFY(open(*m_preview, m_listing->report));
    PreviewThumbnails *strip = m_preview->Thumbnails();
    QVERIFY(strip->isVisible());
    QCOMPARE(strip->currentIndex().row(), 0);

    m_preview->ppViewer1()->setPages(manyPages(1300));
    reporting::PageThumbnailModel *model = strip->thumbnailModel();
    QCOMPARE(model->rowCount(), 1300);
    QTRY_VERIFY(model->renderCount() > 0);
    const int firstScreen = model->renderCount();
    QVERIFY2(firstScreen < 20, qPrintable(QString::number(firstScreen)));
    QCOMPARE(strip->currentIndex().row(), 0);

    // Ctrl+End in the page field: the strip follows to the last page and draws what it shows.
    QTest::keyClick(m_preview->NumEdit1(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(m_preview->ppViewer1()->absolutePageNo(), 1300);
    QCOMPARE(strip->currentIndex().row(), 1299);
    QTRY_VERIFY(strip->viewport()->rect().contains(strip->visualRect(strip->currentIndex())));
    QTest::qWait(50);
    QVERIFY2(model->renderCount() < 40, qPrintable(QString::number(model->renderCount())));
}

void tst_PreviewTools::clickedThumbnailShowsItsPageAndKeysStayWithThePageField()
{
    QVERIFY(open(*m_preview, m_listing->report));
    PreviewThumbnails *strip = m_preview->Thumbnails();
    PageViewer *viewer = m_preview->ppViewer1();
    QVERIFY(viewer->pageCount() >= 3);
    QVERIFY(m_preview->NumEdit1()->hasFocus());

    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {},
                      strip->visualRect(strip->model()->index(2, 0)).center());
    QCOMPARE(viewer->absolutePageNo(), 3);
    QCOMPARE(m_preview->NumEdit1()->Value(), 3.0);
    QCOMPARE(strip->currentIndex().row(), 2);
    QVERIFY(m_preview->NumEdit1()->hasFocus());

    QTest::keyClick(m_preview->NumEdit1(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(viewer->absolutePageNo(), 1);
    QCOMPARE(strip->currentIndex().row(), 0);
}

void tst_PreviewTools::findGoesFromHitToHit_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("steps"); // keys typed after the word: Enter, F3, Shift+F3, and the buttons
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<bool>("staysOnTheFirstPage");

    // Lot 1012 is the listing's last: its ten pieces come after a page break or two.
    QTest::newRow("a lot, forward and back, wrapping")
        << "1012" << QStringList{"Enter", "F3", "Shift+F3", "Shift+F3", "next", "previous"}
        << QStringList{"1 de 10", "2 de 10", "1 de 10", "10 de 10", "1 de 10", "10 de 10"} << false;
    QTest::newRow("a SISBOV, one hit")
        << "br300042" << QStringList{"Enter", "F3"} << QStringList{"1 de 1", "1 de 1"} << false;
    QTest::newRow("accents and case ignored: \"peca\" finds the caption Peça on every page")
        << "peca" << QStringList{"Enter", "Shift+Enter"} << QStringList{"1 de %n", "%n de %n"} << false;
    QTest::newRow("nothing found") << "1099" << QStringList{"Enter"}
                                   << QStringList{"Nenhuma ocorrência de \"1099\"."} << true;
}

void tst_PreviewTools::findGoesFromHitToHit()
{
    QFETCH(QString, word);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, results);
    QFETCH(bool, staysOnTheFirstPage);
    QVERIFY(open(*m_preview, m_listing->report));
    PageViewer *viewer = m_preview->ppViewer1();
    PreviewFind *bar = m_preview->FindBar();
    const int pages = viewer->pageCount();
    QVERIFY(!bar->isVisible());

    QTest::keyClick(m_preview->NumEdit1(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    QVERIFY(bar->wordBox()->hasFocus());
    QTest::keyClicks(bar->wordBox(), word);
    for (int i = 0; i < steps.size(); ++i) {
        const QString &step = steps.at(i);
        if (step == QLatin1String("next"))
            QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
        else if (step == QLatin1String("previous"))
            QTest::mouseClick(bar->previousButton(), Qt::LeftButton);
        else if (step.startsWith(QLatin1String("Shift+")))
            QTest::keyClick(QApplication::focusWidget(),
                            step.endsWith(QLatin1String("F3")) ? Qt::Key_F3 : Qt::Key_Return,
                            Qt::ShiftModifier);
        else
            QTest::keyClick(QApplication::focusWidget(),
                            step == QLatin1String("F3") ? Qt::Key_F3 : Qt::Key_Return);
        QString expected = results.at(i);
        expected.replace(QLatin1String("%n"), QString::number(pages));
        QTRY_COMPARE(resultText(*m_preview), expected);
        if (viewer->markedPage() != 0) {
            // The mark sits on a text of the page shown that holds the word.
            QCOMPARE(viewer->markedPage(), viewer->absolutePageNo());
            bool onAHit = false;
            for (const reporting::PageItem &item : viewer->pages()->page(viewer->markedPage() - 1).items)
                onAHit = onAHit || (item.rect() == viewer->markedArea() &&
                                    reporting::PageTextSearch::fold(item.text).contains(word));
            QVERIFY2(onAHit, qPrintable(step));
        }
    }
    if (staysOnTheFirstPage)
        QCOMPARE(viewer->absolutePageNo(), 1);
    if (results.last().startsWith(QLatin1String("Nenhuma")))
        QCOMPARE(viewer->markedPage(), 0);
    else
        QVERIFY(viewer->markedPage() > 0);
    QCOMPARE(m_preview->NumEdit1()->Value(), double(viewer->absolutePageNo()));
}

void tst_PreviewTools::escClosesTheFindBarNotTheWindow()
{
    QVERIFY(open(*m_preview, m_listing->report));
    PreviewFind *bar = m_preview->FindBar();
    QTest::keyClick(m_preview->NumEdit1(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(bar->wordBox(), QStringLiteral("1005"));
    QTest::keyClick(bar->wordBox(), Qt::Key_Return);
    QTRY_COMPARE(resultText(*m_preview), QStringLiteral("1 de 10"));
    QVERIFY(m_preview->ppViewer1()->markedPage() > 0);

    QTest::keyClick(bar->wordBox(), Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    QVERIFY(m_preview->isVisible());
    QCOMPARE(m_preview->ppViewer1()->markedPage(), 0);
    QTRY_VERIFY(m_preview->NumEdit1()->hasFocus());

    // F3 carries on with the same word from where it was, the bar back in sight.
    QTest::keyClick(m_preview->NumEdit1(), Qt::Key_F3);
    QVERIFY(bar->isVisible());
    QTRY_COMPARE(resultText(*m_preview), QStringLiteral("2 de 10"));
    // Esc in the page field still closes the window.
    QTest::keyClick(m_preview->NumEdit1(), Qt::Key_Escape);
    QTRY_VERIFY(!m_preview->isVisible());
}

// The pages are read a slice at a time between events: the key returns before the search is
// through, and the hit on the last of 3,000 pages comes up after it.
void tst_PreviewTools::findOnThousandsOfPagesReturnsAtOnce()
{
    QVERIFY(open(*m_preview, m_listing->report));
    PageViewer *viewer = m_preview->ppViewer1();
    viewer->setPages(manyPages(3000));
    PreviewFind *bar = m_preview->FindBar();
    QTest::keyClick(m_preview->NumEdit1(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(bar->wordBox(), QStringLiteral("L3000"));
    QTest::keyClick(bar->wordBox(), Qt::Key_Return);
    QVERIFY(bar->searching());
    QCOMPARE(viewer->absolutePageNo(), 1);
    QTRY_COMPARE(resultText(*m_preview), QStringLiteral("1 de 1"));
    QCOMPARE(viewer->absolutePageNo(), 3000);
    QVERIFY(!bar->searching());
}

QTEST_MAIN(tst_PreviewTools)
#include "tst_previewtools.moc"
