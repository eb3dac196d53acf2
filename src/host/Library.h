#pragma once

#include "ui/Messages.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace r13::ui {
class Application;
}
namespace r13::session {
class TGlobal_Library;
}
namespace r13::report {
class TF_RMapeamentoDesossaV6;
}

namespace r13::host {

// Everything the loaded library owns, from its start sequence to its unload. One instance at a
// time, created by loadLibrary() and destroyed by unloadLibrary().
class Library {
public:
    using Clock = std::function<QDateTime()>;

    // The start sequence: the application object (the host's QApplication when it has one),
    // the session module Global_Library, the shared search dialogs, the short date format.
    Library();
    // The stop: destroys every window the library still owns (modeless reports included), the
    // shared search dialogs and the session module, then the application object.
    ~Library();
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;

    // The live instance, or nullptr.
    static Library *instance();

    ui::Application &application() { return *m_application; }

    // The session module.
    session::TGlobal_Library &session();

    // The report window most recently created by the report export, while it exists.
    QPointer<report::TF_RMapeamentoDesossaV6> F_RMapeamentoDesossaV6;

    // The clocks a modal report compares: the server's (default: DataHoraServidor) and this
    // computer's (default: the system clock). Tests replace them; an empty one restores the
    // default.
    void setServerClock(Clock clock);
    void setLocalClock(Clock clock);
    QDateTime serverTime() const;
    QDateTime localTime() const;

    // LibExit from inside the events a request serves, whose handler is still on the stack: every
    // request is cancelled, the library's dialogs are closed, nothing more is shown, and the
    // database session closes with its thread; the objects stay for the handlers to unwind.
    void stopUnderRequest();

private:
    void createSharedSearchDialogs();
    void destroySharedSearchDialogs();
    void destroySessionModule();

    std::unique_ptr<ui::Application> m_application;
    std::unique_ptr<session::TGlobal_Library> m_session;
    Clock m_serverClock;
    Clock m_localClock;
    // The message handler before a stop under a request silenced the messages.
    std::optional<ui::MessageHandler> m_messagesBeforeStop;
};

// The library's life as the host drives it. Nothing of Qt is created or destroyed while the
// system loader runs our static constructors or destructors (on Windows that is DllMain, under
// the loader lock): the library starts on the first export call and stops in LibExit, on the
// host's thread.
//
// startLibrary: the field maps, then the start sequence, unless already started; a module
// reference keeps our code mapped while Qt holds objects of ours, so a host that unloads us
// without LibExit gets a library that stays loaded, not a crash. Never throws: a failed start
// is kept for loadError() and the next call tries again.
void startLibrary() noexcept;
// The live library, started if need be; throws after LibExit or when the start failed.
Library &startedLibrary();
// LibExit: destroys every window of the library, the shared search dialogs, the session module
// (closing its connections) and the application object if it is ours, releases the field maps
// and the module reference. Later exports fail; later LibExit calls do nothing. Called while a
// request runs (from the events it serves), it stops that request and every other, returns, and
// destroys the library once their handlers have unwound; the module then stays mapped, since
// its own code is what destroys it.
void stopLibrary() noexcept;
// A fresh load: stops the library if it runs and forgets that it was stopped. For hosts that
// link the library's objects into themselves (the tests).
void unloadLibrary() noexcept;
// Why the last start failed; empty when it did not.
QString loadError();

} // namespace r13::host
