#pragma once

#include "reporting/output/TextShaper.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QRectF>
#include <memory>

class QPrinter;

namespace r13::reporting {

class PageSet;
class Report;

// Shows laid-out pages one at a time, with page-width, whole-page or percentage zoom and real
// scroll bars. Only the page in view is painted, whatever the report's length. Errors (from the
// report's generation or from printing) are thrown to the caller, never shown here.
class PageViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit PageViewer(QWidget *parent = nullptr);
    ~PageViewer() override;

    // The report generate() runs; not owned.
    Report *report() const { return m_report; }
    void setReport(Report *report) { m_report = report; }
    // Generates the report's pages into the viewer and shows the first page. Emits statusChanged
    // while pages are produced. Keeps the pages shown before if generation throws.
    void generate();

    // Shows pages laid out elsewhere (e.g. reopened from an archive), from the first page.
    void setPages(std::shared_ptr<const PageSet> pages);
    std::shared_ptr<const PageSet> pages() const { return m_pages; }
    int pageCount() const;

    // The page shown, counted from 1 over the whole report; 0 when there are no pages.
    int absolutePageNo() const { return m_page; }
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // Another page than the one shown starts at its top. Numbers outside the report clamp to its
    // first or last page.
    void gotoPage(int absolutePageNo);

    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomSetting(ZoomSetting setting);
    // Percent of the paper's real size; setting it switches to ZoomSetting::Percentage.
    int zoomPercentage() const { return m_zoomPercentage; }
    void setZoomPercentage(int percent);
    // Screen pixels per millimetre of paper at the current zoom.
    double pixelsPerMillimetre() const;
    // Empty room around the page, pixels.
    static constexpr int DeadSpace = 30;

    // The scroll bars of the page area, in pixels (Page Up/Down, Home and End use them).
    int verticalPosition() const;
    void setVerticalPosition(int pixels);
    int verticalStep() const;
    // The height of the page with its dead space; the position's end is this minus the visible height.
    int verticalRange() const;
    int verticalBottom() const;
    int horizontalPosition() const;
    void setHorizontalPosition(int pixels);
    int horizontalStep() const;
    int horizontalRange() const;
    int visibleHeight() const;
    int visibleWidth() const;

    QString status() const { return m_status; }

    // Marks an area of a page (a find hit), goes to that page and scrolls the area into view.
    // The mark shows while its page is in view, until it is cleared or other pages are set.
    // Page from 1; the area in millimetres on the paper.
    void showMarkedArea(int absolutePageNo, const QRectF &millimetres);
    void clearMarkedArea();
    // 0 when nothing is marked.
    int markedPage() const { return m_markedPage; }
    QRectF markedArea() const { return m_markedArea; }

    // Prints on a printer already set up; a page range chosen on it is honoured.
    void printTo(QPrinter &printer);

    // A picture of a page (from 1) that fits in `size`: the thumbnails.
    QImage thumbnail(int absolutePageNo, const QSize &size) const;

Q_SIGNALS:
    void pageChanged(int absolutePageNo);
    void statusChanged(const QString &status);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QSize contentSize() const;
    QRect pageRect() const;
    void updateScrollBars();
    void setStatus(const QString &status);
    void showPage(int absolutePageNo, bool force);

    Report *m_report = nullptr;
    std::shared_ptr<const PageSet> m_pages;
    int m_page = 0;
    int m_wheelAtEnd = 0; // wheel turned at a page's end, toward the next or prior page
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_zoomPercentage = 100;
    QString m_status;
    int m_markedPage = 0;
    QRectF m_markedArea;
    TextShaper m_shaper; // kept between paints: turning back to a page shapes nothing again
};

} // namespace r13::reporting
