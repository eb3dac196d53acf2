/*
 * Watches the application's focus changes and runs a field's handler after the focus has moved
 * elsewhere in the same window. onFocusChanged only queues the field; runQueued empties the queue
 * from the event loop, unless leave does so earlier for a caller that cannot wait. Both use
 * runFor, which restores the focus when a handler throws.
 */
#include "framework/FieldExitHandlers.h"

#include "ui/EventGuard.h"

#include <QApplication>
#include <algorithm>

namespace r13::framework {

FieldExitHandlers::FieldExitHandlers(QWidget *window) : QObject(window), m_window(window)
{
    connect(qApp, &QApplication::focusChanged, this, &FieldExitHandlers::onFocusChanged);
}

void FieldExitHandlers::set(QWidget *field, Handler handler)
{
    auto known = std::find_if(m_handlers.begin(), m_handlers.end(),
                              [field](const auto &entry) { return entry.first == field; });
    if (known != m_handlers.end())
        m_handlers.erase(known);
    if (field && handler)
        m_handlers.emplace_back(field, std::move(handler));
}

QWidget *FieldExitHandlers::fieldOf(const QWidget *widget) const
{
    for (; widget; widget = widget->parentWidget()) {
        for (const auto &entry : m_handlers)
            if (entry.first == widget)
                return entry.first.data();
        // A dialog parented to a field is a separate window, not part of that field.
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

FieldExitHandlers::Handler FieldExitHandlers::handlerOf(const QWidget *field) const
{
    for (const auto &entry : m_handlers)
        if (entry.first == field)
            return entry.second;
    return {};
}

void FieldExitHandlers::onFocusChanged(QWidget *old, QWidget *now)
{
    if (m_suspended || !now || now->window() != m_window)
        return;
    QWidget *field = fieldOf(old);
    // Moving between two child widgets of one registered field stays inside it and is no exit.
    if (!field || fieldOf(now) == field)
        return;
    // Run from the event loop: a message box shown in the middle of Qt's focus change would
    // leave the change half done.
    m_queued.emplace_back(field);
    QMetaObject::invokeMethod(this, &FieldExitHandlers::runQueued, Qt::QueuedConnection);
}

void FieldExitHandlers::runQueued()
{
    while (!m_queued.empty()) {
        // Taken off the queue before it runs: a handler showing a message box starts a nested
        // event loop, where runQueued may be entered again and must not repeat this entry.
        QPointer<QWidget> field = m_queued.front();
        m_queued.erase(m_queued.begin());
        if (field && !ui::runGuarded([&] { runFor(field); }))
            // The rest were moves away from a field the user is now sent back to.
            m_queued.clear();
    }
}

void FieldExitHandlers::leave(QWidget *active)
{
    while (!m_queued.empty()) {
        QPointer<QWidget> field = m_queued.front();
        m_queued.erase(m_queued.begin());
        if (field) {
            try {
                runFor(field);
            } catch (...) {
                m_queued.clear();
                throw;
            }
        }
    }
    if (QWidget *field = fieldOf(active))
        runFor(field);
}

void FieldExitHandlers::runFor(QWidget *field)
{
    // A copy, because the handler may re-register its own field and so destroy the stored one
    // while running.
    const Handler handler = handlerOf(field);
    if (!handler)
        return;
    QPointer<QWidget> guard(field);
    try {
        handler();
    } catch (...) {
        if (guard && guard->isVisible()) {
            // Otherwise this move back would queue the exit of the field the focus had reached
            // meanwhile.
            Suspension quiet(*this);
            guard->setFocus(Qt::OtherFocusReason);
        }
        throw;
    }
}

FieldExitHandlers::Suspension::Suspension(FieldExitHandlers &handlers)
    : m_handlers(handlers), m_wasSuspended(handlers.m_suspended)
{
    m_handlers.m_suspended = true;
}

FieldExitHandlers::Suspension::~Suspension()
{
    // Restoring the earlier value, not false, lets suspensions nest.
    m_handlers.m_suspended = m_wasSuspended;
}

} // namespace r13::framework
