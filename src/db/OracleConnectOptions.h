#pragma once

#include <QString>
#include <QStringList>

namespace r13::db {

// How a QtSql connection to the suite's Oracle is configured. It holds the password: never log
// or show any of it.
struct OracleConnectOptions {
    QString driver;         // "QOCI" or "QODBC"
    QString databaseName;   // TNS name / easy-connect text, or an ODBC connection string
    QString userName;       // for QSqlDatabase::setUserName (empty when inside databaseName)
    QString password;       // for QSqlDatabase::setPassword (empty when inside databaseName)
    QString connectOptions; // QSqlDatabase::setConnectOptions

    friend bool operator==(const OracleConnectOptions &, const OracleConnectOptions &) = default;
};

// Default ODBC driver name when R13_ODBC_DRIVER is not set.
inline constexpr const char defaultOdbcDriver[] = "Oracle in instantclient";

// QOCI when `availableDrivers` has it, else QODBC through the ODBC driver `odbcDriver` (Oracle's
// in production). Values put into the ODBC string are brace-quoted when they could end or add an
// attribute; the user and the password go into it, an empty one left out.
OracleConnectOptions oracleConnectOptions(const QString &serverName, const QString &userName,
                                          const QString &password, const QStringList &availableDrivers,
                                          const QString &odbcDriver);

// The ODBC driver name from the environment (R13_ODBC_DRIVER), or the default.
QString odbcDriverSetting();

// An ODBC attribute value as written in a connection string: as is, or in braces with "}" doubled.
QString odbcValue(const QString &value);

} // namespace r13::db
