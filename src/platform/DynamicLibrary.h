#pragma once

#include <string>

namespace r13::platform {

// A shared library loaded by file name (dlopen, LoadLibrary), released when this object goes.
// Paths are UTF-8.
class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary() { close(); }
    DynamicLibrary(const DynamicLibrary &) = delete;
    DynamicLibrary &operator=(const DynamicLibrary &) = delete;

    enum class Unload { OnClose, Never };

    // Loads the file, all symbols bound now; false with errorText() set when it cannot. A library
    // opened with Unload::Never stays mapped for the life of the process, for those that keep
    // state in their globals which nothing frees when they go.
    bool open(const std::string &path, Unload unload = Unload::OnClose);
    void close();
    bool isOpen() const { return m_handle != nullptr; }

    // The exported symbol, or nullptr (errorText() then tells why).
    void *symbol(const char *name) const;
    template <class Function> Function function(const char *name) const
    {
        return reinterpret_cast<Function>(symbol(name));
    }

    // The system's own words for the last failure (its code on Windows).
    std::string errorText() const { return m_error; }

    // Whether the file is still mapped into this process, e.g. after close(): a library that
    // stays mapped runs no start or stop code on its next load.
    static bool isMapped(const std::string &path);

private:
    void *m_handle = nullptr;
    mutable std::string m_error;
};

} // namespace r13::platform
