#pragma once

#include "report/layout/RelatorioParametros.h"

#include <QString>
#include <functional>
#include <memory>

namespace r13::db {
class Connection;
}

namespace r13::reporting {
class PageSet;
}

namespace r13::report {

class DeboningMapData;
class DeboningMapReport;

// How a window's file outputs run. `step` hears the rows written to the file now and then (what it
// throws stops the output, no file is written); `aside` runs what cannot stop now and then (packing
// a workbook), maybe on a thread of its own (it owns what it touches). Empty: inline.
struct OutputSteps {
    std::function<void(qint64 done, qint64 total)> step;
    std::function<void(std::function<void()> work)> aside;
};

// The deboning map of a report window or of a batch request, without a widget: the report, its
// data on one connection, and the hooks that give it the company's logo and the legend while it
// generates. Each request opens the data for its snapshot; the outputs then print that request.
class DeboningMapRun {
public:
    DeboningMapRun();
    ~DeboningMapRun();
    DeboningMapRun(const DeboningMapRun &) = delete;
    DeboningMapRun &operator=(const DeboningMapRun &) = delete;

    // Reads the report rows for `request` on `connection` (the first request's connection serves
    // every later one and must outlive this object), then whether the footer prints the date of
    // issue for the chosen line's company `codigoEmpresa`, and hands the report the snapshot with
    // that flag. Returns the flag. Refuses first (session::CompanyRefused) when the session's
    // company or the line's is one the user may not reach. Throws DbError; the report then keeps
    // the last snapshot.
    bool open(db::Connection &connection, RelatorioParametros request, double codigoEmpresa);

    // The open request's pages, and the files of its outputs, each whole or not at all: the PDF;
    // an .xlsx workbook with the report and, when the legend is printed, the legend; a CSV file of
    // the report rows; its carcasses as traceability records (JSON). Throw DbError, ReportError.
    std::shared_ptr<reporting::PageSet> generate();
    void writePdf(const QString &path);
    void writeSpreadsheet(const QString &path, const OutputSteps &steps = {});
    void writeCsv(const QString &path, const OutputSteps &steps = {});
    void writeTraceability(const QString &path, const OutputSteps &steps = {});

    DeboningMapReport &report() const { return *m_report; }
    // Once a request has opened it, else nullptr.
    DeboningMapData *data() const { return m_data.get(); }

private:
    QString legendGapText();

    std::unique_ptr<DeboningMapData> m_data;
    std::unique_ptr<DeboningMapReport> m_report;
    RelatorioParametros m_request;
};

} // namespace r13::report
