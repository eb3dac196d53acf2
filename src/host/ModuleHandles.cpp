#include "host/ModuleHandles.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace r13::host {

namespace {

// Any object of this module identifies it.
const char moduleAnchor = 0;

} // namespace

void pinModulesContaining(std::initializer_list<const void *> addresses)
{
    for (const void *address : addresses) {
#ifdef Q_OS_WIN
        HMODULE module = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                           static_cast<LPCWSTR>(address), &module);
#else
        Dl_info info{};
        if (dladdr(address, &info) != 0 && info.dli_fname)
            dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
    }
}

void ModuleSelfReference::acquire()
{
    if (m_handle)
        return;
    const void *anchor = &moduleAnchor;
#ifdef Q_OS_WIN
    HMODULE module = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, static_cast<LPCWSTR>(anchor), &module))
        m_handle = module;
#else
    // The main program has no file name for the loader to match: nothing to hold then, and
    // nothing is needed, as a program is never unloaded.
    Dl_info info{};
    if (dladdr(anchor, &info) != 0 && info.dli_fname)
        m_handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
#endif
}

void ModuleSelfReference::release()
{
    void *handle = m_handle;
    m_handle = nullptr;
    if (!handle)
        return;
#ifdef Q_OS_WIN
    FreeLibrary(static_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
}

} // namespace r13::host
