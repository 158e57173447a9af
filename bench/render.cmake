# The page renderer: drawing the month page at both pixel ratios, and a month change, without
# and with a busy calendar's events.
add_executable(bench_render ${CMAKE_CURRENT_LIST_DIR}/PageBench.cpp)
target_link_libraries(bench_render PRIVATE tavrene_render benchmark::benchmark)
