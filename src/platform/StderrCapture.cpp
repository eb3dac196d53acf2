#include "platform/StderrCapture.h"

#include <cstdio>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace r13::platform {

StderrCapture::StderrCapture()
{
#ifndef _WIN32
    int ends[2];
    if (::pipe(ends) != 0)
        return;
    // A full pipe drops what comes after instead of stopping the writer.
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    std::fflush(stderr);
    m_saved = ::dup(STDERR_FILENO);
    if (m_saved < 0 || ::dup2(ends[1], STDERR_FILENO) < 0) {
        if (m_saved >= 0)
            ::close(m_saved);
        m_saved = -1;
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    ::close(ends[1]);
    m_reading = ends[0];
#endif
}

StderrCapture::~StderrCapture()
{
    const std::string held = restore();
    if (!held.empty())
        std::fwrite(held.data(), 1, held.size(), stderr);
}

std::string StderrCapture::restore()
{
    std::string held;
#ifndef _WIN32
    if (m_saved < 0)
        return held;
    std::fflush(stderr);
    ::dup2(m_saved, STDERR_FILENO); // closes the pipe's writing end: reading ends there
    ::close(m_saved);
    m_saved = -1;
    char buffer[4096];
    for (ssize_t n; (n = ::read(m_reading, buffer, sizeof buffer)) > 0;)
        held.append(buffer, size_t(n));
    ::close(m_reading);
    m_reading = -1;
#endif
    return held;
}

} // namespace r13::platform
