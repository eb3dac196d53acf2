#include "platform/DynamicLibrary.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace r13::platform {

namespace {

#ifdef _WIN32
std::wstring wide(const std::string &utf8)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring text(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), length);
    return text;
}

std::string lastSystemError()
{
    return "código " + std::to_string(GetLastError());
}
#else
std::string lastSystemError()
{
    const char *text = dlerror();
    return text ? text : "";
}
#endif

} // namespace

bool DynamicLibrary::open(const std::string &path, Unload unload)
{
    close();
#ifdef _WIN32
    m_handle = LoadLibraryW(wide(path).c_str());
    HMODULE pinned = nullptr;
    if (m_handle && unload == Unload::Never)
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, wide(path).c_str(), &pinned);
#else
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | (unload == Unload::Never ? RTLD_NODELETE : 0));
#endif
    m_error = m_handle ? std::string() : lastSystemError();
    return m_handle != nullptr;
}

void DynamicLibrary::close()
{
    if (!m_handle)
        return;
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(m_handle));
#else
    dlclose(m_handle);
#endif
    m_handle = nullptr;
}

void *DynamicLibrary::symbol(const char *name) const
{
    if (!m_handle)
        return nullptr;
#ifdef _WIN32
    void *found = reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
#else
    void *found = dlsym(m_handle, name);
#endif
    m_error = found ? std::string() : lastSystemError();
    return found;
}

bool DynamicLibrary::isMapped(const std::string &path)
{
#ifdef _WIN32
    return GetModuleHandleW(wide(path).c_str()) != nullptr;
#else
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
#endif
}

} // namespace r13::platform
