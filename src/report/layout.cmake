# The deboning map's report on the engine: its definition, its handlers and the pipelines over
# the client data sets.
r13_add_library(r13_report_layout
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ColumnLayouts.cpp ${CMAKE_CURRENT_LIST_DIR}/ColumnLayouts.h
    ${CMAKE_CURRENT_LIST_DIR}/DataSetRowSource.cpp ${CMAKE_CURRENT_LIST_DIR}/DataSetRowSource.h
    ${CMAKE_CURRENT_LIST_DIR}/DeboningMapData.cpp ${CMAKE_CURRENT_LIST_DIR}/DeboningMapData.h
    ${CMAKE_CURRENT_LIST_DIR}/DeboningMapHooks.h
    ${CMAKE_CURRENT_LIST_DIR}/DeboningMapLayout.h
    ${CMAKE_CURRENT_LIST_DIR}/DeboningMapReport.cpp ${CMAKE_CURRENT_LIST_DIR}/DeboningMapReport.h
    ${CMAKE_CURRENT_LIST_DIR}/DetailBands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ForwardingRowSource.cpp ${CMAKE_CURRENT_LIST_DIR}/ForwardingRowSource.h
    ${CMAKE_CURRENT_LIST_DIR}/LegendBands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LegendReconciliation.cpp ${CMAKE_CURRENT_LIST_DIR}/LegendReconciliation.h
    ${CMAKE_CURRENT_LIST_DIR}/PageBands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RelatorioParametros.h
  LIBS r13_report_statements r13_reporting r13_db Qt::Core Qt::Gui)

# Spreadsheet output of the deboning map: .xlsx through libxlsxwriter where it is installed, CSV
# always. The Windows builds take the one scripts/build-windows-deps.sh builds for them: the build
# machine's own would not link.
set(r13_xlsxwriter "")
if(CMAKE_CROSSCOMPILING)
  if(DEFINED R13_WINDOWS_DEPS_PREFIX)
    find_path(R13_XLSXWRITER_INCLUDE_DIR xlsxwriter.h PATHS ${R13_WINDOWS_DEPS_PREFIX}/include
              NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    find_library(R13_XLSXWRITER_IMPLIB xlsxwriter PATHS ${R13_WINDOWS_DEPS_PREFIX}/lib
                 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    find_file(R13_XLSXWRITER_DLL libxlsxwriter.dll PATHS ${R13_WINDOWS_DEPS_PREFIX}/bin
              NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(R13_XLSXWRITER_INCLUDE_DIR AND R13_XLSXWRITER_IMPLIB AND R13_XLSXWRITER_DLL)
      add_library(r13_xlsxwriter SHARED IMPORTED)
      set_target_properties(r13_xlsxwriter PROPERTIES
        IMPORTED_IMPLIB ${R13_XLSXWRITER_IMPLIB} IMPORTED_LOCATION ${R13_XLSXWRITER_DLL}
        INTERFACE_INCLUDE_DIRECTORIES ${R13_XLSXWRITER_INCLUDE_DIR})
      set(r13_xlsxwriter r13_xlsxwriter)
    endif()
  endif()
else()
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(XLSXWRITER IMPORTED_TARGET xlsxwriter)
    if(XLSXWRITER_FOUND)
      set(r13_xlsxwriter PkgConfig::XLSXWRITER)
    endif()
  endif()
endif()
r13_add_library(r13_report_export
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ExportTable.cpp ${CMAKE_CURRENT_LIST_DIR}/ExportTable.h
    ${CMAKE_CURRENT_LIST_DIR}/SpreadsheetExport.cpp ${CMAKE_CURRENT_LIST_DIR}/SpreadsheetExport.h
  LIBS r13_reporting r13_db Qt::Core)
if(r13_xlsxwriter)
  target_link_libraries(r13_report_export PRIVATE ${r13_xlsxwriter})
  target_compile_definitions(r13_report_export PRIVATE R13_HAVE_XLSXWRITER)
endif()
r13_add_library(r13_report_traceability
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TraceabilityExport.cpp ${CMAKE_CURRENT_LIST_DIR}/TraceabilityExport.h
  LIBS r13_fieldmaps r13_reporting Qt::Core)
