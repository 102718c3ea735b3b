# Run by CPack on the staged files, just before it makes the Debian package of them:
# Debian keeps games in /usr/games, and strips the sections that only name the tools
# that built a binary (as dh_strip does). `cmake --install` keeps bin/ and the sections.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${root}/games")
file(RENAME "${root}/bin/zolm" "${root}/games/zolm")
file(GLOB left_in_bin "${root}/bin/*")
if(NOT left_in_bin)
  file(REMOVE_RECURSE "${root}/bin")
endif()
execute_process(
  COMMAND "${CPACK_ZOLM_STRIP}" --remove-section=.comment --remove-section=.note
          "${root}/games/zolm"
  COMMAND_ERROR_IS_FATAL ANY)
