# The Windows edition: the same layers with the console backend under them, in one
# zolm.exe linked statically (it needs only the DLLs of Windows itself), and the zip
# a player downloads. Its tests run the exe under wine (tests/windows/wine.cmake).

# The Windows headers as the sources want them: Windows 10's declarations (the
# program still starts on older ones: it calls nothing they lack, or asks first), no
# min and max macros.
target_compile_definitions(zolm_options INTERFACE _WIN32_WINNT=0x0A00 NOMINMAX
                                                  WIN32_LEAN_AND_MEAN)
# Hardened as a Windows program is: a canary on the stack, checked string functions,
# addresses chosen at random (64-bit ones too), data never run as code.
if(ZOLM_HARDEN)
  target_compile_options(zolm_options INTERFACE -fstack-protector-strong)
  target_compile_definitions(zolm_options INTERFACE
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  target_link_options(zolm_options INTERFACE -fstack-protector-strong LINKER:--dynamicbase
                      LINKER:--nxcompat LINKER:--high-entropy-va)
endif()

zolm_layer(windows BENEATH ansi lines system SOURCES
  ${zolm_windows_sources}
  src/windows/win32_console.cpp
  src/windows/win32_events.cpp)
target_link_libraries(zolm_system PUBLIC shell32)

add_executable(zolm src/app/main.cpp)
target_link_libraries(zolm PRIVATE zolm_app zolm_windows)
# The C++ and GCC runtimes and the threads library inside the exe, not beside it; no
# symbols (Windows' debuggers do not read them) and no link time in its header, so the
# same sources make the same exe.
target_link_options(zolm PRIVATE -static -s LINKER:--no-insert-timestamp)

# zolm-<version>-windows-x86_64.zip: the exe, a "debug" file holding 0 and a README,
# their line ends as Windows' own tools write them, each entry dated as the release
# rather than as the build.
set(zip_dir ${PROJECT_BINARY_DIR}/zip)
set(zip_name zolm-${PROJECT_VERSION}-windows-x86_64.zip)
configure_file(${PROJECT_SOURCE_DIR}/doc/windows-readme.txt.in ${zip_dir}/README.txt @ONLY
               NEWLINE_STYLE CRLF)
file(CONFIGURE OUTPUT ${zip_dir}/debug CONTENT "0\n" NEWLINE_STYLE CRLF)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/${zip_name}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zolm> ${zip_dir}/zolm.exe
  COMMAND ${CMAKE_COMMAND} -E tar cf ${PROJECT_BINARY_DIR}/${zip_name} --format=zip
          "--mtime=2026-01-01 00:00:00Z" -- zolm.exe debug README.txt
  DEPENDS zolm ${zip_dir}/README.txt ${zip_dir}/debug
  WORKING_DIRECTORY ${zip_dir}
  VERBATIM)
add_custom_target(zolm_zip ALL DEPENDS ${PROJECT_BINARY_DIR}/${zip_name})

if(ZOLM_BUILD_TESTS)
  enable_testing()
  include(tests/windows/wine.cmake)
endif()
