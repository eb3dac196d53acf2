# 64-bit Windows: the build whose tests run here under wine64 (./r13 test --windows).
set(R13_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
