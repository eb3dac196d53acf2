#include "db/OdbcDrivers.h"

#include <QLibrary>

namespace r13::db {

namespace {

// The few entry points of the ODBC driver manager's C interface this needs, loaded at run time:
// the library must start on machines without a driver manager.
#if defined(_WIN32) && !defined(_WIN64)
#define R13_ODBC_API __stdcall
#else
#define R13_ODBC_API
#endif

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
#ifdef _WIN32
    QLibrary library(QStringLiteral("odbc32"));
#else
    QLibrary library(QStringLiteral("odbc"), 2);
#endif
    if (!library.load())
        return {};
    const auto allocHandle = reinterpret_cast<AllocHandle>(library.resolve("SQLAllocHandle"));
    const auto setEnvAttr = reinterpret_cast<SetEnvAttr>(library.resolve("SQLSetEnvAttr"));
    const auto drivers = reinterpret_cast<Drivers>(library.resolve("SQLDrivers"));
    const auto freeHandle = reinterpret_cast<FreeHandle>(library.resolve("SQLFreeHandle"));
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
