/*
 * Decides from the environment how a failed export is announced, and carries that out in two
 * separate steps. The exports show the box first and raise the exception last, once their own
 * objects are gone. Each step does nothing when its flag in the mode is off.
 */
#include "host/FailureReport.h"

#include "ui/Messages.h"

#include <QApplication>
#include <QByteArray>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace r13::host {

FailureMode failureMode()
{
    const QByteArray setting = qgetenv("R13_FALHAS").trimmed().toLower();
    if (setting == "resultado")
        return {};
    if (setting == "caixa")
        return {true, false};
    if (setting == "excecao" || setting == "exceção")
        return {false, true};
    if (setting == "caixa+excecao" || setting == "caixa+exceção")
        return {true, true};
#ifdef Q_OS_WIN
    return {true, true};
#else
    return {};
#endif
}

void showFailure(const FailureMode &mode, const QString &message)
{
    if (!mode.showBox)
        return;
    // The cast also gives null for a console-only QCoreApplication, which cannot show widgets.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        ui::showMessage(ui::MessageKind::Error, message);
        return;
    }
#ifdef Q_OS_WIN
    // No widgets to show it with (the start itself failed): the system's own box.
    MessageBoxW(GetActiveWindow(), reinterpret_cast<LPCWSTR>(message.utf16()),
                reinterpret_cast<LPCWSTR>(ui::messageCaption(ui::MessageKind::Error).utf16()),
                MB_OK | MB_ICONERROR | MB_TASKMODAL);
#endif
}

void raiseFailure(const FailureMode &mode, const char *systemEncodedMessage)
{
#ifdef Q_OS_WIN
    if (!mode.raiseException)
        return;
    const ULONG_PTR arguments[] = {reinterpret_cast<ULONG_PTR>(systemEncodedMessage)};
    // Flags of 0 make the exception continuable, so this call may return. Only the text's address
    // is passed, so the text must stay valid while a handler reads it.
    RaiseException(kFailureExceptionCode, 0, 1, arguments);
#else
    Q_UNUSED(mode)
    Q_UNUSED(systemEncodedMessage)
#endif
}

} // namespace r13::host
