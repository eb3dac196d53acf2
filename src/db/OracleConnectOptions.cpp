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
                                          const QString &password, const QStringList &availableDrivers,
                                          const QString &odbcDriver)
{
    OracleConnectOptions options;
    if (availableDrivers.contains(QStringLiteral("QOCI"))) {
        options.driver = QStringLiteral("QOCI");
        options.databaseName = serverName;
        options.userName = userName;
        options.password = password;
        // The report fetches every row; a larger prefetch saves round trips.
        options.connectOptions = QStringLiteral("OCI_ATTR_PREFETCH_ROWS=1000");
        return options;
    }
    options.driver = QStringLiteral("QODBC");
    // The driver name always goes in braces, as ODBC writes it; the other values only when they
    // must. QODBC appends ";UID=" and ";PWD=" unquoted, so that a password such as
    // "x;UID=other" would log in as another user: user and password travel in our string.
    QString driverName = odbcDriver;
    driverName.replace(QLatin1Char('}'), QStringLiteral("}}"));
    options.databaseName = QStringLiteral("DRIVER={%1};DBQ=%2").arg(driverName, odbcValue(serverName));
    if (!userName.isEmpty())
        options.databaseName += QStringLiteral(";UID=") + odbcValue(userName);
    if (!password.isEmpty())
        options.databaseName += QStringLiteral(";PWD=") + odbcValue(password);
    return options;
}

QString odbcDriverSetting()
{
    const QString fromEnv = qEnvironmentVariable("R13_ODBC_DRIVER");
    return fromEnv.isEmpty() ? QString::fromLatin1(defaultOdbcDriver) : fromEnv;
}

} // namespace r13::db
