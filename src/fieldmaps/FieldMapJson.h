#pragma once

#include "fieldmaps/FieldMap.h"

#include <QJsonObject>
#include <QVariantMap>

namespace r13::fieldmaps {

// Turns one data-set row into a record of the traceability interface: every entry of `map`, in
// its order, becomes the entry's API key with the row's value of its column (found ignoring
// case) in the entry's JSON type. Written forms:
//   tpString    text; numbers without a fractional part are written without one
//   tpInteger   a JSON number without a fraction (rounded)
//   tpNumeric   a JSON number with a decimal point, rounded to 3 decimals
//   tpMoney     a JSON number rounded to 2 decimals
//   tpBoolean   true or false (a number is true when not 0; text "S", "1", "true")
//   tpDate      text "yyyy-MM-dd"
//   tpDateTime  text "yyyy-MM-ddTHH:mm:ss" (local time of the plant, no zone)
// An empty value, a column the row lacks and the entries without a source column (a single
// blank) are sent as JSON null, so the record always carries every key of the map. A value that
// cannot take the entry's type throws std::invalid_argument naming the column.
QJsonObject recordFromRow(const FieldMap &map, const QVariantMap &row);

} // namespace r13::fieldmaps
