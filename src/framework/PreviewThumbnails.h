#pragma once

#include <QListView>
#include <memory>

namespace r13::reporting {
class PageSet;
class PageThumbnailModel;
class PageViewer;
} // namespace r13::reporting

namespace r13::framework {

// The strip of small pages beside the preview's page. Only the pages in sight are drawn (a
// report of thousands of pages costs what a dozen cost), the page shown is marked and kept in
// sight, and a click shows the page clicked. It never takes the focus, so the keys stay with the
// page field.
class PreviewThumbnails : public QListView {
    Q_OBJECT

public:
    explicit PreviewThumbnails(reporting::PageViewer *viewer, QWidget *parent = nullptr);
    ~PreviewThumbnails() override;

    reporting::PageThumbnailModel *thumbnailModel() const { return m_model; }

private:
    // The viewer's page changed, or its pages did (a new generation).
    void followViewer(int absolutePageNo);

    reporting::PageViewer *m_viewer;
    reporting::PageThumbnailModel *m_model;
    std::shared_ptr<const reporting::PageSet> m_pages;
};

} // namespace r13::framework
