# Where `cmake --install` puts the game and its manual, and the Debian package
# that CPack builds from the same layout.
include(GNUInstallDirs)
install(TARGETS zolm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian installs manuals compressed; gzip -n keeps the package reproducible.
configure_file(${PROJECT_SOURCE_DIR}/doc/zolm.6.in ${PROJECT_BINARY_DIR}/zolm.6 @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/zolm.6.gz
  COMMAND gzip -9 -n -k -f zolm.6
  DEPENDS ${PROJECT_BINARY_DIR}/zolm.6
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  VERBATIM)
add_custom_target(zolm_manual ALL DEPENDS ${PROJECT_BINARY_DIR}/zolm.6.gz)
install(FILES ${PROJECT_BINARY_DIR}/zolm.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The licence in Debian's machine-readable copyright format, made from LICENSE so
# that the two never differ, and the changelog, compressed as Debian does.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(FIND "${license}" "Permission is hereby granted" terms_start)
string(SUBSTRING "${license}" ${terms_start} -1 license_terms)
string(STRIP "${license_terms}" license_terms)
string(REGEX REPLACE "\n\n" "\n.\n" license_terms "${license_terms}")
string(REGEX REPLACE "\n" "\n " license_terms "${license_terms}")
file(WRITE ${PROJECT_BINARY_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: zolm
Upstream-Contact: Zarvotek Software Works <zarvotek@zolm.example>

Files: *
Copyright: 2026 Zarvotek Software Works
License: Expat
 ${license_terms}
")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/doc/changelog > changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/doc/changelog
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
add_custom_target(zolm_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zolm)
set(CPACK_PACKAGE_VENDOR "Zarvotek Software Works")
set(CPACK_PACKAGE_CONTACT "Zarvotek Software Works <zarvotek@zolm.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "text-mode game: the working life of a roguelike's programmer")
set(CPACK_PACKAGE_DESCRIPTION [[
You are the programmer of ZOLM, a roguelike game with a following. Each game
day brings a few working hours: implement the features that the players ask
for, fix the bugs they report, read the mail, look after the web site and
upload new versions. Reach a rating of 100% to win. Played with the keyboard
in an 80x25 terminal.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_ZOLM_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_layout.cmake)
include(CPack)
