# The main window: a change of month up to the repainted page.
add_executable(bench_mainwindow ${CMAKE_CURRENT_LIST_DIR}/MainWindowBench.cpp)
target_link_libraries(bench_mainwindow PRIVATE tavrene_app benchmark::benchmark)

# Month keys and zoom steps through the main window, up to the repainted page.
add_executable(bench_navigation ${CMAKE_CURRENT_LIST_DIR}/NavigationBench.cpp)
target_link_libraries(bench_navigation PRIVATE tavrene_app Qt6::Test benchmark::benchmark)
