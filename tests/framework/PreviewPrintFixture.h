#pragma once

// A demo listing of several pages laid out once, a preview window over it, and answers to the
// print dialog; shared by the tests that print from the preview.

#include "framework/PrintSetupDialog.h"
#include "framework/U_Preview7.h"
#include "reporting/layout/PageSet.h"
#include "reporting/output/PageImage.h"
#include "reporting/viewer/PageViewer.h"
#include "support/DemoReport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

namespace r13::test {

struct PreviewPrintFixture {
    reporting::demo::DemoReport demo = reporting::demo::make(400);
    std::unique_ptr<framework::TCF_Preview7> preview;

    // Shows the preview (not modally) and waits until it generated the pages.
    bool open()
    {
        preview = std::make_unique<framework::TCF_Preview7>();
        preview->ppViewer1()->setReport(demo.report.get());
        preview->resize(1000, 700);
        preview->show();
        return QTest::qWaitForWindowActive(preview.get()) &&
               QTest::qWaitFor([this] { return preview->Executed(); });
    }
    const reporting::PageSet &pages() const { return *preview->ppViewer1()->pages(); }
};

// Fills the print dialog: the destination (a printer's queue, or a file), and a range (0 for all).
inline void answerPrintDialog(framework::PrintSetupDialog *dialog, framework::PrintRequest::Destination where,
                              const QString &target, int from = 0, int to = 0)
{
    using Destination = framework::PrintRequest::Destination;
    if (where == Destination::Printer) {
        dialog->printerChoice()->setChecked(true);
        dialog->printers()->setCurrentText(target);
    } else {
        (where == Destination::PdfFile ? dialog->pdfChoice() : dialog->reportFileChoice())->setChecked(true);
        dialog->fileName()->setText(target);
    }
    if (from > 0) {
        dialog->fromPage()->setValue(from);
        dialog->toPage()->setValue(to);
    }
    dialog->accept();
}

// Whether two laid-out pages hold the same items with the same styles, and paint the same.
inline bool samePage(const reporting::PageSet &a, int pageA, const reporting::PageSet &b, int pageB)
{
    const auto &left = a.page(pageA).items;
    const auto &right = b.page(pageB).items;
    if (left.size() != right.size())
        return false;
    for (size_t i = 0; i < left.size(); ++i) {
        const reporting::PageItem &x = left[i];
        const reporting::PageItem &y = right[i];
        if (x.kind != y.kind || x.text != y.text || !qFuzzyCompare(1 + x.x, 1 + y.x) ||
            !qFuzzyCompare(1 + x.y, 1 + y.y) || !qFuzzyCompare(1 + x.width, 1 + y.width) ||
            !qFuzzyCompare(1 + x.height, 1 + y.height) || a.name(x) != b.name(y))
            return false;
        const reporting::ItemStyle &sx = a.style(x);
        const reporting::ItemStyle &sy = b.style(y);
        if (sx.fontFamily != sy.fontFamily || sx.bold != sy.bold || sx.alignment != sy.alignment ||
            sx.textColor != sy.textColor || sx.fillColor != sy.fillColor)
            return false;
    }
    const QSize size(420, 594);
    return reporting::renderPageImage(a, pageA, size) == reporting::renderPageImage(b, pageB, size);
}

} // namespace r13::test
