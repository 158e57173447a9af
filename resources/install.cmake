# Desktop integration, documentation and the Debian package. The program, its help viewer and
# the help file are installed by app/ and help/.
set(TAVRENE_MAINTAINER "Tavrene developers <developers@tavrene.example.org>"
  CACHE STRING "Maintainer of the Debian package and its changelog")
set(TAVRENE_SCREENSHOT_URL "https://tavrene.example.org/screenshot.png"
  CACHE STRING "Where the AppStream metadata says the screenshot is published")

# Debian's tools check the permissions of every folder in the package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(res ${CMAKE_CURRENT_LIST_DIR})
set(gen ${PROJECT_BINARY_DIR}/resources)

configure_file(${res}/org.tavrene.tavrene.metainfo.xml.in ${gen}/org.tavrene.tavrene.metainfo.xml @ONLY)
configure_file(${res}/debian/changelog.in ${gen}/changelog @ONLY)

# Man pages and the changelog go in compressed, reproducibly (no name, no time stamp).
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(compressed)
foreach(source ${res}/tavrene.1 ${res}/tavrene-help.1 ${gen}/changelog)
  get_filename_component(name ${source} NAME)
  set(output ${gen}/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP_EXECUTABLE} -9nc ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND compressed ${output})
endforeach()
add_custom_target(tavrene_docs ALL DEPENDS ${compressed})

install(FILES ${res}/tavrene.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${res}/tavrene-48.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps RENAME tavrene.png)
install(FILES ${res}/tavrene.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${gen}/org.tavrene.tavrene.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${gen}/tavrene.1.gz ${gen}/tavrene-help.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Named after the package, as Debian wants it (CMAKE_INSTALL_DOCDIR would say "Tavrene").
install(FILES ${res}/debian/copyright ${gen}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavrene)

# cmake --build build --target package: build/tavrene_1.1.0_amd64.deb
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrene)
set(CPACK_PACKAGE_VENDOR "Tavrene developers")
set(CPACK_PACKAGE_CONTACT "${TAVRENE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "monthly calendar with Japanese holidays and sexagenary names")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the X11 platform plugin, the SQLite
# driver that reads the help file, the font the page is drawn in and Qt's own Japanese texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, libqt6sql6-sqlite, fonts-ipafont-gothic, qt6-translations-l10n")
# The summary above is the first line; these are the paragraphs below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Tavrene shows one month from January 1970 to December 2050 as a page with a
Japanese user interface: the month, the Western year and the Japanese era
year, and a Sunday-first grid. Sundays and national holidays are red,
Saturdays blue, and holiday names are written in their cells.

On request it draws the sexagenary names of the year, month and day with
their readings. It also counts the days between two dates and prints the
month on one sheet.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
