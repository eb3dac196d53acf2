#include "framework/PreviewPrint.h"

#include "reporting/layout/PageSet.h"
#include "reporting/model/ReportError.h"
#include "reporting/output/PageArchive.h"
#include "reporting/output/PdfDevice.h"
#include "reporting/output/PrinterDevice.h"
#include "ui/FileFolders.h"
#include "ui/Messages.h"

#include <QDir>
#include <QFileDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace r13::framework {

namespace {

// A file gives no sign of its own, unlike a printer: say where it went.
void fileWritten(const QString &path)
{
    ui::rememberFolder(path);
    ui::showMessage(ui::MessageKind::Information,
                    QStringLiteral("Arquivo gravado: %1").arg(QDir::toNativeSeparators(path)));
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
    switch (request.destination) {
    case PrintRequest::Destination::PdfFile:
        reporting::PdfDevice::write(pages, request.path, request.fromPage, request.toPage);
        fileWritten(request.path);
        return;
    case PrintRequest::Destination::ReportFile:
        reporting::PageArchive::save(pages, request.path, request.fromPage, request.toPage);
        fileWritten(request.path);
        return;
    case PrintRequest::Destination::Printer:
        break;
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

std::shared_ptr<reporting::PageSet> askReportFile(QWidget *parent, QString *integrityNote)
{
    QFileDialog dialog(parent, QStringLiteral("Abrir relatório"), ui::startFolder(),
                       QStringLiteral("Arquivos de relatório (*.r13);;Todos os arquivos (*)"));
    dialog.setObjectName(QStringLiteral("AbrirRelatorio"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return nullptr;
    auto integrity = reporting::PageArchive::Integrity::Checked;
    std::shared_ptr<reporting::PageSet> pages =
        reporting::PageArchive::load(dialog.selectedFiles().constFirst(), &integrity);
    if (integrityNote)
        *integrityNote = reporting::PageArchive::integrityNote(integrity);
    return pages;
}

} // namespace r13::framework
