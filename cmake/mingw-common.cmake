# Cross-build for Windows with Debian's MinGW-w64 compilers (posix threads) and the Qt 5.15
# prefix that shared/toolchain/install.sh unpacks. The arch files set R13_MINGW_ARCH first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${R13_MINGW_ARCH})
set(r13_triple ${R13_MINGW_ARCH}-w64-mingw32)
set(R13_WINDOWS_QT_PREFIX /opt/qt5-mingw-${R13_MINGW_ARCH})
# What the project builds for Windows itself (scripts/build-windows-deps.sh): libxlsxwriter.
set(R13_WINDOWS_DEPS_PREFIX /opt/r13-mingw-deps-${R13_MINGW_ARCH})

set(CMAKE_C_COMPILER ${r13_triple}-gcc)
set(CMAKE_CXX_COMPILER ${r13_triple}-g++)
set(CMAKE_RC_COMPILER ${r13_triple}-windres)
set(CMAKE_OBJDUMP ${r13_triple}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${r13_triple} ${R13_WINDOWS_QT_PREFIX} ${R13_WINDOWS_QT_PREFIX}/sqlite)
set(CMAKE_PREFIX_PATH ${R13_WINDOWS_QT_PREFIX} ${R13_WINDOWS_QT_PREFIX}/sqlite)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
