#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace r13::ui {

// Receives every failure the guard or a boundary of the library catches, before its message is
// shown or handed on: the place for what the message leaves out (a failed statement's text).
using FailureLogger = std::function<void(const std::exception_ptr &)>;
void setFailureLogger(FailureLogger logger);
void logFailure(const std::exception_ptr &error) noexcept;

// The default handler: logs the failure, then shows the exception's message as an error (nothing for EAbort).
// Never throws, so it is safe inside Qt's event delivery.
void reportException(std::exception_ptr error) noexcept;

// Runs an event handler so that no exception leaves it: whatever it throws goes to
// reportException. Returns true when the handler completed without an exception.
template <class F> bool runGuarded(F &&handler) noexcept
{
    try {
        std::invoke(std::forward<F>(handler));
        return true;
    } catch (...) {
        reportException(std::current_exception());
        return false;
    }
}

// Wraps a handler without arguments for QObject::connect; the slot then runs inside the guard.
template <class F> auto guarded(F handler)
{
    return [handler = std::move(handler)]() mutable { runGuarded(handler); };
}

} // namespace r13::ui
