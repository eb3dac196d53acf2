#pragma once

// The ODBC driver manager of this process, loaded by its file name where the library needs one of
// its calls directly: the library must start on machines without one.

// The manager's calling convention (stdcall on 32-bit Windows).
#if defined(_WIN32) && !defined(_WIN64)
#define R13_ODBC_API __stdcall
#else
#define R13_ODBC_API
#endif

namespace r13::db {

#ifdef _WIN32
inline constexpr char OdbcManagerFile[] = "odbc32.dll";
#else
inline constexpr char OdbcManagerFile[] = "libodbc.so.2";
#endif

} // namespace r13::db
