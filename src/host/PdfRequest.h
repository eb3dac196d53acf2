#pragma once

#include <QByteArray>
#include <QString>

namespace r13::host {

class Library;

// R13RenderPdf: renders the report for `optionsText` (the filter options of DeboningMapFilters,
// system 8-bit encoding) to the PDF file `outPath` (complete or not at all), without a window: the
// options become the request's filters, unnamed ones as a fresh report window has them. Lines
// "xlsx=PATH", "csv=PATH" and "json=PATH" of the options text also write the request's rows to a
// workbook, a CSV file and traceability records (each whole or not at all); with one of them
// `outPath` may be empty, and no PDF is written. What the window would tell its user (an unknown
// line, family or qualification, a reversed period) fails the request with that message; nothing
// waits for a user. Throws with a Portuguese message on any failure.
void renderPdf(Library &library, const QByteArray &optionsText, const QString &outPath);

} // namespace r13::host
