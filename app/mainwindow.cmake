target_sources(tavrene_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TTavreneForm.h ${CMAKE_CURRENT_LIST_DIR}/TTavreneForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PagePaintBox.h ${CMAKE_CURRENT_LIST_DIR}/PagePaintBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageCursor.h ${CMAKE_CURRENT_LIST_DIR}/PageCursor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageAccessible.h ${CMAKE_CURRENT_LIST_DIR}/PageAccessible.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageCellAccessible.h ${CMAKE_CURRENT_LIST_DIR}/PageCellAccessible.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MonthNavigator.h ${CMAKE_CURRENT_LIST_DIR}/MonthNavigator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RunApplication.h ${CMAKE_CURRENT_LIST_DIR}/RunApplication.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SessionEndWatcher.h ${CMAKE_CURRENT_LIST_DIR}/SessionEndWatcher.cpp
)

add_executable(tavrene ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(tavrene PRIVATE tavrene_app)
