#pragma once

#include "framework/PrintSetupDialog.h"

#include <memory>
#include <optional>

class QWidget;

namespace r13::reporting {
class PageSet;
}

namespace r13::framework {

class RequestProgress;

// Asks where the report goes and which pages (PrintSetupDialog); nothing when the person cancels.
// `pageCount` is 0 while the pages are not laid out yet.
std::optional<PrintRequest> askPrintRequest(QWidget *parent, int pageCount, const QString &documentName);

// Sends the requested pages to the printer's queue, or writes them to the file (whole or not at
// all), then says that it was written and remembers its folder. Throws ReportError with a
// Portuguese message.
void printPages(const reporting::PageSet &pages, const PrintRequest &request);

// printPages from a window: a file is written on a thread of its own while a progress window
// (RequestProgress) serves the window's events; its Cancelar leaves no file and throws EAbort.
void printPagesWithProgress(QWidget *parent, std::shared_ptr<const reporting::PageSet> pages,
                            const PrintRequest &request);
// The same within a request that already tells its progress: its window goes on showing, now
// for the writing.
void printPagesWithProgress(RequestProgress &progress, std::shared_ptr<const reporting::PageSet> pages,
                            const PrintRequest &request);

// Asks for a report file saved before and reads it (on a thread of its own, with a progress
// window whose Cancelar throws EAbort); null when the person cancels the file dialog.
// `integrityNote` gets what the viewer should say about the file's checksum
// (PageArchive::integrityNote). Throws ReportError for a file that is missing, foreign, damaged
// or beyond the format's limits.
std::shared_ptr<reporting::PageSet> askReportFile(QWidget *parent, QString *integrityNote = nullptr);

} // namespace r13::framework
