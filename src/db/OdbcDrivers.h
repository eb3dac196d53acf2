#pragma once

#include <QStringList>

namespace r13::db {

// Names of the ODBC drivers that the driver manager of this process knows (its own bitness on
// Windows), as SQLDrivers lists them; empty when no driver manager can be loaded.
QStringList installedOdbcDrivers();

// Those of `installed` whose names contain "Oracle", in their order.
QStringList oracleOdbcDrivers(const QStringList &installed);

} // namespace r13::db
