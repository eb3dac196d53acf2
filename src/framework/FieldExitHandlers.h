#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace r13::framework {

// The exit handlers of a window's fields: plain functions that validate a field when the focus
// leaves it and may end with Abort() to keep the focus there. They run
// - after an ordinary focus move inside the window (from the event loop, inside the event
//   guard, so an abort shows nothing and an error shows its message), and
// - synchronously through leave(), from a guarded action that must see the field validated
//   before it starts; whatever the handler throws then reaches the action's caller.
// A handler that throws gets the focus back into its field. Focus moving to another window
// (a message box, a lookup dialog) is not an exit.
class FieldExitHandlers : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void()>;

    // window: the window whose fields these are; also the parent of this object.
    explicit FieldExitHandlers(QWidget *window);

    // Registers handler for field (replacing an earlier one); an empty handler unregisters.
    void set(QWidget *field, Handler handler);

    // The registered field that is widget or contains it, or nullptr.
    QWidget *fieldOf(const QWidget *widget) const;

    // Runs the exit handlers still queued, then that of the field holding active (if any).
    // Throws what a handler throws; the handlers after it do not run.
    void leave(QWidget *active);

    // While it lives, focus moves are not exits (the caller moves the focus itself).
    class Suspension {
    public:
        explicit Suspension(FieldExitHandlers &handlers);
        ~Suspension();
        Suspension(const Suspension &) = delete;
        Suspension &operator=(const Suspension &) = delete;

    private:
        FieldExitHandlers &m_handlers;
        bool m_wasSuspended;
    };

private:
    void onFocusChanged(QWidget *old, QWidget *now);
    void runQueued();
    void runFor(QWidget *field);
    Handler handlerOf(const QWidget *field) const;

    QWidget *m_window;
    std::vector<std::pair<QPointer<QWidget>, Handler>> m_handlers;
    std::vector<QPointer<QWidget>> m_queued;
    bool m_suspended = false;
};

} // namespace r13::framework
