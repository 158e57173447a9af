# The main window: a change of month up to the repainted page.
# Month keys and zoom steps too, each up to the repainted page.
add_executable(bench_mainwindow ${CMAKE_CURRENT_LIST_DIR}/MainWindowBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NavigationBench.cpp)
target_link_libraries(bench_mainwindow PRIVATE tavrene_app Qt6::Test benchmark::benchmark)
