#include "framework/PreviewPrint.h"

#include "framework/RequestProgress.h"
#include "reporting/layout/PageSet.h"
#include "reporting/model/ReportError.h"
#include "reporting/output/PageArchive.h"
#include "reporting/output/PdfDevice.h"
#include "reporting/output/PrinterDevice.h"
#include "ui/FileDialogs.h"
#include "ui/FileFolders.h"

#include <QFileDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace r13::framework {

namespace {

// The file of a file destination, without a word: off the window's thread no message may show.
void writeFile(const reporting::PageSet &pages, const PrintRequest &request)
{
    if (request.destination == PrintRequest::Destination::PdfFile)
        reporting::PdfDevice::write(pages, request.path, request.fromPage, request.toPage);
    else
        reporting::PageArchive::save(pages, request.path, request.fromPage, request.toPage);
}

} // namespace

std::optional<PrintRequest> askPrintRequest(QWidget *parent, int pageCount, const QString &documentName)
{
    PrintSetupDialog dialog(pageCount, documentName, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.request();
}

void printPages(const reporting::PageSet &pages, const PrintRequest &request)
{
    if (request.destination != PrintRequest::Destination::Printer) {
        writeFile(pages, request);
        ui::fileWritten(request.path);
        return;
    }
    if (request.printerName.isEmpty() || QPrinterInfo::printerInfo(request.printerName).isNull())
        throw reporting::ReportError(
            request.printerName.isEmpty()
                ? QStringLiteral("Nenhuma impressora está instalada neste computador.")
                : QStringLiteral("A impressora \"%1\" não foi encontrada.").arg(request.printerName));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(request.printerName);
    reporting::PrinterDevice::print(pages, printer, request.fromPage, request.toPage);
}

void printPagesWithProgress(QWidget *parent, std::shared_ptr<const reporting::PageSet> pages,
                            const PrintRequest &request)
{
    // A printer's device belongs to the window's thread.
    if (request.destination == PrintRequest::Destination::Printer) {
        printPages(*pages, request);
        return;
    }
    RequestProgress progress(parent);
    printPagesWithProgress(progress, std::move(pages), request);
}

void printPagesWithProgress(RequestProgress &progress, std::shared_ptr<const reporting::PageSet> pages,
                            const PrintRequest &request)
{
    if (request.destination == PrintRequest::Destination::Printer) {
        printPages(*pages, request);
        return;
    }
    {
        // Ended before the message, which would otherwise open over a finished progress window.
        const RequestProgress::Stretch writing(progress, RequestProgress::Work::Writing);
        progress.runAside([pages = std::move(pages), request] { writeFile(*pages, request); });
    }
    ui::fileWritten(request.path);
}

std::shared_ptr<reporting::PageSet> askReportFile(QWidget *parent, QString *integrityNote)
{
    QFileDialog dialog(parent, QStringLiteral("Abrir relatório"), ui::startFolder(),
                       QStringLiteral("Arquivos de relatório (*.r13);;Todos os arquivos (*)"));
    dialog.setObjectName(QStringLiteral("AbrirRelatorio"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    ui::useBrazilianFileFormats(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return nullptr;
    RequestProgress progress(parent);
    const RequestProgress::Stretch reading(progress, RequestProgress::Work::Opening);
    // Shared with the reading thread, which a Cancelar leaves to finish on its own.
    struct Opened {
        std::shared_ptr<reporting::PageSet> pages;
        reporting::PageArchive::Integrity integrity = reporting::PageArchive::Integrity::Checked;
    };
    auto opened = std::make_shared<Opened>();
    progress.runAside([opened, path = dialog.selectedFiles().constFirst()] {
        opened->pages = reporting::PageArchive::load(path, &opened->integrity);
    });
    if (integrityNote)
        *integrityNote = reporting::PageArchive::integrityNote(opened->integrity);
    return opened->pages;
}

} // namespace r13::framework
