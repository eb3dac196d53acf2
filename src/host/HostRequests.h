#pragma once

#include <QByteArray>

// What the exports do, with C++ errors; the exports turn them into results for the host.
namespace r13::host {

class Library;

// DBSyncXE: gives the application object its owner window, sets the main connection's
// server, user and password from the connection text (system 8-bit encoding) and its
// "DEFAULT COMPANY" (removed when empty), then opens it, which runs the session set-up.
// An open connection is closed first, so a second call reconnects. Throws on failure.
void connectSession(Library &library, const QByteArray &connectionText);

// SetEmpresa: selects the session's current company. Throws DbError.
void selectCompany(Library &library, double codigo);

// Ex_F_RMapeamentoDesossaV6: creates a new report window owned by the application object.
// Modeless: shows it and returns; it lives until LibExit, closing only hides it.
// Modal: refuses with a warning when the server's clock is more than 3 hours from the local
// one, else runs it until closed; either way the window is destroyed before returning.
// Throws when the host has no widget application or the server's clock cannot be read.
void showReport(Library &library, bool modal);

// The warning of a modal report refused for the clocks.
inline constexpr const char clockWarning[] = "Data/hora do servidor é muito diferente do computador local.";

} // namespace r13::host
