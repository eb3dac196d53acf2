#pragma once

#include <initializer_list>

namespace r13::host {

// Keeps the modules (shared objects, DLLs) that contain these addresses mapped for the rest of
// the process, whatever unloads them later.
void pinModulesContaining(std::initializer_list<const void *> addresses);

// One more reference to the module that contains this code, so that a host unloading us while
// Qt still holds objects of ours leaves the code mapped. Released on purpose, never by a
// static destructor: release() from a call the host made, while the host's own reference
// still keeps us mapped.
class ModuleSelfReference {
public:
    ModuleSelfReference() = default;
    ModuleSelfReference(const ModuleSelfReference &) = delete;
    ModuleSelfReference &operator=(const ModuleSelfReference &) = delete;

    void acquire();
    void release();
    bool held() const { return m_handle != nullptr; }

private:
    void *m_handle = nullptr;
};

} // namespace r13::host
