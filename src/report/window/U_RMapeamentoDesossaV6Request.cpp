// The preview, print and PDF requests of the deboning-map window.
#include "framework/PreviewPrint.h"
#include "framework/RequestProgress.h"
#include "framework/U_Preview7.h"
#include "report/layout/DeboningMapReport.h"
#include "report/request/DeboningMapRun.h"
#include "report/window/LargeRequestCheck.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "ui/Abort.h"
#include "ui/Messages.h"
#include "ui/WaitCursor.h"

#include <QDateTimeEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QToolButton>
#include <optional>

namespace r13::report {

void TF_RMapeamentoDesossaV6::B_VisualizaClick(QObject *Sender)
{
    if (Sender != B_Visualiza() && Sender != B_Imprime())
        return;
    // Shows how far a long request has come, with a way to cancel it.
    framework::RequestProgress progress(this, connection(), report().ppRelatorio);
    prepareReport(&progress, true);
    if (Sender == B_Visualiza())
        showPreview();
    else
        printOnPrinter(progress);
}

void TF_RMapeamentoDesossaV6::printToPdf(const QString &path)
{
    prepareReport(nullptr);
    const ui::WaitCursor wait;
    m_run->writePdf(path);
}

void TF_RMapeamentoDesossaV6::prepareReport(framework::RequestProgress *progress, bool askIfLarge)
{
    using Stretch = framework::RequestProgress::Stretch;
    checkOrderLines();
    // One snapshot of the filters serves the whole request: the preview is modal.
    const RequestFilters filters = requestFilters();
    RelatorioParametros request;
    try {
        request = prepareRequest(filters, m_fields);
    } catch (const DeboningPeriodReversed &) {
        ui::showMessage(ui::MessageKind::Information, DeboningPeriodReversed::message());
        cxDateEditDataDesossaInicial()->setFocus();
        ui::Abort();
    }
    const LargeRequestLimits limits = largeRequestLimitsFor(this);
    if (askIfLarge && (limits.rows > 0 || limits.pages > 0)) {
        std::optional<qint64> rows;
        {
            const ui::WaitCursor wait;
            std::optional<Stretch> checking;
            if (progress)
                checking.emplace(*progress, framework::RequestProgress::Work::Checking);
            rows = largeRequestRows(connection(), request, limits);
            if (checking)
                checking->finish();
        }
        if (rows && progress)
            progress->handOver(); // the question is the request's own
        if (rows && !confirmLargeRequest(this, *rows))
            ui::Abort();
    }

    const ui::WaitCursor wait;
    std::optional<Stretch> reading;
    if (progress)
        reading.emplace(*progress);
    m_fields.ImprimiDataEmissao = m_run->open(connection(), request, filters.codigoEmpresaLinha);
    if (reading)
        reading->finish();
}

void TF_RMapeamentoDesossaV6::showPreview()
{
    const QPointer<framework::TCF_Preview7> preview = new framework::TCF_Preview7(this);
    const auto release = qScopeGuard([preview] {
        framework::CF_Preview7 = nullptr;
        delete preview.data();
    });
    framework::CF_Preview7 = preview;
    preview->Execute(report().ppRelatorio);
}

void TF_RMapeamentoDesossaV6::printOnPrinter(framework::RequestProgress &progress)
{
    // Where to, before the pages are laid out: their number is not known yet.
    progress.handOver();
    const std::optional<framework::PrintRequest> request =
        framework::askPrintRequest(this, 0, report().ppRelatorio.title());
    if (!request)
        return;
    std::shared_ptr<reporting::PageSet> pages;
    {
        const ui::WaitCursor wait;
        pages = m_run->generate();
    }
    // A file is written off the window's thread, under the request's own progress window.
    framework::printPagesWithProgress(progress, std::move(pages), *request);
}

} // namespace r13::report
