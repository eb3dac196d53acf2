/*
 * Shows one page of a laid-out report in a scrollable, zoomable viewport and turns pages by call
 * or by wheel. Generated pages and pages set from outside take the same path, which resets the
 * page, the mark and the scroll bars before announcing page 1. The scale in pixels per millimetre
 * is worked out afresh from zoom, paper and viewport on each request, and the scroll ranges, the
 * page rectangle, the mark and the painting all derive from it. Whatever changes one of those
 * inputs must therefore update the scroll bars and repaint.
 */
#include "reporting/viewer/PageViewer.h"

#include "reporting/layout/PageSet.h"
#include "reporting/layout/ReportGenerator.h"
#include "reporting/model/ReportError.h"
#include "reporting/model/Units.h"
#include "reporting/output/PageImage.h"
#include "reporting/output/PagePainter.h"
#include "reporting/output/PrinterDevice.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace r13::reporting {

namespace {

// Arrow keys and the wheel move this much paper.
constexpr double StepMillimetres = 5.0;
constexpr int StatusEveryPages = 10;
// One notch of a mouse wheel (QWheelEvent::angleDelta).
constexpr int WheelNotch = 120;

} // namespace

PageViewer::PageViewer(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setBackgroundRole(QPalette::Dark);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    // The viewer takes no keyboard focus, neither by click nor by Tab; the scroll position
    // accessors let other code move it.
    setFocusPolicy(Qt::NoFocus);
}

PageViewer::~PageViewer() = default;

int PageViewer::pageCount() const
{
    return m_pages ? m_pages->pageCount() : 0;
}

void PageViewer::generate()
{
    if (!m_report)
        throw ReportError(QStringLiteral("Nenhum relatório foi associado à visualização."));
    ReportGenerator generator(*m_report);
    generator.setProgress([this](int pages) {
        // Reports page 1 at once, then 10, 20, 30 and so on, so the status does not change for
        // each page.
        if (pages == 1 || pages % StatusEveryPages == 0)
            setStatus(QStringLiteral("Gerando página %1...").arg(pages));
    });
    auto pages = generator.generate();
    // Reached only when generation has returned, so an exception leaves the former pages, page
    // number and mark in place.
    setPages(std::move(pages));
}

void PageViewer::setPages(std::shared_ptr<const PageSet> pages)
{
    m_pages = std::move(pages);
    // Page 0 differs from any real page, so showPage() below also scrolls back to the top when
    // page 1 was already in view.
    m_page = 0;
    m_markedPage = 0;
    updateScrollBars();
    // Forced for the sake of an empty set: its page number 0 equals m_page, and without force the
    // status would not be cleared nor pageChanged(0) emitted.
    showPage(1, true);
    viewport()->update();
}

void PageViewer::showPage(int absolutePageNo, bool force)
{
    const int count = pageCount();
    // std::clamp needs its lower bound not above the upper one, so an empty report is handled
    // apart. In a report of 10 pages, 12 becomes 10 and 0 becomes 1; priorPage() on page 1 thus
    // ends at the test below without a signal.
    const int page = count == 0 ? 0 : std::clamp(absolutePageNo, 1, count);
    if (page == m_page && !force)
        return;
    // A page turned to starts at its top, wherever the last one was scrolled to.
    if (page != m_page)
        verticalScrollBar()->setValue(0);
    m_page = page;
    viewport()->update();
    setStatus(count == 0 ? QString() : QStringLiteral("Página %1 de %2").arg(page).arg(count));
    Q_EMIT pageChanged(page);
}

void PageViewer::firstPage()
{
    showPage(1, false);
}

void PageViewer::priorPage()
{
    showPage(m_page - 1, false);
}

void PageViewer::nextPage()
{
    showPage(m_page + 1, false);
}

void PageViewer::lastPage()
{
    showPage(pageCount(), false);
}

void PageViewer::gotoPage(int absolutePageNo)
{
    showPage(absolutePageNo, false);
}

void PageViewer::setZoomSetting(ZoomSetting setting)
{
    m_zoomSetting = setting;
    updateScrollBars();
    viewport()->update();
}

void PageViewer::setZoomPercentage(int percent)
{
    m_zoomPercentage = std::clamp(percent, 1, 1000);
    m_zoomSetting = ZoomSetting::Percentage;
    updateScrollBars();
    viewport()->update();
}

double PageViewer::pixelsPerMillimetre() const
{
    const QSizeF paper = m_pages ? m_pages->pageSize() : QSizeF(210.0, 297.0);
    const double room = 2.0 * DeadSpace;
    // With a viewport 900 pixels wide and paper of 210 mm this is (900 - 60) / 210 = 4 pixels per
    // millimetre. The floor of 1 pixel keeps the scale above zero when the viewport is narrower
    // than the dead space.
    const double byWidth = std::max(1.0, viewport()->width() - room) / paper.width();
    switch (m_zoomSetting) {
    case ZoomSetting::PageWidth:
        return byWidth;
    case ZoomSetting::WholePage:
        // The smaller scale wins, so both sides fit: 654 pixels of height for 297 mm give (654 -
        // 60) / 297 = 2, which beats a width scale of 4.
        return std::min(byWidth, std::max(1.0, viewport()->height() - room) / paper.height());
    case ZoomSetting::Percentage:
        break;
    }
    // Real size by the screen's logical resolution: at 96 dpi, 100 percent is about 3.78 pixels
    // per millimetre.
    return m_zoomPercentage / 100.0 * logicalDpiX() / MillimetresPerInch;
}

QSize PageViewer::contentSize() const
{
    const QSizeF paper = m_pages ? m_pages->pageSize() : QSizeF(210.0, 297.0);
    const double scale = pixelsPerMillimetre();
    return QSize(int(std::lround(paper.width() * scale)) + 2 * DeadSpace,
                 int(std::lround(paper.height() * scale)) + 2 * DeadSpace);
}

// The page in viewport coordinates, without its dead space. Scrolling moves it the other way: with
// the vertical bar at 200 its top lies at 30 - 200 = -170.
QRect PageViewer::pageRect() const
{
    const QSize content = contentSize();
    const QSize page = content - QSize(2 * DeadSpace, 2 * DeadSpace);
    // A page narrower than the view sits in its middle.
    const int left = content.width() < viewport()->width() ? (viewport()->width() - page.width()) / 2
                                                           : DeadSpace - horizontalScrollBar()->value();
    const int top = content.height() < viewport()->height() ? (viewport()->height() - page.height()) / 2
                                                            : DeadSpace - verticalScrollBar()->value();
    return QRect(QPoint(left, top), page);
}

void PageViewer::updateScrollBars()
{
    // Page width depends on whether the vertical bar takes room, so settle in two rounds.
    for (int round = 0; round < 2; ++round) {
        const QSize content = contentSize();
        const QSize view = viewport()->size();
        const int step = std::max(1, int(std::lround(StepMillimetres * pixelsPerMillimetre())));
        // The range is what does not fit: content 1248 pixels high in a view of 648 scrolls from 0
        // to 600, and content that fits gets a range of 0.
        verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
        verticalScrollBar()->setPageStep(std::max(1, view.height()));
        verticalScrollBar()->setSingleStep(step);
        horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
        horizontalScrollBar()->setPageStep(std::max(1, view.width()));
        horizontalScrollBar()->setSingleStep(step);
    }
}

int PageViewer::verticalPosition() const
{
    return verticalScrollBar()->value();
}

void PageViewer::setVerticalPosition(int pixels)
{
    verticalScrollBar()->setValue(pixels);
}

int PageViewer::verticalStep() const
{
    return verticalScrollBar()->singleStep();
}

int PageViewer::verticalRange() const
{
    // The whole content height, not the bar's maximum; that one is verticalBottom().
    return contentSize().height();
}

int PageViewer::verticalBottom() const
{
    return verticalScrollBar()->maximum();
}

int PageViewer::horizontalPosition() const
{
    return horizontalScrollBar()->value();
}

void PageViewer::setHorizontalPosition(int pixels)
{
    horizontalScrollBar()->setValue(pixels);
}

int PageViewer::horizontalStep() const
{
    return horizontalScrollBar()->singleStep();
}

int PageViewer::horizontalRange() const
{
    return contentSize().width();
}

int PageViewer::visibleHeight() const
{
    return viewport()->height();
}

int PageViewer::visibleWidth() const
{
    return viewport()->width();
}

void PageViewer::showMarkedArea(int absolutePageNo, const QRectF &millimetres)
{
    // Goes first because turning the page resets the vertical position, which would undo the
    // scrolling below. It also clamps the number, so the mark is stored under the page really
    // shown, or under 0, meaning no mark, when there are no pages.
    gotoPage(absolutePageNo);
    m_markedPage = m_page;
    m_markedArea = millimetres;
    // Bring the area into view a third from the top, or not move at all when it already shows.
    const double s = pixelsPerMillimetre();
    // Content coordinates, which scroll values can be compared with directly, unlike the viewport
    // coordinates of pageRect(). At 4 pixels per millimetre, an area 200 mm down starts at 30 +
    // 800 = 830.
    const QRect area = QRectF(DeadSpace + millimetres.x() * s, DeadSpace + millimetres.y() * s,
                              millimetres.width() * s, millimetres.height() * s)
                           .toAlignedRect();
    const QSize view = viewport()->size();
    QScrollBar *vertical = verticalScrollBar();
    // For a top at 830 in a view 600 high with the bar at 0, the new value is 830 - 200 = 630. The
    // bar itself limits values to its range, so areas near an edge of the page need no special
    // case.
    if (area.top() < vertical->value() || area.bottom() > vertical->value() + view.height())
        vertical->setValue(area.top() - view.height() / 3);
    QScrollBar *horizontal = horizontalScrollBar();
    if (area.left() < horizontal->value() || area.right() > horizontal->value() + view.width())
        horizontal->setValue(area.left() - view.width() / 4);
    viewport()->update();
}

void PageViewer::clearMarkedArea()
{
    if (m_markedPage == 0)
        return;
    m_markedPage = 0;
    viewport()->update();
}

void PageViewer::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged(m_status);
}

void PageViewer::printTo(QPrinter &printer)
{
    if (!m_pages)
        return;
    const bool range = printer.printRange() == QPrinter::PageRange;
    setStatus(QStringLiteral("Imprimindo..."));
    // QPrinter counts pages from 1; 0 and 0 are passed when no page range was chosen on it.
    PrinterDevice::print(*m_pages, printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
    setStatus(QStringLiteral("Página %1 de %2").arg(m_page).arg(pageCount()));
}

QImage PageViewer::thumbnail(int absolutePageNo, const QSize &size) const
{
    // Pages count from 1 here and from 0 in the renderer. Without pages the result is a null
    // image.
    return m_pages ? renderPageImage(*m_pages, absolutePageNo - 1, size) : QImage();
}

void PageViewer::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    if (!m_pages || m_page < 1) {
        painter.fillRect(event->rect(), palette().color(QPalette::Dark));
        return;
    }
    // Each pixel filled once: the page covers most of the view, and filling it twice costs as much
    // as painting its texts.
    const QRect page = pageRect();
    const QRect shadow = page.translated(3, 3);
    // Three areas that do not overlap: the dark surroundings, the strip of shadow 3 pixels wide at
    // the right and bottom, then the white page.
    for (const QRect &rect : QRegion(event->rect()).subtracted(QRegion(page).united(shadow)))
        painter.fillRect(rect, palette().color(QPalette::Dark));
    for (const QRect &rect : QRegion(shadow).subtracted(page).intersected(event->rect()))
        painter.fillRect(rect, palette().color(QPalette::Shadow));
    painter.fillRect(page.intersected(event->rect()), Qt::white);
    // Keeps texts and the mark from spilling over the paper's edge into areas already filled.
    painter.setClipRect(page.intersected(event->rect()));
    const double scale = pixelsPerMillimetre();
    PagePainter::paintPage(*m_pages, m_page - 1, painter, page.topLeft(), scale, &m_shaper);
    // Drawn after the page so that it lies over the texts; its translucent fill leaves them
    // readable. Both share one scale and origin, so the mark stays in place at any zoom.
    if (m_markedPage == m_page) {
        const QRectF mark(page.left() + m_markedArea.x() * scale, page.top() + m_markedArea.y() * scale,
                          m_markedArea.width() * scale, m_markedArea.height() * scale);
        // A highlighter's stroke over the text, with a rim that still shows at small zooms.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(230, 120, 0), 2));
        painter.setBrush(QColor(255, 220, 0, 110));
        painter.drawRect(mark.adjusted(-2, -1, 2, 1));
    }
}

void PageViewer::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The page-width and whole-page scales follow the viewport's size, so the ranges and steps
    // have to be worked out again.
    updateScrollBars();
}

void PageViewer::wheelEvent(QWheelEvent *event)
{
    // At a page's end the wheel goes on into the next page, at its top; at a page's top back into
    // the page before, at its bottom. A full notch at the end is needed, so a touch pad's trickle
    // does not race through the report.
    const int delta = event->angleDelta().y();
    const QScrollBar *bar = verticalScrollBar();
    // When the page fits the view, the bar's minimum and maximum are both 0, so it counts as being
    // at both ends and the wheel turns pages directly.
    const bool down = delta < 0 && bar->value() >= bar->maximum() && m_page < pageCount();
    const bool up = delta > 0 && bar->value() <= bar->minimum() && m_page > 1;
    if (event->modifiers() != Qt::NoModifier || (!down && !up)) {
        // Ordinary scrolling drops what had gathered, so reaching an end again calls for another
        // full notch.
        m_wheelAtEnd = 0;
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    event->accept();
    // Three touch pad steps of -40 add up to -120 and turn one page; a step the other way takes
    // away from the sum.
    m_wheelAtEnd += delta;
    if (std::abs(m_wheelAtEnd) < WheelNotch)
        return;
    m_wheelAtEnd = 0;
    if (down) {
        nextPage();
    } else {
        priorPage();
        // Must follow priorPage(), which sets the position to the top of the page it turns to.
        setVerticalPosition(verticalBottom());
    }
}

void PageViewer::scrollContentsBy(int, int)
{
    // Nothing is shifted on screen: pageRect() reads the bars at the next paint, so a repaint is
    // all that scrolling needs.
    viewport()->update();
}

} // namespace r13::reporting
