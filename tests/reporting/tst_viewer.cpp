// The page viewer: zoom, scroll bars, paging, status and page-change notices.
#include "reporting/layout/PageSet.h"
#include "reporting/model/ReportError.h"
#include "reporting/model/Units.h"
#include "reporting/output/PageArchive.h"
#include "reporting/viewer/PageThumbnailModel.h"
#include "reporting/viewer/PageViewer.h"
#include "support/DemoReport.h"
#include "support/Exceptions.h"

#include <QApplication>
#include <QListView>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace r13::reporting;

// QTest calls init() before each test function and again before each data row, so a test starts
// from a new report, no generated pages and an 800 x 600 window. The tests call generate()
// themselves when they need pages.
class ViewerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void generatesAndReportsProgress();
    void zoomModes_data();
    void zoomModes();
    void scrollBarsCoverThePage();
    void pagingClampsAndNotifies();
    void reopensArchivedPages();
    void generationErrorKeepsWhatWasShown();
    void thumbnailsRenderOnlyWhatIsInSight();

private:
    demo::DemoReport m_demo;
    // Declared after m_demo so that it is destroyed first: the viewer was given a plain pointer to
    // the report that m_demo owns.
    std::unique_ptr<PageViewer> m_viewer;
};

void ViewerTest::init()
{
    m_demo = demo::make(400);
    m_viewer = std::make_unique<PageViewer>();
    m_viewer->resize(800, 600);
    m_viewer->setReport(m_demo.report.get());
    m_viewer->show();
    // The viewport has its real size, and can be painted and grabbed, only once the window is
    // exposed. If this check fails, QTest skips the test function that was about to run.
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer.get()));
}

void ViewerTest::generatesAndReportsProgress()
{
    // Both spies must exist before generate(), since the progress texts and the first page notice
    // are emitted while it runs.
    QSignalSpy status(m_viewer.get(), &PageViewer::statusChanged);
    QSignalSpy pages(m_viewer.get(), &PageViewer::pageChanged);
    m_viewer->generate();
    QVERIFY(m_viewer->pageCount() > 10);
    QCOMPARE(m_viewer->absolutePageNo(), 1);
    // One notice in total, for arriving on page 1, although more than ten pages were generated.
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.first().first().toInt(), 1);
    QVERIFY(status.count() >= 2);
    QCOMPARE(status.first().first().toString(), QStringLiteral("Gerando página 1..."));
    QCOMPARE(m_viewer->status(), QStringLiteral("Página 1 de %1").arg(m_viewer->pageCount()));
    // Painting shows the page (white paper with dark print), not an empty area.
    const QImage shot = m_viewer->viewport()->grab().toImage();
    // The sample lies in the middle of the width and five pixels below the DeadSpace band, so it
    // falls on the paper and not on the area around it.
    const QColor middle = shot.pixelColor(shot.width() / 2, PageViewer::DeadSpace + 5);
    QCOMPARE(middle, QColor(Qt::white));
}

void ViewerTest::zoomModes_data()
{
    QTest::addColumn<int>("setting"); // PageViewer::ZoomSetting, or -percent
    QTest::addColumn<double>("expected");
    // The expected scale is not read for the two fitted modes; zoomModes() works it out from the
    // viewport, so 0.0 only fills the column.
    QTest::newRow("page width") << int(PageViewer::ZoomSetting::PageWidth) << 0.0;
    QTest::newRow("whole page") << int(PageViewer::ZoomSetting::WholePage) << 0.0;
    QTest::newRow("50%") << -50 << 0.5;
    QTest::newRow("100%") << -100 << 1.0;
    QTest::newRow("150%") << -150 << 1.5;
}

void ViewerTest::zoomModes()
{
    QFETCH(int, setting);
    QFETCH(double, expected);
    m_viewer->generate();
    const QSize view = m_viewer->viewport()->size();
    if (setting < 0) {
        m_viewer->setZoomPercentage(-setting);
        QCOMPARE(m_viewer->zoomSetting(), PageViewer::ZoomSetting::Percentage);
        // For example, 50% on a 96 dpi screen gives 0.5 * 96 / 25.4, about 1.89 pixels per
        // millimetre.
        QCOMPARE(m_viewer->pixelsPerMillimetre(), expected * m_viewer->logicalDpiX() / MillimetresPerInch);
        return;
    }
    m_viewer->setZoomSetting(PageViewer::ZoomSetting(setting));
    const double scale = m_viewer->pixelsPerMillimetre();
    const double room = 2 * PageViewer::DeadSpace;
    // Read again after the zoom is set, because a vertical scroll bar that appears narrows the
    // viewport. The page is 210 mm wide, with DeadSpace left free on both sides.
    const double widthFit = (m_viewer->viewport()->width() - room) / 210.0;
    if (PageViewer::ZoomSetting(setting) == PageViewer::ZoomSetting::PageWidth) {
        QCOMPARE(scale, widthFit);
        QCOMPARE(m_viewer->horizontalScrollBar()->maximum(), 0); // no sideways scrolling
        // A 210 x 297 mm page fitted to nearly 800 pixels of width is over 1000 pixels high, more
        // than the 600 of the window, so there must be something to scroll.
        QVERIFY(m_viewer->verticalBottom() > 0);
    } else {
        // The whole page is limited by the height or by the width, whichever gives the smaller
        // scale, so either fit is accepted. The height may be off by less than a pixel.
        QVERIFY(qAbs(297.0 * scale + room - view.height()) < 1.0 || qAbs(scale - widthFit) < 1e-9);
        QCOMPARE(m_viewer->verticalBottom(), 0); // the whole page is in view
    }
}

void ViewerTest::scrollBarsCoverThePage()
{
    m_viewer->generate();
    m_viewer->setZoomPercentage(150);
    const int height = m_viewer->verticalRange();
    const double scale = m_viewer->pixelsPerMillimetre();
    // The range is in whole pixels while the scale is a fraction, hence the tolerance of one
    // pixel.
    QVERIFY(qAbs(height - (297.0 * scale + 2 * PageViewer::DeadSpace)) <= 1.0);
    QCOMPARE(m_viewer->verticalBottom(), height - m_viewer->visibleHeight());
    QCOMPARE(m_viewer->horizontalScrollBar()->maximum(),
             m_viewer->horizontalRange() - m_viewer->visibleWidth());
    QVERIFY(m_viewer->verticalStep() > 0 && m_viewer->horizontalStep() > 0);
    // Positions outside the range are clamped, not refused: 500 past the end stops at
    // verticalBottom(), and -10 stops at 0.
    m_viewer->setVerticalPosition(m_viewer->verticalBottom() + 500);
    QCOMPARE(m_viewer->verticalPosition(), m_viewer->verticalBottom());
    m_viewer->setVerticalPosition(-10);
    QCOMPARE(m_viewer->verticalPosition(), 0);
    m_viewer->setHorizontalPosition(m_viewer->horizontalStep());
    QCOMPARE(m_viewer->horizontalPosition(), m_viewer->horizontalStep());
}

void ViewerTest::pagingClampsAndNotifies()
{
    m_viewer->generate();
    const int last = m_viewer->pageCount();
    // Created after generate(), so the notice for the first page is not among those counted here.
    QSignalSpy pages(m_viewer.get(), &PageViewer::pageChanged);
    m_viewer->priorPage(); // already on the first: nothing happens
    QCOMPARE(pages.count(), 0);
    m_viewer->nextPage();
    m_viewer->gotoPage(5);
    m_viewer->lastPage();
    m_viewer->nextPage(); // already on the last
    m_viewer->gotoPage(0);
    m_viewer->gotoPage(last + 100);
    m_viewer->gotoPage(-7);
    m_viewer->firstPage(); // already there
    QList<int> seen;
    for (const auto &args : pages)
        seen << args.first().toInt();
    // Six of the nine moves notify. Page 0 and page -7 clamp to 1 and last + 100 clamps to last,
    // while priorPage() on the first page, nextPage() on the last and the closing firstPage()
    // change nothing and stay silent.
    QCOMPARE(seen, (QList<int>{2, 5, last, 1, last, 1}));
    QCOMPARE(m_viewer->absolutePageNo(), 1);
    QCOMPARE(m_viewer->status(), QStringLiteral("Página 1 de %1").arg(last));
}

void ViewerTest::reopensArchivedPages()
{
    m_viewer->generate();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("relatorio.r13"));
    PageArchive::save(*m_viewer->pages(), path);
    PageViewer other;
    // A different window size from m_viewer's, so equal thumbnails also show that the image does
    // not depend on the viewer's size.
    other.resize(400, 300);
    other.setPages(PageArchive::load(path));
    QCOMPARE(other.pageCount(), m_viewer->pageCount());
    QCOMPARE(other.absolutePageNo(), 1);
    const QImage a = other.thumbnail(2, QSize(100, 140));
    const QImage b = m_viewer->thumbnail(2, QSize(100, 140));
    // Two null images compare equal, so without this check the comparison below could pass with
    // nothing rendered.
    QVERIFY(!a.isNull());
    QCOMPARE(a, b);
}

void ViewerTest::generationErrorKeepsWhatWasShown()
{
    m_viewer->generate();
    const auto shown = m_viewer->pages();
    m_demo.report->summary().beforePrint = [] { throw ReportError(QStringLiteral("falha na legenda")); };
    const auto error = r13::test::thrown<ReportError>([&] { m_viewer->generate(); });
    QVERIFY2(error, "the error must reach the caller");
    QCOMPARE(error->message(), QStringLiteral("falha na legenda"));
    // Compares the pointers, not the contents: the viewer must still hold the very set it had
    // before the failed run.
    QCOMPARE(m_viewer->pages(), shown);
    PageViewer empty;
    QVERIFY2(r13::test::throws<ReportError>([&] { empty.generate(); }),
             "a viewer without a report cannot generate");
}

void ViewerTest::thumbnailsRenderOnlyWhatIsInSight()
{
    auto pages = std::make_shared<PageSet>();
    pages->addStyle(ItemStyle());
    for (int i = 0; i < 2000; ++i) {
        PageItem item;
        item.text = QString::number(i + 1);
        item.setRect(QRectF(10, 10, 50, 10));
        pages->appendPage().items.push_back(item);
    }
    PageThumbnailModel model;
    model.setPages(pages);
    QCOMPARE(model.rowCount(), 2000);
    QListView list;
    // Without uniform sizes the view asks for the size hint of each row, and the default delegate
    // reads the decoration to answer, which would render thumbnails far out of sight.
    list.setUniformItemSizes(true);
    list.setModel(&model);
    list.resize(200, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // More than zero proves that the list was painted at all; otherwise the upper bound below
    // would pass for a list that drew nothing.
    QVERIFY(model.renderCount() > 0);
    QVERIFY2(model.renderCount() < 20, qPrintable(QString::number(model.renderCount())));
    const QImage first = model.data(model.index(0), Qt::DecorationRole).value<QImage>();
    // The thumbnail fills the height and may be narrower than the box. This request comes after
    // the render count was checked, so it cannot disturb it.
    QVERIFY(first.width() <= model.thumbnailSize().width() &&
            first.height() == model.thumbnailSize().height());
    QCOMPARE(model.data(model.index(1999), Qt::DisplayRole).toString(), QStringLiteral("2000"));
}

QTEST_MAIN(ViewerTest)
#include "tst_viewer.moc"
