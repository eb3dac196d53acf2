#include "reporting/output/PdfDevice.h"

#include "reporting/layout/PageRange.h"
#include "reporting/layout/PageSet.h"
#include "reporting/model/ReportError.h"
#include "reporting/model/Units.h"
#include "reporting/output/PageLayoutFor.h"
#include "reporting/output/PagePainter.h"
#include "reporting/output/PdfFile.h"
#include "reporting/output/PdfWriter.h"
#include "reporting/output/SafeFileWriter.h"
#include "reporting/output/TextShaper.h"

#include <QPainter>
#include <QPdfWriter>

namespace r13::reporting {

void PdfDevice::write(const PageSet &pages, const QString &path, int fromPage, int toPage)
{
    const PageRange range = PageRange::of(pages, fromPage, toPage);
    {
        SafeFileWriter file(path);
        try {
            PdfWriter::write(pages, range, *file.device());
            file.commit();
            return;
        } catch (const PdfUnsupported &) {
            // Drawn by the painter below; the file writer discards what was written.
        }
    }
    writeWithPainter(pages, path, fromPage, toPage);
}

void PdfDevice::writeWithPainter(const PageSet &pages, const QString &path, int fromPage, int toPage)
{
    const PageRange range = PageRange::of(pages, fromPage, toPage);
    SafeFileWriter file(path);
    {
        QPdfWriter writer(file.device());
        writer.setTitle(pages.title());
        writer.setCreator(QStringLiteral("R13"));
        writer.setResolution(1200);
        writer.setPageLayout(pageLayoutFor(pages.pageSize()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(QStringLiteral("Não foi possível gerar o PDF \"%1\".").arg(path));
        const double pixelsPerMillimetre = writer.resolution() / MillimetresPerInch;
        TextShaper shaper;
        for (int number = range.first; number <= range.last; ++number) {
            if (number > range.first && !writer.newPage()) {
                file.fail(QStringLiteral("falha ao iniciar a página %1.").arg(number));
                break;
            }
            PagePainter::paintPage(pages, number - 1, painter, QPointF(0, 0), pixelsPerMillimetre, &shaper);
        }
        painter.end();
    }
    file.commit();
}

} // namespace r13::reporting
