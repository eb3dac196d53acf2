#pragma once

#include <QString>
#include <QStringList>

namespace r13::db {

// How a QtSql connection to the suite's Oracle is configured. It holds the password: never log
// or show any of it.
struct OracleConnectOptions {
    QString driver;         // "QOCI", "QODBC" or the tests' stand-in
    QString databaseName;   // TNS name / easy-connect text, or an ODBC connection string
    QString userName;       // for QSqlDatabase::setUserName (empty when inside databaseName)
    QString password;       // for QSqlDatabase::setPassword (empty when inside databaseName)
    QString connectOptions; // QSqlDatabase::setConnectOptions

    friend bool operator==(const OracleConnectOptions &, const OracleConnectOptions &) = default;
};

// Default ODBC driver name when R13_ODBC_DRIVER is not set.
inline constexpr const char defaultOdbcDriver[] = "Oracle in instantclient";

// The Qt driver the tests register to stand in for Oracle; production never has it.
inline constexpr const char oracleStandInDriver[] = "R13ORACLESTANDIN";

// The stand-in when `availableDrivers` has it (the server name is then the suite file it runs on),
// QOCI when it has that, else QODBC through the ODBC driver `odbcDriver` (Oracle's in production). Values put
// into the ODBC string are brace-quoted when they could end or add an attribute; the user and the password go
// into it, an empty one left out.
OracleConnectOptions oracleConnectOptions(const QString &serverName, const QString &userName,
                                          const QString &password, const QStringList &availableDrivers,
                                          const QString &odbcDriver);

// The ODBC driver name: R13_ODBC_DRIVER when set, else the one installed ODBC driver whose name
// contains "Oracle" when there is exactly one, else the default.
QString odbcDriverSetting();
// The same choice from the variable's value and the installed Oracle ODBC drivers.
QString chooseOdbcDriver(const QString &fromEnvironment, const QStringList &oracleDrivers);

// What a user reads when the driver `options.driver` cannot be loaded: for QODBC the ODBC driver
// name looked for, how to name another with R13_ODBC_DRIVER, and the installed Oracle drivers.
QString missingDriverMessage(const QString &server, const OracleConnectOptions &options,
                             const QString &odbcDriver, const QStringList &oracleDrivers);

// An ODBC attribute value as written in a connection string: as is, or in braces with "}" doubled.
QString odbcValue(const QString &value);

} // namespace r13::db
