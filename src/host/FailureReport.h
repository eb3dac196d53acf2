#pragma once

#include <QString>

// How a failed export reaches a host that declares the exports without results.
//
// Every export also returns non-zero and keeps the text for R13LastError, for hosts that read
// results. The plant's host reads none, so on Windows a failure is, by default, shown to the
// user in the library's own message box (the database's message, in Portuguese) and then
// raised as a structured exception (code kFailureExceptionCode, continuable, its one argument
// the address of the message in the system's 8-bit encoding) that the host's default handler
// reports as a failed call. The setting R13_FALHAS (environment) chooses otherwise:
//   "caixa+excecao" (Windows default), "caixa", "excecao", "resultado" (result only; the
//   default elsewhere, where no structured exceptions exist).
namespace r13::host {

inline constexpr unsigned long kFailureExceptionCode = 0xE0523133UL; // "R13", customer bit

struct FailureMode {
    bool showBox = false;
    bool raiseException = false;
};

// Reads the setting now (an unknown value gives the platform's default).
FailureMode failureMode();

// Tells the user through the library's message box when the mode says so. Call with no C++
// object of the failed call still alive on the stack above the export.
void showFailure(const FailureMode &mode, const QString &message);

// Raises the structured exception when the mode says so (Windows); returns when the host
// continues execution, or not at all when it unwinds past us.
void raiseFailure(const FailureMode &mode, const char *systemEncodedMessage);

} // namespace r13::host
