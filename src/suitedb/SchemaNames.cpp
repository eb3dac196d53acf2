#include "suitedb/SchemaNames.h"

namespace r13::suitedb {

const QStringList &suiteSchemas()
{
    static const QStringList schemas = {QStringLiteral("KEPLO"),     QStringLiteral("KEPLO_PEC"),
                                        QStringLiteral("KEPLO_PCP"), QStringLiteral("KEPLO_FIS"),
                                        QStringLiteral("KEPLO_MAT"), QStringLiteral("KEPLO_VEN")};
    return schemas;
}

bool isSuiteSchema(const QString &name)
{
    return suiteSchemas().contains(name, Qt::CaseInsensitive);
}

bool isSuitePackage(const QString &schema, const QString &package)
{
    static const QStringList packages = {QStringLiteral("KEPLO.PKG_KEPLO"),
                                         QStringLiteral("KEPLO_PEC.PKG_ORDEM_COMPRA_GADO"),
                                         QStringLiteral("KEPLO_PEC.PKG_DESTINO_ABATE")};
    return packages.contains(schema + QLatin1Char('.') + package, Qt::CaseInsensitive);
}

QString embeddedName(const QStringList &oracleParts)
{
    return oracleParts.join(QLatin1Char('_')).toUpper();
}

} // namespace r13::suitedb
