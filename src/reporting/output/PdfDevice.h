#pragma once

#include <QString>

namespace r13::reporting {

class PageSet;

// Writes laid-out pages to a PDF file: the whole file or none (an error leaves no half file and
// an existing file untouched). Throws ReportError with the reason.
class PdfDevice {
public:
    // Pages `fromPage` to `toPage` (from 1; 0 for "first" and "last"), as PrinterDevice::print.
    static void write(const PageSet &pages, const QString &path, int fromPage = 0, int toPage = 0);
    // The same through a painter on Qt's PDF device: slower, but it draws anything a painter
    // draws. write() falls back to it for what its own writer cannot draw.
    static void writeWithPainter(const PageSet &pages, const QString &path, int fromPage = 0, int toPage = 0);
};

} // namespace r13::reporting
