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
include(CPack)
