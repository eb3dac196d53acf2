#pragma once

#include <functional>

namespace r13::platform {

// Our writes that make the system wait for the disk (a lock file, a settings file: each is synced)
// say so here first, on the thread that will wait, so that a test can see which thread that is.
void beforeDiskSync(const char *what);

// For tests: `observer` hears every beforeDiskSync from now on, on the thread that waits; an empty
// one stops it.
void setDiskSyncObserver(std::function<void(const char *what)> observer);

} // namespace r13::platform
