#pragma once

#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QApplication;

namespace r13::ui {

class QtTranslations;

// Closing `window` never ends the host's event loop. The host's QApplication is not ours to
// reconfigure, and it may quit when its last visible window closes: a library window without a
// parent (a shared lookup) or with an invisible one (the owner window) would count as that.
void neverQuitsTheHost(QWidget *window);

// The library's application object: owner of every window the library creates.
// Uses the host's QApplication when there is one and otherwise creates its own, whose event
// delivery then runs inside the event guard. Qt's own texts are Portuguese while it lives
// (QtTranslations, looked for first in `translationFolders`), and in a QApplication of its own
// the default locale is the Brazilian one. Destroying it destroys every window it still tracks,
// its owner window, removes the translation and, if it made one, its QApplication. One instance
// at a time.
class Application {
public:
    explicit Application(const QStringList &translationFolders = {});
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // The live instance, or nullptr.
    static Application *instance();

    // True when this object created the QApplication (the host had none).
    bool ownsQApplication() const { return m_ownApplication != nullptr; }

    // The invisible top-level window that owns the library's windows and message boxes;
    // created on the first request, never shown.
    QWidget *ownerWindow();
    bool hasOwnerWindow() const { return !m_ownerWindow.isNull(); }

    // Registers a window of the library; it is destroyed with this object at the latest.
    // Windows deleted earlier are simply forgotten.
    void track(QWidget *window);

    // The tracked windows that still exist, in the order they were registered.
    std::vector<QWidget *> windows() const;

    // Destroys every tracked window that still exists (unload).
    void destroyWindows();

    // Rejects every dialog of the library that is open now (a question, a file dialog, a modal
    // window), so that the loops they run end and their callers go on.
    void rejectDialogs();

    // Leaves our QApplication alive when this object goes: it is still delivering the event that
    // destroys this object. For a library stopped inside its own events.
    void keepQApplication();

private:
    std::unique_ptr<QApplication> m_ownApplication;
    std::unique_ptr<QtTranslations> m_translations;
    std::optional<QLocale> m_previousLocale; // the default locale before ours, in our own application
    QPointer<QWidget> m_ownerWindow;
    std::vector<QPointer<QWidget>> m_windows;
};

} // namespace r13::ui
