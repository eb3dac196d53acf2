#pragma once

#include <QString>

struct sqlite3;

namespace r13::suitedb {

// Building and administering suite database files (fixtures, the demo generator, tools).
// None of these goes through a session: they open the file directly. Every one throws
// SuiteDbError with a clear message; none writes a password anywhere but as a salted hash.

// Creates a new file with the schema only (no users, no data). Refuses an existing file.
void createSuiteDatabase(const QString &path);

// Adds a user (name folded to capitals, as Oracle does) or replaces its password.
void addUser(sqlite3 *db, const QString &user, const QString &password);
void addUser(const QString &path, const QString &user, const QString &password);

// Lets `user` work with `company` (KEPLO.PERMISSAO_EMPRESA answers 1).
void grantCompany(sqlite3 *db, const QString &user, double company);
void grantCompany(const QString &path, const QString &user, double company);

// Sets the password of the role KEPLO_USER.
void setRolePassword(sqlite3 *db, const QString &password);
void setRolePassword(const QString &path, const QString &password);

// Puts the "server" clock `days` away from the local clock (SYSDATE = local time + days).
// Sessions read it on every SYSDATE; call it on a handle without a session, or by path.
void setServerClockOffset(sqlite3 *db, double days);
void setServerClockOffset(const QString &path, double days);

} // namespace r13::suitedb
