# The settings file, the options dialog, the about box, help launching and the help viewer.
tavrene_add_test(tavrene_settings_file_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SettingsFileTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SettingsLocationTest.cpp
  LIBS tavrene_app)

# The dialogs and the help need a QApplication, so this program has its own main().
add_executable(tavrene_dialogs_test
  ${CMAKE_CURRENT_LIST_DIR}/DialogTestMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogTestSupport.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingFormDialogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersionFormDialogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HelpViewerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HelpLauncherTest.cpp
)
target_link_libraries(tavrene_dialogs_test PRIVATE
  tavrene_app tavrene_helpviewer tavrene_platform Qt6::Test GTest::gtest)
# The tests start the real viewer on the real help file, both built beside the program.
target_compile_definitions(tavrene_dialogs_test PRIVATE
  TAVRENE_RUNTIME_DIR="${PROJECT_BINARY_DIR}/app")
add_dependencies(tavrene_dialogs_test tavrene-help tavrene_help_file)
gtest_discover_tests(tavrene_dialogs_test DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
