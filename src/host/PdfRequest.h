#pragma once

#include <QByteArray>
#include <QString>

namespace r13::host {

class Library;

// R13RenderPdf: fills a new report window, never shown, from `optionsText` (the filter options
// of DeboningMapFilters, system 8-bit encoding) and writes the report to the PDF file `outPath`
// (complete or not at all). Lines "xlsx=PATH", "csv=PATH" and "json=PATH" of the options text
// also write the request's rows to a workbook, a CSV file and traceability records (each whole or
// not at all); with one of them `outPath` may be empty, and no PDF is written. A message the window would
// show (an unknown family or qualification, a reversed period) fails the request with that message instead of
// waiting for a user. Throws with a Portuguese message on any failure.
void renderPdf(Library &library, const QByteArray &optionsText, const QString &outPath);

} // namespace r13::host
