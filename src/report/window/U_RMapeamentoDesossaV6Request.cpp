// The preview, print and PDF requests of the deboning-map window.
#include "framework/NumEdit.h"
#include "framework/PreviewPrint.h"
#include "framework/RequestProgress.h"
#include "framework/U_Preview7.h"
#include "report/layout/DeboningMapData.h"
#include "report/layout/DeboningMapReport.h"
#include "report/window/FilterConversions.h"
#include "report/window/FilterLists.h"
#include "report/window/LargeRequestCheck.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "reporting/output/PdfDevice.h"
#include "session/DatabaseRoutines.h"
#include "ui/Abort.h"
#include "ui/Messages.h"
#include "ui/WaitCursor.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QToolButton>
#include <optional>
#include <stdexcept>

namespace r13::report {

void TF_RMapeamentoDesossaV6::B_VisualizaClick(QObject *Sender)
{
    if (Sender != B_Visualiza() && Sender != B_Imprime())
        return;
    // Shows how far a long request has come, with a way to cancel it.
    framework::RequestProgress progress(this, connection(), m_report->ppRelatorio);
    prepareReport(&progress, true);
    if (Sender == B_Visualiza())
        showPreview();
    else
        printOnPrinter();
}

void TF_RMapeamentoDesossaV6::printToPdf(const QString &path)
{
    prepareReport(nullptr);
    std::shared_ptr<reporting::PageSet> pages;
    {
        const ui::WaitCursor wait;
        pages = m_report->generate();
    }
    reporting::PdfDevice::write(*pages, path);
}

void TF_RMapeamentoDesossaV6::prepareReport(framework::RequestProgress *progress, bool askIfLarge)
{
    MontarFiltroOP();

    if (cbFiltrarDataDesossa()->isChecked() &&
        cxDateEditDataDesossaInicial()->dateTime() > cxDateEditDataDesossaFinal()->dateTime()) {
        ui::showMessage(ui::MessageKind::Information,
                        QStringLiteral("Data Final maior do que a data Inicial !"));
        cxDateEditDataDesossaInicial()->setFocus();
        ui::Abort();
    }

    const double familia = edtFamilia()->Value();
    if (familia != 0) {
        const db::TaggedValue referencia = session::BuscaValorCampo(
            QStringLiteral("keplo_pcp.familia"), QStringLiteral("referencia_rastreabilidade"),
            QStringLiteral("codigo_familia"), QString(), db::TaggedValue::real(familia));
        if (referencia.tag() != db::VariantTag::Null)
            m_referenciaRastreabilidade = referenceFromText(referencia.payload().toString(), familia);
    } else {
        m_referenciaRastreabilidade = 0;
    }

    const std::optional<double> linha = m_lists ? m_lists->currentLine() : std::nullopt;
    if (!linha)
        throw ConversionError(
            QStringLiteral("Nenhuma linha de produção selecionada: escolha uma linha em "
                           "\"Linha Produção\" (o usuário precisa ter acesso a pelo menos uma)."));

    // One snapshot of the filters serves the whole request: the preview is modal.
    RelatorioParametros request = reportParameters();
    if (askIfLarge && !largeRequestAccepted(this, connection(), request))
        ui::Abort();

    const ui::WaitCursor wait;
    std::optional<framework::RequestProgress::Stretch> reading;
    if (progress)
        reading.emplace(*progress);
    if (!m_data)
        m_data = std::make_unique<DeboningMapData>(connection());
    m_report->setPipeline(&m_data->ppBDEPipeline1);
    m_data->openReport(request);
    m_imprimiDataEmissao =
        DeboningMapData::readPrintsIssueDate(connection(), m_lists->currentLineCompany().value_or(0.0));
    request.ImprimiDataEmissao = m_imprimiDataEmissao;
    m_report->setParameters(request);
}

void TF_RMapeamentoDesossaV6::showPreview()
{
    const QPointer<framework::TCF_Preview7> preview = new framework::TCF_Preview7(this);
    const auto release = qScopeGuard([preview] {
        framework::CF_Preview7 = nullptr;
        delete preview.data();
    });
    framework::CF_Preview7 = preview;
    preview->Execute(m_report->ppRelatorio);
}

void TF_RMapeamentoDesossaV6::printOnPrinter()
{
    // Where to, before the pages are laid out: their number is not known yet.
    const std::optional<framework::PrintRequest> request =
        framework::askPrintRequest(this, 0, m_report->ppRelatorio.title());
    if (!request)
        return;
    std::shared_ptr<reporting::PageSet> pages;
    {
        const ui::WaitCursor wait;
        pages = m_report->generate();
    }
    framework::printPages(*pages, *request);
}

} // namespace r13::report
