#include "report/request/DeboningMapRun.h"

#include "report/export/ExportTable.h"
#include "report/export/SpreadsheetExport.h"
#include "report/export/TraceabilityExport.h"
#include "report/layout/DeboningMapData.h"
#include "report/layout/DeboningMapReport.h"
#include "report/layout/LegendReconciliation.h"
#include "reporting/output/PdfDevice.h"
#include "session/CompanyCheck.h"
#include "session/DatabaseRoutines.h"

namespace r13::report {

namespace {

// The report rows read for a file, telling `steps` every few hundred rows.
class SteppedRows : public reporting::RowSource {
public:
    SteppedRows(const reporting::RowSource &rows, const OutputSteps &steps) : m_rows(rows), m_steps(steps) {}

    int rowCount() const override { return m_rows.rowCount(); }
    int fieldCount() const override { return m_rows.fieldCount(); }
    int fieldIndex(const QString &name) const override { return m_rows.fieldIndex(name); }
    QVariant value(int row, int field) const override
    {
        if (row != m_lastRow && m_steps.step && row % 256 == 0)
            m_steps.step(row, m_rows.rowCount());
        m_lastRow = row;
        return m_rows.value(row, field);
    }

private:
    const reporting::RowSource &m_rows;
    const OutputSteps &m_steps;
    mutable int m_lastRow = -1;
};

void runAside(const OutputSteps &steps, std::function<void()> work)
{
    if (steps.aside)
        steps.aside(std::move(work));
    else
        work();
}

} // namespace

DeboningMapRun::DeboningMapRun()
{
    DeboningMapHooks hooks;
    hooks.loadLogo = [] { return session::CarregaLogotipoEmpresa(); };
    hooks.openLegend = [this](const RelatorioParametros &p) { return m_data->openLegend(p); };
    hooks.legendGaps = [this](const RelatorioParametros &p) {
        return queryLegendGaps(m_data->Q_Relatorio.connection(), p);
    };
    m_report = std::make_unique<DeboningMapReport>(std::move(hooks));
}

DeboningMapRun::~DeboningMapRun() = default;

bool DeboningMapRun::open(db::Connection &connection, RelatorioParametros request, double codigoEmpresa)
{
    // The logo is the session company's and the lines are the chosen line's company's: neither may
    // be a plant the user cannot reach (a right may have been taken since the choice was made).
    session::checkCurrentCompany(connection);
    if (codigoEmpresa != 0)
        session::checkCompany(connection, codigoEmpresa);
    if (!m_data)
        m_data = std::make_unique<DeboningMapData>(connection);
    m_report->setPipeline(&m_data->ppBDEPipeline1);
    m_data->openReport(request);
    if (m_data->cds_Relatorio.rowCount() == 0)
        DeboningMapData::readLineHeader(connection, request);
    request.ImprimiDataEmissao = DeboningMapData::readPrintsIssueDate(connection, codigoEmpresa);
    m_request = request;
    m_report->setParameters(request);
    return request.ImprimiDataEmissao;
}

std::shared_ptr<reporting::PageSet> DeboningMapRun::generate()
{
    return m_report->generate();
}

void DeboningMapRun::writePdf(const QString &path)
{
    reporting::PdfDevice::write(*generate(), path);
}

// The line the paper prints under the legend, for the open request.
QString DeboningMapRun::legendGapText()
{
    const PiecesAndWeight report = reportTotals(m_data->ppBDEPipeline1);
    const PiecesAndWeight legend = legendTotals(*m_data->openLegend(m_request));
    if (legendGapLine(report, legend, {}).isEmpty())
        return QString();
    return legendGapLine(report, legend, queryLegendGaps(m_data->Q_Relatorio.connection(), m_request));
}

// The rows go to the files as they are read, never held as a table: a year of quarters would
// double the memory the report holds.
void DeboningMapRun::writeSpreadsheet(const QString &path, const OutputSteps &steps)
{
    // The workbook's scratch folder is held by a lock file, which the system syncs to the disk.
    auto made = std::make_shared<std::shared_ptr<XlsxWorkbook>>();
    runAside(steps, [made, path] { *made = std::make_shared<XlsxWorkbook>(path); });
    const std::shared_ptr<XlsxWorkbook> book = std::move(*made);
    book->beginTable(reportTableHeading(m_request));
    reportRows(SteppedRows(m_data->ppBDEPipeline1, steps), m_request,
               [&book](const ExportRow &row) { book->addRow(row); });
    book->endTable({});
    if (m_request.CkB_ExibirLegenda) {
        const QString gap = legendGapText();
        if (m_data->ppBDEPipeline2.rowCount() > 0)
            book->addTable(legendTable(m_data->ppBDEPipeline2, m_request, gap));
    }
    // Packing the workbook cannot stop now and then.
    runAside(steps, [book] { book->commit(); });
}

void DeboningMapRun::writeCsv(const QString &path, const OutputSteps &steps)
{
    CsvFile file(path, reportTableHeading(m_request).columns);
    reportRows(SteppedRows(m_data->ppBDEPipeline1, steps), m_request,
               [&file](const ExportRow &row) { file.addRow(row); });
    file.commit(steps.aside);
}

void DeboningMapRun::writeTraceability(const QString &path, const OutputSteps &steps)
{
    writeTraceabilityJson(path, SteppedRows(m_data->ppBDEPipeline1, steps), steps.aside);
}

} // namespace r13::report
