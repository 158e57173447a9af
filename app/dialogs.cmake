# The settings file, the options dialog, the about box and help launching.
target_sources(tavrene_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IniText.h ${CMAKE_CURRENT_LIST_DIR}/IniText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsFile.h ${CMAKE_CURRENT_LIST_DIR}/SettingsFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsLocation.h ${CMAKE_CURRENT_LIST_DIR}/SettingsLocation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TSettingForm.h ${CMAKE_CURRENT_LIST_DIR}/TSettingForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TVersionForm.h ${CMAKE_CURRENT_LIST_DIR}/TVersionForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HelpLauncher.h ${CMAKE_CURRENT_LIST_DIR}/HelpLauncher.cpp
)

# The program's picture: the about box and the window icon use ":/tavrene/tavrene-48.png".
qt_add_resources(tavrene_app "tavrene_icon"
  PREFIX "/tavrene"
  BASE ${PROJECT_SOURCE_DIR}/resources
  FILES ${PROJECT_SOURCE_DIR}/resources/tavrene-48.png ${PROJECT_SOURCE_DIR}/resources/tavrene.svg
)

# The program goes beside the help viewer; the help file and the desktop files are installed by
# help/ and resources/install.cmake.
if(TARGET tavrene)
  install(TARGETS tavrene RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
