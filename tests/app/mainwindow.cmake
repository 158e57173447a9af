add_executable(mainwindow_tests MainWindowTest.cpp MonthNavigatorTest.cpp PrinterAtStartTest.cpp
  SessionEndTest.cpp StoredBoundsTest.cpp
  MainWindowTestMain.cpp)
target_link_libraries(mainwindow_tests PRIVATE tavrene_app Qt6::Test GTest::gtest)
# The page at 100 % is compared with the renderer's references.
target_compile_definitions(mainwindow_tests PRIVATE
  TAVRENE_PAGE_REFERENCE_DIR="${PROJECT_SOURCE_DIR}/tests/render/reference")
gtest_discover_tests(mainwindow_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Real processes of the program itself.
add_executable(instance_tests InstanceTest.cpp)
target_link_libraries(instance_tests PRIVATE tavrene_platform Qt6::Core GTest::gtest GTest::gtest_main)
target_compile_definitions(instance_tests PRIVATE TAVRENE_PROGRAM="$<TARGET_FILE:tavrene>")
add_dependencies(instance_tests tavrene)
gtest_discover_tests(instance_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# The start-up's exception guard, with a window that throws, as a process of its own.
add_executable(startup_failure_peer StartupFailurePeer.cpp)
target_link_libraries(startup_failure_peer PRIVATE tavrene_app)
add_executable(startup_failure_tests StartupFailureTest.cpp)
target_link_libraries(startup_failure_tests PRIVATE Qt6::Core GTest::gtest GTest::gtest_main)
target_compile_definitions(startup_failure_tests PRIVATE
  STARTUP_FAILURE_PEER="$<TARGET_FILE:startup_failure_peer>")
add_dependencies(startup_failure_tests startup_failure_peer)
gtest_discover_tests(startup_failure_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
