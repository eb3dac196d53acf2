#pragma once

#include "db/Connection.h"

#include <QString>

namespace r13::session {

// The library's one database session: the main connection every statement of the library
// runs on (on a thread of its own), the worker connection reserved for the suite's threads, the set-up that
// runs on every connect, the company selection and the daily log. Never shown, so it is a plain object rather
// than a window. While an instance lives it is Global_Library (one at a time).
class TGlobal_Library {
public:
    TGlobal_Library();
    // Closes both connections and clears Global_Library.
    ~TGlobal_Library();
    TGlobal_Library(const TGlobal_Library &) = delete;
    TGlobal_Library &operator=(const TGlobal_Library &) = delete;

    // Reserved for the suite's worker threads; nothing in this library opens it.
    db::Connection SQLconectionThreads;
    // The main connection: never prompts for a login, maps result types by the session's
    // rules, and runs DBXConnectionAfterConnect on every successful open.
    db::Connection DBXConnection;

    // The session set-up, in order: enable the role KEPLO_USER with the RolePassword
    // setting, set the suite's national-language parameters, select the company of the
    // connection's "DEFAULT COMPANY" (0 when absent or empty; CompanyRefused when it is not a
    // whole number, names no company or one the user may not reach). Stops at the first
    // failing statement; the error never shows the role statement or its password.
    void DBXConnectionAfterConnect(db::Connection &Sender);
    // Replaces the worker's parameters with a copy of the main connection's, then sets
    // EnableBCD=False.
    void SQLconectionThreadsBeforeConnect(db::Connection &Sender);

    // Selects the session's current company; "DEFAULT COMPANY" is left as it is, so a
    // reconnect selects that one again. A company that does not exist or that the user may
    // not reach is refused (CompanyRefused) and the current one stays. Throws DbError.
    void SetEmpresa(double codigo_empresa);
    // Appends msg to the day's log beside the host program (see DailyLog). Throws
    // DailyLogError when the file cannot be written.
    void SaveLog(const QString &msg, const QString &Nome) const;

    static inline const QString DefaultCompany = QStringLiteral("DEFAULT COMPANY");

private:
    void FormCreate();
};

// The live session module, or nullptr before the library starts and after LibExit.
extern TGlobal_Library *Global_Library;

} // namespace r13::session
