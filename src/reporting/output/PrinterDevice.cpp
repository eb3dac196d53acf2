#include "reporting/output/PrinterDevice.h"

#include "reporting/layout/PageRange.h"
#include "reporting/layout/PageSet.h"
#include "reporting/model/ReportError.h"
#include "reporting/model/Units.h"
#include "reporting/output/PageLayoutFor.h"
#include "reporting/output/PagePainter.h"
#include "reporting/output/TextShaper.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace r13::reporting {

bool PrinterDevice::hasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void PrinterDevice::print(const PageSet &pages, QPrinter &printer, int fromPage, int toPage)
{
    // Without printers Qt quietly turns a native printer into a PDF one with no file.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    if (!toFile && (!hasPrinter() || printer.printerName().isEmpty()))
        throw ReportError(QStringLiteral("Nenhuma impressora está instalada neste computador."));
    const PageRange range = PageRange::of(pages, fromPage, toPage);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutFor(pages.pageSize()));
    if (!pages.title().isEmpty())
        printer.setDocName(pages.title());
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão em \"%1\".")
                              .arg(toFile ? printer.outputFileName() : printer.printerName()));
    const double pixelsPerMillimetre = printer.resolution() / MillimetresPerInch;
    TextShaper shaper;
    for (int number = range.first; number <= range.last; ++number) {
        if (number > range.first && !printer.newPage()) {
            printer.abort();
            throw ReportError(QStringLiteral("A impressão falhou na página %1.").arg(number));
        }
        PagePainter::paintPage(pages, number - 1, painter, QPointF(0, 0), pixelsPerMillimetre, &shaper);
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("A impressão não foi concluída."));
}

} // namespace r13::reporting
