#pragma once

#include <QString>
#include <QStringList>

namespace r13::db {

// How a QtSql connection to the suite's Oracle is configured. The password is never part of
// it: the connection hands it to QSqlDatabase::setPassword, so no text here can leak it.
struct OracleConnectOptions {
    QString driver;         // "QOCI" or "QODBC"
    QString databaseName;   // TNS name / easy-connect text, or an ODBC connection string
    QString userName;       // for QSqlDatabase::setUserName (empty when inside databaseName)
    QString connectOptions; // QSqlDatabase::setConnectOptions

    friend bool operator==(const OracleConnectOptions &, const OracleConnectOptions &) = default;
};

// Default ODBC driver name when R13_ODBC_DRIVER is not set.
inline constexpr const char defaultOdbcDriver[] = "Oracle in instantclient";

// QOCI when `availableDrivers` has it, else QODBC through the Oracle ODBC driver `odbcDriver`.
// Values put into the ODBC string are brace-quoted when they could end or add an attribute.
OracleConnectOptions oracleConnectOptions(const QString &serverName, const QString &userName,
                                          const QStringList &availableDrivers, const QString &odbcDriver);

// The ODBC driver name from the environment (R13_ODBC_DRIVER), or the default.
QString odbcDriverSetting();

// An ODBC attribute value as written in a connection string: as is, or in braces with "}" doubled.
QString odbcValue(const QString &value);

} // namespace r13::db
