# 日を探す: the search of the command and of the dialog (calendar/DaySearch).
add_executable(bench_daysearch ${CMAKE_CURRENT_LIST_DIR}/DaySearchBench.cpp)
target_link_libraries(bench_daysearch PRIVATE tavrene_calendar benchmark::benchmark
  benchmark::benchmark_main)
