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
# always.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND AND NOT CMAKE_CROSSCOMPILING) # the build machine's library would not link for Windows
  pkg_check_modules(XLSXWRITER IMPORTED_TARGET xlsxwriter)
endif()
r13_add_library(r13_report_export
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ExportTable.cpp ${CMAKE_CURRENT_LIST_DIR}/ExportTable.h
    ${CMAKE_CURRENT_LIST_DIR}/SpreadsheetExport.cpp ${CMAKE_CURRENT_LIST_DIR}/SpreadsheetExport.h
  LIBS r13_reporting r13_db Qt::Core)
if(XLSXWRITER_FOUND)
  target_link_libraries(r13_report_export PRIVATE PkgConfig::XLSXWRITER)
  target_compile_definitions(r13_report_export PRIVATE R13_HAVE_XLSXWRITER)
endif()
r13_add_library(r13_report_traceability
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TraceabilityExport.cpp ${CMAKE_CURRENT_LIST_DIR}/TraceabilityExport.h
  LIBS r13_fieldmaps r13_reporting Qt::Core)
