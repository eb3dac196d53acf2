#include "reporting/PdfDevice.h"

#include "reporting/PageLayoutFor.h"
#include "reporting/PagePainter.h"
#include "reporting/PageSet.h"
#include "reporting/ReportError.h"
#include "reporting/SafeFileWriter.h"
#include "reporting/Units.h"

#include <QPainter>
#include <QPdfWriter>

namespace r13::reporting {

void PdfDevice::write(const PageSet &pages, const QString &path)
{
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
        for (int i = 0; i < pages.pageCount(); ++i) {
            if (i > 0 && !writer.newPage()) {
                file.fail(QStringLiteral("falha ao iniciar a página %1.").arg(i + 1));
                break;
            }
            PagePainter::paintPage(pages, i, painter, QPointF(0, 0), pixelsPerMillimetre);
        }
        painter.end();
    }
    file.commit();
}

} // namespace r13::reporting
