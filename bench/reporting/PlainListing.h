#pragma once

#include "reporting/model/RowSource.h"

#include <QString>

// The floor for any renderer: the same listing drawn with bare QPainter calls onto the same PDF
// device, without an engine in between.
namespace r13::reporting::demo {

void writePlainListing(const RowSource &rows, const QString &path);

} // namespace r13::reporting::demo
