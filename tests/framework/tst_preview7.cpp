/*
 * Drives the print preview window with keys, clicks and wheel notches, and checks the page, scroll
 * position, zoom, focus and messages that result. Before each test init() builds a fresh
 * SampleListing and an unshown TCF_Preview7, and cleanup() destroys both. Most tests start with
 * open(), which gives the report to the viewer, shows the window without blocking and waits until
 * the pages are generated. Tests of a modal call register their checks with whenModalShown first,
 * because the call returns only once the window has closed. In the data rows a page of -1 stands
 * for the last page, as the page count is known only at run time.
 */
#include "framework/C_Print_Form7.h"
#include "framework/NumEdit.h"
#include "framework/PreviewThumbnails.h"
#include "framework/PrintSetupDialog.h"
#include "framework/U_Preview7.h"
#include "reporting/model/MemoryRowSource.h"
#include "reporting/model/Report.h"
#include "reporting/viewer/PageViewer.h"
#include "support/MessageCatcher.h"
#include "support/ModalWatch.h"
#include "ui/Application.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>
#include <memory>
#include <stdexcept>

using namespace r13;
using framework::TCF_Preview7;
using reporting::PageViewer;

namespace {

// A listing of several A4 pages: a title and column captions on every page, one row per piece,
// "Página n de m" at the foot.
struct SampleListing {
    // 130 rows of height 7 need 910 units of detail space, which spreads the listing over several
    // pages. The tests go to pages 3 and 4 by number, so fewer rows or lower bands could break
    // them.
    static constexpr int Rows = 130;

    // The order of the names here is the order of the values in appendRow(), and the data texts
    // find their column by these names. Being declared before the report, the rows are destroyed
    // after it, so the report's pointer to them stays valid for its whole life.
    reporting::MemoryRowSource rows{{QStringLiteral("LOTE"), QStringLiteral("PECA"), QStringLiteral("PESO")}};
    reporting::Report report{QStringLiteral("amostra")};
    // Counted up by beforePrint. A value still at 1 at the end of a test proves that the report
    // was not generated a second time.
    int generations = 0;

    // Lays out the three bands, then fills the rows. Each column of the detail band starts at the
    // same x as its caption (0, 45 and 150), so moving one means moving the other.
    SampleListing()
    {
        using namespace reporting;
        report.setRowSource(&rows);
        // A fixed date and time, so that the report does not take over the clock of the test run.
        report.setPrintDateTime(QDateTime(QDate(2026, 3, 2), QTime(6, 15)));
        // The lambda holds this object's address, just as the report holds that of the rows. A
        // copied or moved SampleListing would still point at the old one, which is why the tests
        // keep it in place behind a unique_ptr.
        report.beforePrint = [this] { ++generations; };
        Band &header = report.pageHeader();
        header.setHeight(22);
        header
            .addLabel(QStringLiteral("titulo"), QStringLiteral("Mapeamento de Quartos Desossados"), 0, 2, 197,
                      8)
            .setFont(QStringLiteral("Arial"), 14, true)
            .setAlignment(Qt::AlignHCenter);
        header.addLabel(QStringLiteral("capLote"), QStringLiteral("Lote"), 0, 15, 40, 5).setBold(true);
        header.addLabel(QStringLiteral("capPeca"), QStringLiteral("Peça"), 45, 15, 40, 5).setBold(true);
        header.addLabel(QStringLiteral("capPeso"), QStringLiteral("Peso (kg)"), 150, 15, 40, 5)
            .setBold(true)
            .setAlignment(Qt::AlignRight);
        // The captions end at 15 + 5 = 20, exactly where the rule's box begins, and 20 + 1 = 21
        // still fits in the header's height of 22.
        header.addLine(QStringLiteral("regua"), LinePosition::Bottom, 0, 20, 197, 1);
        report.detail().setHeight(7);
        report.detail().addDataText(QStringLiteral("lote"), QStringLiteral("LOTE"), 0, 1, 40, 5);
        report.detail().addDataText(QStringLiteral("peca"), QStringLiteral("PECA"), 45, 1, 60, 5);
        // Three decimals, right aligned under its caption. The weights run from 40.5 to 40.5 + 16
        // = 56.5, so the thousands grouping of the format never comes into play.
        report.detail()
            .addDataText(QStringLiteral("peso"), QStringLiteral("PESO"), 150, 1, 40, 5)
            .setDisplayFormat(QStringLiteral("#,0.000"))
            .setAlignment(Qt::AlignRight);
        report.pageFooter().setHeight(8);
        // Right aligned in a box that ends at 137 + 60 = 197, the same right edge as the title and
        // the rule.
        report.pageFooter()
            .addSystemVariable(QStringLiteral("paginas"), SystemVariable::PageOfPages, 137, 2, 60, 5)
            .setAlignment(Qt::AlignRight);
        const QStringList pieces{QStringLiteral("TRASEIRO"), QStringLiteral("PONTA DE AGULHA"),
                                 QStringLiteral("DIANTEIRO")};
        // Integer division puts ten pieces in each lot, 1000 to 1012. Row 25, for example, becomes
        // lot 1002, piece 25 % 3 = 1 (PONTA DE AGULHA) and weight 40.5 + 25 % 17 = 48.5.
        for (int row = 0; row < Rows; ++row)
            rows.appendRow({QStringLiteral("%1").arg(1000 + row / 10), pieces.at(row % 3), 40.5 + row % 17});
    }
};

// Shows the preview as Execute would, but not modally and at a size the test knows, and waits
// for the page field's first entry to generate the pages.
bool open(TCF_Preview7 &preview, reporting::Report &report)
{
    // The report has to be in place before show(), since it is the focus entering the page field
    // that starts the generation.
    preview.ppViewer1()->setReport(&report);
    preview.resize(1000, 700);
    preview.show();
    // Returns false instead of using QVERIFY, which would leave only this helper and let the test
    // run on. The callers wrap the whole call in QVERIFY.
    if (!QTest::qWaitForWindowActive(&preview))
        return false;
    // Keeps the event loop running while it waits, so the generation can take place, and gives
    // false if the time runs out.
    return QTest::qWaitFor([&preview] { return preview.Executed(); });
}

// Selects the old number first so that the keys replace it: with 2 in the field, a typed 3 would
// otherwise end up beside it. The text goes in key by key and so passes the field's typing filter,
// which setText() goes round.
void typeIntoPageField(TCF_Preview7 &preview, const QString &text)
{
    preview.NumEdit1()->selectAll();
    QTest::keyClicks(preview.NumEdit1(), text);
}

} // namespace

class tst_Preview7 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void executeShowsTheFirstPageAndEscCloses();
    void showsARealPage();
    void typedPageWithEnter_data();
    void typedPageWithEnter();
    void navigationKeys_data();
    void navigationKeys();
    void zoomItems_data();
    void zoomItems();
    void pagingButtons_data();
    void pagingButtons();
    void anotherPageStartsAtItsTop_data();
    void anotherPageStartsAtItsTop();
    void ctrlASelectsThePageNumber();
    void popupMenuAndShortcuts();
    void generationErrorIsShown();
    void previewOfTheReportWindowBase();

private:
    // Declared before the window so that it outlives it even without cleanup(), as members are
    // destroyed in reverse order.
    std::unique_ptr<SampleListing> m_listing;
    std::unique_ptr<TCF_Preview7> m_preview;
    int m_lastPage = 0;
};

// Qt Test calls this before every data row too, not just once per test function, so no page, zoom
// or focus carries over from one row to the next.
void tst_Preview7::init()
{
    m_listing = std::make_unique<SampleListing>();
    m_preview = std::make_unique<TCF_Preview7>();
}

void tst_Preview7::cleanup()
{
    // The window goes first: its viewer may still hold the pointer to the listing's report that
    // open() gave it.
    m_preview.reset();
    m_listing.reset();
}

// Execute() does not return until the window is closed, so the checks on the open window run
// inside the callback, while those after the call look at what it leaves behind.
void tst_Preview7::executeShowsTheFirstPageAndEscCloses()
{
    // Connected before Execute(), or the status text sent at the start of the generation would be
    // missed.
    QSignalSpy status(m_preview->ppViewer1(), &PageViewer::statusChanged);
    // A failing check in the lambda returns from the lambda only. This flag shows the outer test
    // that the checks were passed up to the last one.
    bool checked = false;
    const test::ModalWatch watch = test::whenModalShown<TCF_Preview7>([&](TCF_Preview7 *preview) {
        // Closes the window however the lambda ends. Without it a failed check would leave the
        // window open and Execute() would never return.
        const auto closeAnyway = qScopeGuard([preview] { preview->close(); });
        QTRY_VERIFY(preview->Executed());
        QVERIFY(preview->isMaximized());
        PageViewer *viewer = preview->ppViewer1();
        QVERIFY(viewer->pageCount() >= 4);
        QCOMPARE(viewer->absolutePageNo(), 1);
        QCOMPARE(viewer->zoomSetting(), PageViewer::ZoomSetting::PageWidth);
        QCOMPARE(preview->AdrockComboBox1()->currentText(), QStringLiteral("Largura da Página"));
        QVERIFY(preview->NumEdit1()->hasFocus());
        QCOMPARE(preview->NumEdit1()->Value(), 1.0);
        QCOMPARE(preview->L_Status()->text(), QStringLiteral("Página 1 de %1").arg(viewer->pageCount()));
        QVERIFY(!status.isEmpty());
        QCOMPARE(status.first().first().toString(), QStringLiteral("Gerando página 1..."));
        QCOMPARE(m_listing->generations, 1);
        checked = true;
        // Sent to the page field, which has the focus, so this also proves that the field does not
        // keep Esc to itself.
        QTest::keyClick(preview->NumEdit1(), Qt::Key_Escape);
        QTRY_VERIFY(!preview->isVisible());
    });

    m_preview->Execute(m_listing->report);

    QVERIFY(watch.fired());
    QVERIFY(checked);
    QVERIFY(!m_preview->isVisible());
    QCOMPARE(m_preview->ppViewer1()->report(), nullptr); // not kept after the call
}

void tst_Preview7::showsARealPage()
{
    QVERIFY(open(*m_preview, m_listing->report));
    const QImage shot = m_preview->grab().toImage();
    // With the variable set, the picture is also saved to that path for a person to look at.
    // Without it nothing is written.
    if (const QByteArray path = qgetenv("R13_PREVIEW_SCREENSHOT"); !path.isEmpty())
        shot.save(QString::fromLocal8Bit(path));
    PageViewer *viewer = m_preview->ppViewer1();
    // The picture covers the whole window, so points in the viewer have to be shifted by the
    // viewer's place in it.
    const QPoint viewerTop = viewer->mapTo(m_preview.get(), QPoint(0, 0));
    // Dead space in the shadow colour above the page, white paper below it.
    QCOMPARE(shot.pixel(viewerTop + QPoint(viewer->width() / 2, PageViewer::DeadSpace / 2)),
             viewer->palette().color(QPalette::Dark).rgb());
    // Three pixels right of and below the page's top left corner, so that the point lies on the
    // paper and not on its edge.
    QCOMPARE(shot.pixel(viewerTop + QPoint(PageViewer::DeadSpace + 3, PageViewer::DeadSpace + 3)),
             QColor(Qt::white).rgb());
}

void tst_Preview7::typedPageWithEnter_data()
{
    // The texts in the error column keep %1 where the page count belongs, and the test fills it in
    // once the report is generated. An empty error means that the page is accepted.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("paste"); // true: put in as pasted, past the field's typing filter
    QTest::addColumn<int>("page");   // -1: the last page
    QTest::addColumn<QString>("error");

    QTest::newRow("page 3") << "3" << false << 3 << QString();
    // Regression: a page outside the report went to the first or last page without a word.
    QTest::newRow("0 is no page") << "0" << false << 2
                                  << QStringLiteral("A página 0 não existe: o relatório tem %1.");
    QTest::newRow("five digits fit, beyond the last")
        << "99999" << false << 2 << QStringLiteral("A página 99999 não existe: o relatório tem %1.");
    // One more than 2147483647, the largest 32-bit signed integer, so the text consists of digits
    // only and still cannot be converted.
    QTest::newRow("too big for 32 bits")
        << "2147483648" << true << 2 << QStringLiteral("'2147483648' não é um número inteiro válido.");
    QTest::newRow("a fraction") << "2,5" << true << 2
                                << QStringLiteral("'2,5' não é um número inteiro válido.");
}

// An entry leads to one of three results, told apart by the expected message: the page is shown,
// the number is valid but not a page of the report (a warning), or the text is not a whole number
// (an error).
void tst_Preview7::typedPageWithEnter()
{
    QFETCH(QString, text);
    QFETCH(bool, paste);
    QFETCH(int, page);
    QFETCH(QString, error);

    test::MessageCatcher messages;
    QVERIFY(open(*m_preview, m_listing->report));
    PageViewer *viewer = m_preview->ppViewer1();
    framework::TNumEdit *field = m_preview->NumEdit1();
    // Starting from page 2 lets a refused entry, which must leave the page alone, be told from a
    // jump to the first page or the last.
    viewer->gotoPage(2);
    const int expectedPage = page < 0 ? viewer->pageCount() : page;
    // Set up only now, so that beeps from opening the window could not be counted.
    QSignalSpy beeps(field, &framework::TNumEdit::beeped);

    if (paste)
        field->setText(text);
    else
        typeIntoPageField(*m_preview, text);
    QTest::keyClick(field, Qt::Key_Return);

    QCOMPARE(viewer->absolutePageNo(), expectedPage);
    QVERIFY(field->hasFocus());
    QCOMPARE(beeps.count(), 1); // only the Enter character, which the field refuses
    if (error.isEmpty()) {
        QCOMPARE(messages.count(), 0);
        QCOMPARE(field->Value(), double(expectedPage)); // the page really shown
    } else if (error.contains(QStringLiteral("não existe"))) {
        // Filled in two steps: "%1 páginas" takes the page count, then the result replaces the %1
        // in the error, giving a text that ends like "o relatório tem 5 páginas." for a report of
        // five pages.
        QCOMPARE(messages.texts(),
                 QStringList{error.arg(QStringLiteral("%1 páginas").arg(viewer->pageCount()))});
        QCOMPARE(messages.last().kind, ui::MessageKind::Warning);
        QCOMPARE(field->Value(), double(expectedPage)); // shown again, ready to be typed over
    } else {
        QCOMPARE(messages.texts(), QStringList{error});
        QCOMPARE(messages.last().kind, ui::MessageKind::Error);
    }
}

// Regression: a page turned to showed the part of it where the last page had been scrolled to.
// Every way to another page starts at its top; Page Up alone goes to the bottom of the page before.
void tst_Preview7::anotherPageStartsAtItsTop_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("page"); // from the bottom of page 2; -1: the last page
    QTest::newRow("Próxima") << "SpeedButton5" << 3;
    QTest::newRow("Anterior") << "SpeedButton4" << 1;
    QTest::newRow("Última") << "SpeedButton6" << -1;
    QTest::newRow("Primeira") << "SpeedButton3" << 1;
    QTest::newRow("page field") << "field" << 4;
    QTest::newRow("thumbnail") << "thumbnail" << 3;
    QTest::newRow("wheel at the bottom") << "wheel" << 3;
}

// Scrolls page 2 to its bottom, leaves it in the way the row names, and expects the new page at
// position 0 with its number in the field.
void tst_Preview7::anotherPageStartsAtItsTop()
{
    QFETCH(QString, how);
    QFETCH(int, page);

    QVERIFY(open(*m_preview, m_listing->report));
    PageViewer *viewer = m_preview->ppViewer1();
    // At this size the page is taller than the view, so there is something to scroll.
    viewer->setZoomPercentage(150);
    viewer->gotoPage(2);
    viewer->setVerticalPosition(viewer->verticalBottom());
    // If the page could not be scrolled, the later check for position 0 would pass without proving
    // anything.
    QVERIFY(viewer->verticalPosition() > 0);

    if (how == QLatin1String("field")) {
        typeIntoPageField(*m_preview, QString::number(page));
        QTest::keyClick(m_preview->NumEdit1(), Qt::Key_Return);
    } else if (how == QLatin1String("thumbnail")) {
        QListView *strip = m_preview->Thumbnails();
        // The cell can be located and clicked only once the strip is on screen.
        QTRY_VERIFY(strip->isVisible());
        // Rows of the strip count from 0 and pages from 1, so page 3 is row 2.
        const QRect cell = strip->visualRect(strip->model()->index(page - 1, 0));
        QVERIFY(cell.isValid());
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    } else if (how == QLatin1String("wheel")) {
        // A notch at the end turns the page; one more scrolls inside the new page.
        const QPoint at = viewer->viewport()->rect().center();
        // An angle delta of 120 is one notch of a common mouse wheel, and the minus sign means
        // down. The event is sent straight to the viewport, so its effect can be checked in the
        // next line.
        QWheelEvent notch(at, viewer->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewer->viewport(), &notch);
        QCOMPARE(viewer->absolutePageNo(), page);
        QCOMPARE(viewer->verticalPosition(), 0);
        QApplication::sendEvent(viewer->viewport(), &notch);
        QCOMPARE(viewer->absolutePageNo(), page);
        QVERIFY(viewer->verticalPosition() > 0);
        // Up at the top goes back to the bottom of the page before.
        viewer->setVerticalPosition(0);
        QWheelEvent back(at, viewer->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewer->viewport(), &back);
        QCOMPARE(viewer->absolutePageNo(), page - 1);
        QCOMPARE(viewer->verticalPosition(), viewer->verticalBottom());
        // The wheel case ends at the bottom of the page before, so the checks shared by the other
        // ways do not apply to it.
        return;
    } else {
        // The other values of "how" are the object names of the buttons. findChild() gives null
        // for an unknown name, which the check below catches before the click.
        auto *button = m_preview->findChild<QToolButton *>(how);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QCOMPARE(viewer->absolutePageNo(), page < 0 ? viewer->pageCount() : page);
    QCOMPARE(viewer->verticalPosition(), 0);
    QCOMPARE(m_preview->NumEdit1()->Value(), double(viewer->absolutePageNo()));
}

// Regression: Ctrl+A in the page field beeped instead of selecting the number to type over.
void tst_Preview7::ctrlASelectsThePageNumber()
{
    QVERIFY(open(*m_preview, m_listing->report));
    framework::TNumEdit *field = m_preview->NumEdit1();
    field->setFocus();
    m_preview->ppViewer1()->gotoPage(3);
    // Setting the cursor also drops any selection, so the selected text checked below can come
    // from nothing but Ctrl+A.
    field->setCursorPosition(1);
    QSignalSpy beeps(field, &framework::TNumEdit::beeped);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(beeps.count(), 0);
    QCOMPARE(field->selectedText(), QStringLiteral("3"));
    // Replaces the selected 3. If the selection were lost, the field would hold both digits and
    // Enter would not lead to page 4.
    QTest::keyClicks(field, QStringLiteral("4"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(m_preview->ppViewer1()->absolutePageNo(), 4);
}

void tst_Preview7::navigationKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("from"); // where page 3 is scrolled: top, middle or bottom
    QTest::addColumn<int>("page");     // -1: the last page
    QTest::addColumn<QString>("to");   // top, bottom, same, or steps up (-) or down (+)
    QTest::addColumn<int>("sideways"); // horizontal steps

    // Kept as int because the column is declared as int; the type streamed into a row must match
    // its column exactly. The test turns the values back into Qt's enums.
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("Page Down inside the page")
        << int(Qt::Key_PageDown) << none << "middle" << 3 << "+10" << 0;
    QTest::newRow("Page Down at the bottom") << int(Qt::Key_PageDown) << none << "bottom" << 4 << "top" << 0;
    QTest::newRow("Page Up inside the page") << int(Qt::Key_PageUp) << none << "middle" << 3 << "-10" << 0;
    QTest::newRow("Page Up at the top") << int(Qt::Key_PageUp) << none << "top" << 2 << "bottom" << 0;
    QTest::newRow("Home") << int(Qt::Key_Home) << none << "middle" << 3 << "top" << 0;
    QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << ctrl << "middle" << 1 << "top" << 0;
    // With Shift added, Ctrl+Home and Ctrl+End stay on the page, like the plain keys, and only
    // Ctrl alone changes it.
    QTest::newRow("Ctrl+Shift+Home") << int(Qt::Key_Home) << ctrlShift << "middle" << 3 << "top" << 0;
    QTest::newRow("End") << int(Qt::Key_End) << none << "middle" << 3 << "bottom" << 0;
    // Goes to the last page but shows its top, whereas End alone moves to the bottom of the
    // current page.
    QTest::newRow("Ctrl+End") << int(Qt::Key_End) << ctrl << "middle" << -1 << "top" << 0;
    QTest::newRow("Ctrl+Shift+End") << int(Qt::Key_End) << ctrlShift << "middle" << 3 << "bottom" << 0;
    // Keys on the numeric keypad carry an extra modifier, which must not hide the Ctrl.
    QTest::newRow("Ctrl+End on the keypad")
        << int(Qt::Key_End) << int(Qt::ControlModifier | Qt::KeypadModifier) << "middle" << -1 << "top" << 0;
    QTest::newRow("Up") << int(Qt::Key_Up) << none << "middle" << 3 << "-1" << 0;
    QTest::newRow("Down") << int(Qt::Key_Down) << none << "middle" << 3 << "+1" << 0;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << "middle" << 3 << "same" << -1;
    QTest::newRow("Right") << int(Qt::Key_Right) << none << "middle" << 3 << "same" << 1;
    // A key without a navigation meaning must leave page and position untouched.
    QTest::newRow("another key") << int(Qt::Key_F5) << none << "middle" << 3 << "same" << 0;
}

void tst_Preview7::navigationKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, from);
    QFETCH(int, page);
    QFETCH(QString, to);
    QFETCH(int, sideways);

    QVERIFY(open(*m_preview, m_listing->report));
    PageViewer *viewer = m_preview->ppViewer1();
    viewer->setZoomPercentage(150); // room to scroll both ways
    viewer->gotoPage(3);
    const int bottom = viewer->verticalBottom();
    // With more than 20 steps in all, the middle has at least 10 on either side. The ten steps of
    // Page Up and Page Down therefore fit, and no end of the page cuts them short.
    QVERIFY(bottom > 20 * viewer->verticalStep());
    const int start = from == QLatin1String("top")      ? 0
                      : from == QLatin1String("bottom") ? bottom
                                                        : bottom / 2;
    viewer->setVerticalPosition(start);
    // Halfway across, so that a step to the left and one to the right both have room. Reading the
    // position back afterwards shows that the viewer took it unchanged.
    const int horizontalStart = (viewer->horizontalRange() - viewer->visibleWidth()) / 2;
    viewer->setHorizontalPosition(horizontalStart);
    QCOMPARE(viewer->horizontalPosition(), horizontalStart);

    // The key goes to the page field and not to the viewer: the field holds the focus, and paging
    // has to work from there.
    QTest::keyClick(m_preview->NumEdit1(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(viewer->absolutePageNo(), page < 0 ? viewer->pageCount() : page);
    QCOMPARE(m_preview->NumEdit1()->Value(), double(viewer->absolutePageNo()));
    // Values other than the named places are signed step counts, which toInt() reads with their
    // sign: "+10" gives start + 10 steps and "-1" gives start - 1 step.
    int expected = start;
    if (to == QLatin1String("top"))
        expected = 0;
    else if (to == QLatin1String("bottom"))
        expected = bottom;
    else if (to != QLatin1String("same"))
        expected = start + to.toInt() * viewer->verticalStep();
    QCOMPARE(viewer->verticalPosition(), expected);
    QCOMPARE(viewer->horizontalPosition(), horizontalStart + sideways * viewer->horizontalStep());
}

void tst_Preview7::zoomItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("setting"); // PageViewer::ZoomSetting
    QTest::addColumn<int>("percent"); // for Percentage

    const int width = int(PageViewer::ZoomSetting::PageWidth);
    const int whole = int(PageViewer::ZoomSetting::WholePage);
    const int percentage = int(PageViewer::ZoomSetting::Percentage);
    QTest::newRow("page width") << "Largura da Página" << width << 0;
    QTest::newRow("whole page") << "Página Inteira" << whole << 0;
    QTest::newRow("normal size") << "Tamanho Normal" << percentage << 100;
    // The % after the place marker is kept as it is, so 25 gives the item "25%". The size 100 can
    // thus be reached by two items, this one and "Tamanho Normal".
    for (const int percent : {10, 25, 50, 75, 100, 150})
        QTest::newRow(qPrintable(QStringLiteral("%1%").arg(percent)))
            << QStringLiteral("%1%").arg(percent) << percentage << percent;
}

void tst_Preview7::zoomItems()
{
    QFETCH(QString, item);
    QFETCH(int, setting);
    QFETCH(int, percent);

    QVERIFY(open(*m_preview, m_listing->report));
    PageViewer *viewer = m_preview->ppViewer1();
    // Starting from a size that is not in the list means that each item has to change something
    // for the checks to pass.
    viewer->setZoomPercentage(37); // none of the items
    QComboBox *zoom = m_preview->AdrockComboBox1();
    const int index = zoom->findText(item);
    QVERIFY(index >= 0);

    // A page typed and then a click on the zoom list: leaving the field shows the page.
    typeIntoPageField(*m_preview, QStringLiteral("3"));
    QTest::mouseClick(zoom, Qt::LeftButton);
    QCOMPARE(viewer->absolutePageNo(), 3);
    QAbstractItemView *list = zoom->view();
    QTRY_VERIFY(list->isVisible());
    // Picks the item in the open list and confirms it with Enter, as a user at the keyboard does,
    // instead of setting the combo box from code.
    list->setCurrentIndex(zoom->model()->index(index, 0));
    QTest::keyClick(list, Qt::Key_Return);

    QTRY_VERIFY(m_preview->NumEdit1()->hasFocus());
    QCOMPARE(int(viewer->zoomSetting()), setting);
    // The two fitting modes take their scale from the window, so an exact percentage is expected
    // only for the fixed sizes.
    if (setting == int(PageViewer::ZoomSetting::Percentage))
        QCOMPARE(viewer->zoomPercentage(), percent);
    // The navigation keys work at once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(viewer->absolutePageNo(), viewer->pageCount());
}

void tst_Preview7::pagingButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page"); // from page 3; -1: the last page

    QTest::newRow("first") << "SpeedButton3" << 1;
    QTest::newRow("prior") << "SpeedButton4" << 2;
    QTest::newRow("next") << "SpeedButton5" << 4;
    QTest::newRow("last") << "SpeedButton6" << -1;
}

void tst_Preview7::pagingButtons()
{
    QFETCH(QString, button);
    QFETCH(int, page);

    QVERIFY(open(*m_preview, m_listing->report));
    PageViewer *viewer = m_preview->ppViewer1();
    // From page 3 "first" and "prior" lead to different pages, 1 and 2. From page 2 both would end
    // on page 1 and mixed-up buttons would go unnoticed.
    viewer->gotoPage(3);
    auto *speedButton = m_preview->findChild<QToolButton *>(button);
    QVERIFY(speedButton);

    QTest::mouseClick(speedButton, Qt::LeftButton);

    const int expected = page < 0 ? viewer->pageCount() : page;
    QCOMPARE(viewer->absolutePageNo(), expected);
    QCOMPARE(m_preview->NumEdit1()->Value(), double(expected));
    QVERIFY(m_preview->NumEdit1()->hasFocus()); // the buttons take no focus
}

void tst_Preview7::popupMenuAndShortcuts()
{
    test::MessageCatcher messages;
    QVERIFY(open(*m_preview, m_listing->report));
    QMenu *menu = m_preview->PopupMenu1();
    QStringList items;
    // Each entry becomes name|text|shortcut, and a separator has only its name, as in "N1||".
    // PortableText keeps the shortcuts the same on each platform and in each language.
    for (QAction *item : menu->actions())
        items << item->objectName() + QLatin1Char('|') + item->text() + QLatin1Char('|') +
                     item->shortcut().toString(QKeySequence::PortableText);
    QCOMPARE(items, (QStringList{"Imprime1|Imprime|Ctrl+P", "N1||", "Irparapgina1|Ir para página ...|Ctrl+G",
                                 "Zoom1|Zoom|Ctrl+Z", "N3||", "Sair1|Sair|Esc"}));

    // A right-click anywhere in the window, the page field included, opens the menu.
    for (QWidget *target :
         {m_preview->ppViewer1()->viewport(), static_cast<QWidget *>(m_preview->NumEdit1())}) {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &click);
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Escape); // closes the menu only
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(m_preview->isVisible());
        m_preview->activateWindow(); // Qt 5's offscreen platform does not give it back by itself
        QTRY_COMPARE(QApplication::activeWindow(), m_preview.get());
    }
    QComboBox *zoom = m_preview->AdrockComboBox1();
    QTest::mouseClick(zoom, Qt::LeftButton);
    QTRY_VERIFY(zoom->view()->isVisible());
    QTest::keyClick(zoom->view(), Qt::Key_Escape); // closes the list only
    QTRY_VERIFY(!zoom->view()->isVisible());
    QVERIFY(m_preview->isVisible());
    // Here Ctrl+G is pressed while the zoom list has the focus, which shows that the shortcut
    // belongs to the window and not just to the page field.
    QTest::keyClick(zoom, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(m_preview->NumEdit1()->hasFocus());

    // Ctrl+Z leaves the field for the zoom list (showing the page typed), Ctrl+G comes back
    // without generating the report again.
    typeIntoPageField(*m_preview, QStringLiteral("2"));
    QTest::keyClick(m_preview->NumEdit1(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(m_preview->AdrockComboBox1()->hasFocus());
    QCOMPARE(m_preview->ppViewer1()->absolutePageNo(), 2);
    QTest::keyClick(m_preview->AdrockComboBox1(), Qt::Key_G, Qt::ControlModifier);
    QVERIFY(m_preview->NumEdit1()->hasFocus());
    // The focus has entered the page field several times by now, and only the first entry may
    // generate the report.
    QCOMPARE(m_listing->generations, 1);

    // Ctrl+P prints: the print dialog, with or without a printer installed.
    const test::ModalWatch watch = test::whenModalShown<framework::PrintSetupDialog>(
        [](framework::PrintSetupDialog *dialog) { dialog->reject(); });
    QTest::keyClick(m_preview->NumEdit1(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(watch.fired());
    // Cancelling the print dialog is not a failure, so no message may follow and the preview stays
    // open.
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(m_preview->isVisible());
}

void tst_Preview7::generationErrorIsShown()
{
    test::MessageCatcher messages;
    // Takes the place of the counting hook from SampleListing and makes the generation fail when
    // it starts.
    m_listing->report.beforePrint = [] { throw std::runtime_error("Falha ao ler os dados do relatório."); };

    // Does not use open(), which waits for Executed() to become true; after a failed generation it
    // stays false.
    m_preview->ppViewer1()->setReport(&m_listing->report);
    m_preview->resize(1000, 700);
    m_preview->show();
    QVERIFY(QTest::qWaitForWindowActive(m_preview.get()));

    QTRY_COMPARE(messages.texts(), QStringList{QStringLiteral("Falha ao ler os dados do relatório.")});
    QCOMPARE(messages.last().kind, ui::MessageKind::Error);
    QVERIFY(!m_preview->Executed());
    QVERIFY(m_preview->isVisible());
    QCOMPARE(m_preview->ppViewer1()->pageCount(), 0);
}

// Follows a preview window created by Preview() from its opening to its deletion, including the
// global CF_Preview7 and the application's list of windows.
void tst_Preview7::previewOfTheReportWindowBase()
{
    ui::Application application;
    framework::TCF_Print_Form7 form;
    // Becomes null by itself when the window is deleted, so it can be asked safely after the
    // window is gone.
    QPointer<TCF_Preview7> shown;
    const test::ModalWatch watch = test::whenModalShown<TCF_Preview7>([&](TCF_Preview7 *preview) {
        shown = preview;
        const auto closeAnyway = qScopeGuard([preview] { preview->close(); });
        QCOMPARE(framework::CF_Preview7.data(), preview);
        // The form is passed to Preview(), but the window must not become its child.
        QCOMPARE(preview->parent(), nullptr);
        QVERIFY(application.windows() == std::vector<QWidget *>{preview});
        QTRY_VERIFY(preview->Executed());
        preview->PopupMenu1()->actions().last()->trigger(); // Sair
        QTRY_VERIFY(!preview->isVisible());
    });

    form.Preview(&form, m_listing->report);

    QVERIFY(watch.fired());
    QVERIFY(shown);
    QCOMPARE(m_listing->generations, 1);
    // The window is closed but not yet deleted at this point. No event loop runs in between, so
    // the pending deferred deletion has to be carried out by hand before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shown);
    QVERIFY(!framework::CF_Preview7);
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc file included below is needed for
// the build.
QTEST_MAIN(tst_Preview7)
#include "tst_preview7.moc"
