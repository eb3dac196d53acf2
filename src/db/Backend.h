#pragma once

#include "db/BoundValue.h"
#include "db/RowSet.h"
#include "db/TypeMapping.h"

namespace r13::db {

// What one open connection runs statements through. Each run prepares, binds, executes and
// fetches every row, and releases the driver's statement before it returns or throws.
class Backend {
public:
    virtual ~Backend() = default;
    // `sql` is the statement as the application wrote it; every parameter in it has a value
    // in `values`. Throws DbError.
    virtual StatementResult run(const QString &sql, const ParamValues &values,
                                const QList<MapRule> &rules) = 0;
};

} // namespace r13::db
