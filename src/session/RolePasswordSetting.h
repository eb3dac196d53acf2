#pragma once

#include <QString>

namespace r13::session {

// The password of the database role KEPLO_USER. Taken from the environment variable
// R13_ROLE_PASSWORD when it is set and not empty, else from the key RolePassword of the
// section [database] of r13.ini in the library's folder, else empty (enabling the role then
// fails with the database's own error). Never built in; never log, show or store it.
//
// r13.ini is read literally, so the plant's administrator writes the password as it is:
// everything after "=" up to the end of the line, blanks around it dropped, and one pair of
// double quotes around the whole value removed (to keep blanks at its ends). A backslash, a
// semicolon or a comma is part of the password; no escape sequences. UTF-8 text.
//   [database]
//   RolePassword=pa\ss;word,1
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
    // Where value() comes from, and how it is read, for a person who must correct it (a
    // Portuguese sentence; never the password).
    QString origin() const;

    // Folder of the file (shared library or program) this code was linked into; empty when
    // the system cannot tell.
    static QString libraryFolder();

private:
    QString m_iniFolder;
};

// The value of `key` in `section` of INI text, taken literally as RolePasswordSetting
// describes; names compare without regard to case and the first line of the key counts.
// Null when the key is absent.
QString literalIniValue(const QByteArray &iniText, const QString &section, const QString &key);

// "SET ROLE KEPLO_USER IDENTIFIED BY" with the password as one double-quoted identifier
// (inner double quotes doubled), so no password can change what the statement does.
// The result holds the secret: never log it or put it in a message.
QString roleStatement(const QString &rolePassword);

} // namespace r13::session
