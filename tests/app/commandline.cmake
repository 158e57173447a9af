# The command line, run as the real program in a folder of its own.
add_executable(command_line_tests ${CMAKE_CURRENT_LIST_DIR}/CommandLineTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PdfProbe.h ${CMAKE_CURRENT_LIST_DIR}/PdfProbe.cpp)
target_link_libraries(command_line_tests PRIVATE Qt6::Core GTest::gtest GTest::gtest_main)
target_compile_definitions(command_line_tests PRIVATE TAVRENE_PROGRAM="$<TARGET_FILE:tavrene>")
add_dependencies(command_line_tests tavrene)
# No QT_QPA_PLATFORM here: the file-writing modes must choose their platform themselves.
gtest_discover_tests(command_line_tests DISCOVERY_TIMEOUT 60)

# The window's range print and iCalendar export, through the real main window.
add_executable(window_commands_tests ${CMAKE_CURRENT_LIST_DIR}/WindowCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PdfProbe.h ${CMAKE_CURRENT_LIST_DIR}/PdfProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowTestMain.cpp)
target_link_libraries(window_commands_tests PRIVATE tavrene_app Qt6::Test GTest::gtest)
gtest_discover_tests(window_commands_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
