#include "platform/ProcessMemory.h"

#ifdef _WIN32
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>
#else
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>
#endif

namespace r13::platform {

namespace {

#ifdef _WIN32
double counter(SIZE_T PROCESS_MEMORY_COUNTERS::*field)
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1.0;
    return double(counters.*field) / (1024.0 * 1024.0);
}
#else
// A field of /proc/self/status ("VmRSS: 1234 kB").
double statusField(const char *field)
{
    std::ifstream status("/proc/self/status");
    const std::size_t length = std::strlen(field);
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::stod(line.substr(length + 1)) / 1024.0;
    }
    return -1.0;
}
#endif

} // namespace

double residentMegabytes()
{
#ifdef _WIN32
    return counter(&PROCESS_MEMORY_COUNTERS::WorkingSetSize);
#else
    return statusField("VmRSS");
#endif
}

double peakResidentMegabytes()
{
#ifdef _WIN32
    return counter(&PROCESS_MEMORY_COUNTERS::PeakWorkingSetSize);
#else
    return statusField("VmHWM");
#endif
}

void returnFreeMemory()
{
#ifdef _WIN32
    HeapCompact(GetProcessHeap(), 0);
#else
    malloc_trim(0);
#endif
}

} // namespace r13::platform
