#pragma once

#include <string>

namespace r13::platform {

// Holds what the process writes to its standard error while the object lives, so that a library's
// own diagnostics (English, for a developer) can be dropped once its failure has been told in the
// user's words. What the library did not write goes back with restore(). Up to a pipe's buffer
// (64 KB) is held; more is lost. Nothing is held on Windows, where a window has no standard error.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture(); // restores and writes back everything held
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    // Puts standard error back and returns what was written to it meanwhile.
    std::string restore();

private:
    int m_saved = -1;   // the original standard error
    int m_reading = -1; // the pipe's end that holds what was written
};

} // namespace r13::platform
