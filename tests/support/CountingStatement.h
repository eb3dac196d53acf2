#pragma once

#include <QStringList>

namespace r13::test {

// Counts to `n` in the database itself: long before it yields its one row when n is large, so a
// test can stop or cancel it on the way.
inline QStringList countTo(qint64 n)
{
    return {
        QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1)").arg(n),
        QStringLiteral("SELECT COUNT(*) AS TOTAL FROM c")};
}

} // namespace r13::test
