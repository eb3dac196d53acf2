#pragma once

#include "db/BoundValue.h"
#include "db/RowSet.h"
#include "db/TypeMapping.h"

#include <functional>
#include <vector>

namespace r13::db {

// What one open connection runs statements through. Each run prepares, binds, executes and
// fetches every row, and releases the driver's statement before it returns or throws.
class Backend {
public:
    // Told the rows read so far, often while a statement works (also before its first row
    // where the driver allows). Whatever it throws stops the statement and leaves run().
    using Progress = std::function<void(qint64 rowsRead)>;

    virtual ~Backend() = default;
    // `sql` is the statement as the application wrote it; every parameter in it has a value
    // in `values`. `progress` may be empty. Throws DbError.
    virtual StatementResult run(const QString &sql, const ParamValues &values, const QList<MapRule> &rules,
                                const Progress &progress) = 0;
    // Runs `before` in order, then `sql`, with nothing of the session's between them; gives
    // `sql`'s result. A failure stops the unit.
    virtual StatementResult runUnit(const std::vector<SqlStatement> &before, const QString &sql,
                                    const ParamValues &values, const QList<MapRule> &rules,
                                    const Progress &progress)
    {
        for (const SqlStatement &statement : before)
            run(statement.sql, statement.values, rules, progress);
        return run(sql, values, rules, progress);
    }
    // Asks the server to stop the statement running now, from any thread; one that has ended or
    // not yet started is left alone. The statement then fails as the driver reports it.
    virtual void interrupt() {}
};

} // namespace r13::db
