# 32-bit Windows, the plant's host: built and inspected here, never run (./r13 test --win32).
set(R13_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
