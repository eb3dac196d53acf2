#pragma once

#include <string>

namespace r13::platform {

// What a person reads when a volume ran out of space (UTF-8), after "could not write X: ".
inline constexpr const char DiskFullReason[] =
    "o disco está cheio. Libere espaço no disco (ou grave em outra pasta) e tente de novo";

// Whether a system error code (errno here, GetLastError() on Windows; SQLite's system error
// is the same) says the volume or the user's quota ran out of space.
bool isDiskFullCode(long code);
// The same for the calling thread's last system error; read it right after the failed call.
bool lastErrorIsDiskFull();

// Makes the data of an open file (a C runtime descriptor) reach the disk: a full volume or a
// failing device may tell only here. Returns an empty text when done, else the system's reason.
std::string syncToDisk(int descriptor);

} // namespace r13::platform
