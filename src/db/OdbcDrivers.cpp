#include "db/OdbcDrivers.h"

#include "db/OdbcManager.h"
#include "platform/DynamicLibrary.h"

namespace r13::db {

namespace {

// The few entry points of the ODBC driver manager's C interface this needs.

using Handle = void *;
using Return = short;
constexpr short kHandleEnv = 1;
constexpr int kAttrOdbcVersion = 200;
constexpr quintptr kOdbcVersion3 = 3;
constexpr unsigned short kFetchNext = 1;
constexpr unsigned short kFetchFirst = 2;

using AllocHandle = Return(R13_ODBC_API *)(short, Handle, Handle *);
using SetEnvAttr = Return(R13_ODBC_API *)(Handle, int, void *, int);
using Drivers = Return(R13_ODBC_API *)(Handle, unsigned short, unsigned char *, short, short *,
                                       unsigned char *, short, short *);
using FreeHandle = Return(R13_ODBC_API *)(short, Handle);

bool succeeded(Return code)
{
    return code == 0 || code == 1; // SQL_SUCCESS, SQL_SUCCESS_WITH_INFO
}

} // namespace

QStringList installedOdbcDrivers()
{
    // Our own loader, not QLibrary: Qt 5 unloads what QLibrary loaded from its static destructors,
    // after the driver manager's own, and the host then crashes at its exit. Never unloaded: the
    // manager caches its driver list in globals that an unload would leak on every listing.
    platform::DynamicLibrary library;
    if (!library.open(OdbcManagerFile, platform::DynamicLibrary::Unload::Never))
        return {};
    const auto allocHandle = library.function<AllocHandle>("SQLAllocHandle");
    const auto setEnvAttr = library.function<SetEnvAttr>("SQLSetEnvAttr");
    const auto drivers = library.function<Drivers>("SQLDrivers");
    const auto freeHandle = library.function<FreeHandle>("SQLFreeHandle");
    if (!allocHandle || !setEnvAttr || !drivers || !freeHandle)
        return {};
    Handle env = nullptr;
    if (!succeeded(allocHandle(kHandleEnv, nullptr, &env)) || !env)
        return {};
    QStringList names;
    if (succeeded(setEnvAttr(env, kAttrOdbcVersion, reinterpret_cast<void *>(kOdbcVersion3), 0))) {
        unsigned char name[512];
        unsigned char attributes[2048];
        short nameLength = 0;
        short attributesLength = 0;
        unsigned short direction = kFetchFirst;
        while (succeeded(drivers(env, direction, name, short(sizeof name), &nameLength, attributes,
                                 short(sizeof attributes), &attributesLength))) {
            names << QString::fromLocal8Bit(reinterpret_cast<const char *>(name));
            direction = kFetchNext;
        }
    }
    freeHandle(kHandleEnv, env);
    return names;
}

QStringList oracleOdbcDrivers(const QStringList &installed)
{
    QStringList oracle;
    for (const QString &name : installed) {
        if (name.contains(QLatin1String("Oracle"), Qt::CaseInsensitive))
            oracle << name;
    }
    return oracle;
}

} // namespace r13::db
