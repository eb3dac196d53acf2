#pragma once

#include <QString>

namespace r13::reporting {

class PageSet;

// Writes laid-out pages to a PDF file: the whole file or none (an error leaves no half file and
// an existing file untouched). Throws ReportError with the reason.
class PdfDevice {
public:
    static void write(const PageSet &pages, const QString &path);
};

} // namespace r13::reporting
