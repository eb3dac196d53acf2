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
    ${CMAKE_CURRENT_LIST_DIR}/PageBands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RelatorioParametros.h
  LIBS r13_report_statements r13_reporting r13_db Qt::Core Qt::Gui)
