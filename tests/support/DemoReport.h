#pragma once

#include "reporting/model/MemoryRowSource.h"
#include "reporting/model/Report.h"

#include <memory>

// A grouped plant listing shared by the reporting tests and benchmarks: deboned quarters by entry
// date, production order and inspection code, with a legend sub-report. Deterministic for a seed.
namespace r13::reporting::demo {

struct DemoReport {
    std::unique_ptr<MemoryRowSource> rows;
    std::unique_ptr<MemoryRowSource> legend;
    std::unique_ptr<Report> report;
};

std::unique_ptr<MemoryRowSource> makeRows(int count, quint32 seed = 13);
std::unique_ptr<MemoryRowSource> makeLegend();
// The report over `rows` and `legend` (not owned).
std::unique_ptr<Report> makeReport(RowSource *rows, RowSource *legend);
DemoReport make(int rowCount, quint32 seed = 13);

} // namespace r13::reporting::demo
