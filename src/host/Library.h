#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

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
    // Unload: destroys every window the library still owns (modeless reports included), then
    // whatever LibExit did not release, then the application object.
    ~Library();
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;

    // The live instance, or nullptr.
    static Library *instance();

    ui::Application &application() { return *m_application; }

    // LibExit: destroys the shared search dialogs and the session module, clearing each
    // reference before its object goes. A second call finds nothing left and does nothing.
    void exit();

    // The session module; throws std::runtime_error after LibExit.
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

private:
    void createSharedSearchDialogs();
    void destroySharedSearchDialogs();

    std::unique_ptr<ui::Application> m_application;
    std::unique_ptr<session::TGlobal_Library> m_session;
    Clock m_serverClock;
    Clock m_localClock;
};

// What the shared object runs when it is loaded and unloaded: the field maps, then the start
// sequence; and the reverse. Never throw: a failed start is kept for loadError() and every
// export then reports it.
void loadLibrary() noexcept;
void unloadLibrary() noexcept;
// For a process that exits without unloading us: Qt is already half dismantled, so our objects
// are left to the system (still referenced, so no leak checker counts them) instead of being
// destroyed into it.
void abandonLibrary() noexcept;
// Why the last loadLibrary() failed; empty when it did not.
QString loadError();

} // namespace r13::host
