# The iCalendar export: the model's events and libical's text.
add_executable(bench_ical ${CMAKE_CURRENT_LIST_DIR}/ICalendarBench.cpp)
target_link_libraries(bench_ical PRIVATE tavrene_ical benchmark::benchmark benchmark::benchmark_main)

# Reading the user's calendars and expanding a month (a vdir from bench/agenda/make_vdir.py).
add_executable(bench_calendars ${CMAKE_CURRENT_LIST_DIR}/UserCalendarBench.cpp)
target_link_libraries(bench_calendars PRIVATE tavrene_ical benchmark::benchmark
  benchmark::benchmark_main)

# An edit written to a vdir item and read back (a copy of make_vdir.py's folder).
add_executable(bench_item_write ${CMAKE_CURRENT_LIST_DIR}/ItemWriteBench.cpp)
target_link_libraries(bench_item_write PRIVATE tavrene_ical benchmark::benchmark
  benchmark::benchmark_main)
