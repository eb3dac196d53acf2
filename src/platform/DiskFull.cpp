#include "platform/DiskFull.h"

#include "platform/DiskSync.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace r13::platform {

bool isDiskFullCode(long code)
{
#ifdef _WIN32
    return code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL;
#else
    return code == ENOSPC || code == EDQUOT;
#endif
}

bool lastErrorIsDiskFull()
{
#ifdef _WIN32
    return isDiskFullCode(long(GetLastError())) || errno == ENOSPC;
#else
    return isDiskFullCode(errno);
#endif
}

std::string syncToDisk(int descriptor)
{
    beforeDiskSync("file");
#ifdef _WIN32
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (handle == INVALID_HANDLE_VALUE)
        return "arquivo não aberto";
    if (FlushFileBuffers(handle))
        return {};
    return isDiskFullCode(long(GetLastError())) ? DiskFullReason : "falha ao gravar no disco";
#else
    if (::fsync(descriptor) == 0 || errno == EINVAL || errno == EROFS)
        return {}; // a device that keeps nothing to sync
    return isDiskFullCode(errno) ? std::string(DiskFullReason) : std::string(std::strerror(errno));
#endif
}

} // namespace r13::platform
