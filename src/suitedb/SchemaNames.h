#pragma once

#include <QString>
#include <QStringList>

namespace r13::suitedb {

// The suite's Oracle schemas. In the embedded file SCHEMA.TABLE is the table SCHEMA_TABLE and a
// routine SCHEMA.[PACKAGE.]NAME is the SQL function SCHEMA_[PACKAGE_]NAME.
const QStringList &suiteSchemas();
bool isSuiteSchema(const QString &name);
// Packages whose routines the embedded database provides (KEPLO.PKG_KEPLO, ...), as "SCHEMA.PACKAGE".
bool isSuitePackage(const QString &schema, const QString &package);
// Joins the parts of an Oracle name with "_", upper-cased: ("keplo_pec", "pesagem_desossa")
// gives KEPLO_PEC_PESAGEM_DESOSSA.
QString embeddedName(const QStringList &oracleParts);

} // namespace r13::suitedb
