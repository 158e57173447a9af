# The page and the controls as assistive tools read them: the accessible interfaces in the
# process (offscreen), and the real program through the AT-SPI bus as a screen reader does.
add_executable(accessibility_tests PageAccessibleTest.cpp MainWindowTestMain.cpp)
target_link_libraries(accessibility_tests PRIVATE tavrene_app Qt6::Test Qt6::GuiPrivate GTest::gtest)
gtest_discover_tests(accessibility_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Debian's own Python: python3-pyatspi is installed for it, not for any other on the PATH.
find_program(TAVRENE_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(TAVRENE_DBUS_RUN_SESSION dbus-run-session)
add_test(NAME atspi_tree
  COMMAND ${TAVRENE_DBUS_RUN_SESSION} -- ${TAVRENE_SYSTEM_PYTHON}
          ${CMAKE_CURRENT_SOURCE_DIR}/atspi_tree_test.py $<TARGET_FILE:tavrene>
          ${CMAKE_CURRENT_BINARY_DIR}/atspi_tree.txt)
# A display, two buses and the program: alone, so that a busy machine does not hold it up.
set_tests_properties(atspi_tree PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
