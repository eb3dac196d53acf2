#pragma once

#include <exception>

namespace r13::ui {

// The silent abort: ends the current action without any message. The event guard swallows it.
class EAbort : public std::exception {
public:
    const char *what() const noexcept override;
};

// Throws EAbort.
[[noreturn]] void Abort();

} // namespace r13::ui
