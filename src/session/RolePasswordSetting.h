#pragma once

#include <QString>

namespace r13::session {

// The password of the database role KEPLO_USER. Taken from the environment variable
// R13_ROLE_PASSWORD when it is set and not empty, else from the key RolePassword of the
// section [database] of r13.ini in the library's folder, else empty (enabling the role then
// fails with the database's own error). Never built in; never log, show or store it.
//
// In r13.ini, quote a password that holds a comma or a semicolon:
//   [database]
//   RolePassword="pa;ss,word"
class RolePasswordSetting {
public:
    static constexpr const char *environmentVariable = "R13_ROLE_PASSWORD";
    static constexpr const char *iniFileName = "r13.ini";

    // Looks for r13.ini in libraryFolder().
    RolePasswordSetting();
    // Looks for r13.ini in `iniFolder` (tests).
    explicit RolePasswordSetting(QString iniFolder);

    // Absolute path of the r13.ini read; empty when the library's folder is unknown.
    QString iniFilePath() const;
    // Reads the setting afresh on every call.
    QString value() const;

    // Folder of the file (shared library or program) this code was linked into; empty when
    // the system cannot tell.
    static QString libraryFolder();

private:
    QString m_iniFolder;
};

// "SET ROLE KEPLO_USER IDENTIFIED BY" with the password as one double-quoted identifier
// (inner double quotes doubled), so no password can change what the statement does.
// The result holds the secret: never log it or put it in a message.
QString roleStatement(const QString &rolePassword);

} // namespace r13::session
