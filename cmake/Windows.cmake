# The Windows cross builds (cmake/mingw-*.cmake): the 64-bit one runs its tests here under wine64
# through scripts/wine-run; the 32-bit one, the plant's, runs nothing of its own here.

# How a test program sees a path of this machine: under wine the Unix root is drive Z:.
set(R13_RUNTIME_PATH_PREFIX "")
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(R13_RUNTIME_PATH_PREFIX "Z:")
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    # Every add_test() of an executable target runs through it.
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run
        --prefix ${PROJECT_BINARY_DIR}/wine --qt ${R13_WINDOWS_QT_PREFIX} --dlls ${R13_WINDOWS_DEPS_PREFIX}/bin)
  endif()
endif()

# A library that a test may load but which does not export ours.
if(DEFINED R13_WINDOWS_QT_PREFIX)
  set(R13_FOREIGN_LIBRARY ${R13_WINDOWS_QT_PREFIX}/bin/sqlite3.dll)
else()
  set(R13_FOREIGN_LIBRARY $<TARGET_FILE:SQLite::SQLite3>)
endif()
