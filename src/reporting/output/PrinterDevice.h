#pragma once

class QPrinter;

namespace r13::reporting {

class PageSet;

// Prints laid-out pages on a QPrinter set up by the caller (usually through the print dialog).
class PrinterDevice {
public:
    // True when the system has at least one printer.
    static bool hasPrinter();
    // Prints pages `fromPage` to `toPage` (from 1, inclusive; 0 for "first" and "last"), clamped to
    // the report. Sets the printer's paper to the report's. Throws ReportError when no printer is
    // installed (for a printer that is not a file), the range holds no page, or printing cannot
    // start.
    static void print(const PageSet &pages, QPrinter &printer, int fromPage = 0, int toPage = 0);
};

} // namespace r13::reporting
