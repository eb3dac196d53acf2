#pragma once

#include "platform/ProcessMemory.h"

// Peak resident memory of this process so far, in megabytes; -1 where the system does not tell.
inline double peakMemoryMegabytes()
{
    return r13::platform::peakResidentMegabytes();
}
