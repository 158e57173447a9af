# The preview's sheet and its first scaling, and printing to a PDF file.
add_executable(bench_print ${CMAKE_CURRENT_LIST_DIR}/PrintBench.cpp)
target_link_libraries(bench_print PRIVATE tavrene_print benchmark::benchmark)
