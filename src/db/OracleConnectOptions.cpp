#include "db/OracleConnectOptions.h"

#include <QtGlobal>

namespace r13::db {

QString odbcValue(const QString &value)
{
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{')) &&
                       !value.contains(QLatin1Char('}')) && !value.contains(QLatin1Char('=')) &&
                       value.trimmed() == value;
    if (plain)
        return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

OracleConnectOptions oracleConnectOptions(const QString &serverName, const QString &userName,
                                          const QStringList &availableDrivers, const QString &odbcDriver)
{
    OracleConnectOptions options;
    options.userName = userName;
    if (availableDrivers.contains(QStringLiteral("QOCI"))) {
        options.driver = QStringLiteral("QOCI");
        options.databaseName = serverName;
        // The report fetches every row; a larger prefetch saves round trips.
        options.connectOptions = QStringLiteral("OCI_ATTR_PREFETCH_ROWS=1000");
        return options;
    }
    options.driver = QStringLiteral("QODBC");
    // The driver name always goes in braces, as ODBC writes it; DBQ and UID only when they must.
    // QODBC appends ";UID=" and ";PWD=" unquoted, so the user travels in our string instead
    // and only the password is left to QODBC.
    QString driverName = odbcDriver;
    driverName.replace(QLatin1Char('}'), QStringLiteral("}}"));
    options.databaseName = QStringLiteral("DRIVER={%1};DBQ=%2").arg(driverName, odbcValue(serverName));
    if (!userName.isEmpty())
        options.databaseName += QStringLiteral(";UID=") + odbcValue(userName);
    options.userName.clear();
    return options;
}

QString odbcDriverSetting()
{
    const QString fromEnv = qEnvironmentVariable("R13_ODBC_DRIVER");
    return fromEnv.isEmpty() ? QString::fromLatin1(defaultOdbcDriver) : fromEnv;
}

} // namespace r13::db
