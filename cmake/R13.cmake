# Project-wide compiler settings and small helpers used by every folder.

# Warnings per compiler: GCC (MinGW-w64 included) and Clang take the same flags, MSVC its own.
set(r13_common_warnings -Wall -Wextra -Wpedantic -Wshadow -Wcast-align -Wformat=2
                        $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>
                        $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual>)
if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
  add_compile_options(${r13_common_warnings})
  if(R13_WERROR)
    add_compile_options(-Werror)
  endif()
elseif(MSVC)
  add_compile_options(/W4 /permissive- /utf-8)
  if(R13_WERROR)
    add_compile_options(/WX)
  endif()
else()
  message(WARNING "r13: no warning flags known for ${CMAKE_CXX_COMPILER_ID}")
endif()
add_compile_definitions(QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY)

if(R13_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(R13_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# r13_add_library(name SOURCES... LIBS...)
function(r13_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# r13_add_test(name [DESKTOP] SOURCES... LIBS...): a QtTest executable run offscreen by CTest.
# DESKTOP: it needs window activation and focus; see r13_label_desktop.
function(r13_add_test name)
  cmake_parse_arguments(ARG "DESKTOP" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE Qt::Test ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set(folders R13_TEST_SOURCE_DIR=${R13_RUNTIME_PATH_PREFIX}${PROJECT_SOURCE_DIR}
              R13_TEST_BINARY_DIR=${R13_RUNTIME_PATH_PREFIX}${PROJECT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;R13_QTEST=1;${folders}"
    TIMEOUT 300)
  if(ARG_DESKTOP)
    r13_label_desktop(${name})
  endif()
endfunction()

# r13_add_x_test(name SOURCES... LIBS...): a QtTest executable that drives its windows through a
# real X server: run under Xvfb (1366x768, as the plant's screens) with a window manager
# (openbox), on Qt's xcb platform, with keys and clicks sent by xdotool (tests/support/XInput.h)
# and the system locale of a plain "C" session. Linux only; without those programs it is left out
# with a note.
function(r13_add_x_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(WIN32 OR CMAKE_CROSSCOMPILING)
    return()
  endif()
  find_program(R13_XVFB_RUN xvfb-run)
  find_program(R13_XDOTOOL xdotool)
  find_program(R13_OPENBOX openbox)
  find_program(R13_XPROP xprop)
  if(NOT R13_XVFB_RUN OR NOT R13_XDOTOOL OR NOT R13_OPENBOX OR NOT R13_XPROP)
    message(STATUS "r13: ${name} left out: it needs xvfb-run, xdotool, openbox and xprop (scripts/install-deps.sh)")
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE Qt::Test ${ARG_LIBS})
  add_test(NAME ${name}
           COMMAND ${R13_XVFB_RUN} -a -s "-screen 0 1366x768x24 -nolisten tcp"
                   ${PROJECT_SOURCE_DIR}/tests/support/with-window-manager.sh $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;LANG=C;LC_ALL=C;R13_QTEST=1;R13_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR};R13_TEST_BINARY_DIR=${PROJECT_BINARY_DIR}"
    LABELS xserver
    TIMEOUT 300)
endfunction()

# r13_label_desktop(test...): tests that need a real desktop's window activation and focus. On
# Linux the offscreen platform gives both; a Windows build's test under wine gets them only
# with the windows platform in wine's virtual desktop, which scripts/wine-run then uses.
function(r13_label_desktop)
  foreach(test IN LISTS ARGN)
    set_property(TEST ${test} APPEND PROPERTY LABELS desktop)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT R13_TEST_DESKTOP=1)
  endforeach()
endfunction()

# r13_add_bench(name SOURCES... LIBS...): builds bench_<name> into <build>/bench, where bench/run finds it.
function(r13_add_bench name)
  if(NOT R13_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} r13_platform) # memory figures, loading
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
