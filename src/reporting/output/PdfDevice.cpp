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

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>

namespace r13::reporting {

namespace {

// A target that is not a regular file (a pipe, standard output) cannot take back what was written:
// the writer, which may give up part-way, writes such a target through a temporary file.
bool replaceable(const QString &path)
{
    const QFileInfo info(path);
    return !info.exists() || info.isFile();
}

void copy(QIODevice &from, SafeFileWriter &to)
{
    if (!from.seek(0)) {
        to.fail(from.errorString());
        return;
    }
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(1 << 20);
        if (chunk.isEmpty() || to.device()->write(chunk) != chunk.size()) {
            to.fail(chunk.isEmpty() ? from.errorString() : to.device()->errorString());
            return;
        }
    }
}

void paint(const PageSet &pages, const PageRange &range, const QString &path, SafeFileWriter &file)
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

} // namespace

void PdfDevice::write(const PageSet &pages, const QString &path, int fromPage, int toPage)
{
    const PageRange range = PageRange::of(pages, fromPage, toPage);
    if (!replaceable(path)) {
        // Opened once: a pipe's reader takes the first close for the end.
        SafeFileWriter file(path);
        QTemporaryFile staged;
        if (!staged.open())
            throw ReportError(
                QStringLiteral("Não foi possível criar um arquivo temporário: %1").arg(staged.errorString()));
        try {
            PdfWriter::write(pages, range, staged);
            if (staged.error() != QFileDevice::NoError)
                file.fail(staged.errorString());
            else
                copy(staged, file);
        } catch (const PdfUnsupported &) {
            paint(pages, range, path, file);
        }
        file.commit();
        return;
    }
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
    SafeFileWriter file(path);
    paint(pages, PageRange::of(pages, fromPage, toPage), path, file);
    file.commit();
}

} // namespace r13::reporting
