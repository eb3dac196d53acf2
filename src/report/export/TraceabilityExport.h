#pragma once

#include "reporting/output/SafeFileWriter.h"

#include <QByteArray>
#include <QString>

namespace r13::reporting {
class RowSource;
}

namespace r13::report {

// The report's quarters as the traceability service's "carcass with weight and lot" records
// (the ListaCarcacaPesoLote map), one JSON array in UTF-8. A report row becomes a record when it
// is a carcass's quarter, that is when it has a slaughter sequence; pieces without one (lots
// weighed piece by piece) are not carcasses and are left out. The row's columns feed the map's:
//   DATA_ABATE        <- DATA_ABATE (slaughter date)
//   SEQUENCIA         <- SEQUENCIA_ABATE
//   CARCACA           <- BANDA, side A as 1 and B as 2
//   PESO              <- PESO (kilograms)
//   ID_LOTE_ECOTRACE  <- LOTE (the slaughter lot's sequence)
struct TraceabilityRecords {
    QByteArray json;
    int records = 0;
    int leftOut = 0; // rows without a slaughter sequence
};

// Throws std::invalid_argument for a value the map's type cannot take.
TraceabilityRecords traceabilityRecords(const reporting::RowSource &rows);

// Writes them to `path` as they are read, whole or not at all (the returned json stays empty);
// throws reporting::ReportError, and what reading the rows throws stops the file.
// `run` may take the last step, to the disk, to a thread of its own.
TraceabilityRecords writeTraceabilityJson(const QString &path, const reporting::RowSource &rows,
                                          const reporting::SafeFileWriter::CommitRunner &run = {});

} // namespace r13::report
