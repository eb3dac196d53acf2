#include "platform/DiskSync.h"

#include <mutex>

namespace r13::platform {

namespace {

std::mutex &observerMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void(const char *)> &observer()
{
    static std::function<void(const char *)> current;
    return current;
}

} // namespace

void beforeDiskSync(const char *what)
{
    const std::lock_guard lock(observerMutex());
    if (observer())
        observer()(what);
}

void setDiskSyncObserver(std::function<void(const char *what)> newObserver)
{
    const std::lock_guard lock(observerMutex());
    observer() = std::move(newObserver);
}

} // namespace r13::platform
