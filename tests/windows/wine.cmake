# The Windows edition's tests: zolm.exe under wine (Debian's wine64), headless, in a
# prefix of its own made once per test run, against the Linux build of the same
# sources (ZOLM_LINUX_BUILD: build/ beside this one, made by the default preset). The
# tests that need that build skip, saying so, when it is not there.
set(ZOLM_LINUX_BUILD "${PROJECT_SOURCE_DIR}/build" CACHE PATH
    "The Linux build (preset default) that the Windows edition is compared with")
find_program(ZOLM_WINE wine)
find_program(ZOLM_WINESERVER wineserver)
if(NOT ZOLM_WINE OR NOT ZOLM_WINESERVER)
  add_test(NAME windows.wine COMMAND sh -c
    "echo 'tests left out: no wine. Install Debian's wine64 and configure again.' >&2; exit 1")
  return()
endif()

set(here ${CMAKE_CURRENT_LIST_DIR})
set(wine_environment WINEPREFIX=${PROJECT_BINARY_DIR}/wine-prefix WINEDEBUG=-all)

add_test(NAME windows.prefix COMMAND sh ${here}/make_prefix.sh)
add_test(NAME windows.prefix_stopped COMMAND ${ZOLM_WINESERVER} -k)
set_tests_properties(windows.prefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
set_tests_properties(windows.prefix_stopped PROPERTIES FIXTURES_CLEANUP wine)

# Only the DLLs of Windows itself; the zip holds what it says.
add_test(NAME windows.static COMMAND sh -c
  "dlls=$(${CMAKE_OBJDUMP} -p \"$1\" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr A-Z a-z | sort | tr '\\n' ' ')
   echo \"imports: $dlls\"
   for dll in $dlls; do
     case $dll in kernel32.dll|msvcrt.dll|advapi32.dll|shell32.dll|user32.dll|ucrtbase.dll|api-ms-win-*) ;;
       *) echo \"FAIL: $dll is no DLL of Windows\"; exit 1 ;; esac
   done" sh $<TARGET_FILE:zolm>)
add_test(NAME windows.zip COMMAND sh -c
  "set -e; cd \"$(mktemp -d)\"; ${CMAKE_COMMAND} -E tar xf \"$1\"
   test \"$(ls | tr '\\n' ' ')\" = 'README.txt debug zolm.exe '
   test \"$(od -An -c debug | tr -d ' ')\" = '0\\r\\n'
   cmp zolm.exe \"$2\"; grep -q 'Ctrl-Z is a key like any other' README.txt; echo 'the zip holds what it says'"
  sh ${PROJECT_BINARY_DIR}/${zip_name} $<TARGET_FILE:zolm>)

# Starts a program with a standard handle missing, as a service may start it.
add_executable(zolm_no_handle ${here}/no_handle.cpp)
target_link_libraries(zolm_no_handle PRIVATE zolm_options)
target_compile_options(zolm_no_handle PRIVATE -municode)
target_link_options(zolm_no_handle PRIVATE -municode -static -s)

add_test(NAME windows.cli COMMAND bash ${here}/check_wine.sh $<TARGET_FILE:zolm>
  ${ZOLM_LINUX_BUILD}/zolm ${PROJECT_SOURCE_DIR}/tests/data $<TARGET_FILE:zolm_no_handle>)
add_test(NAME windows.console COMMAND sh -c
  "[ -x \"$1\" ] || { echo \"SKIP: no $1 (the default preset builds it)\"; exit 77; }; exec \"$1\""
  sh ${ZOLM_LINUX_BUILD}/tests/zolm_wine_console_tests)
# One at a time: they share the prefix's server, and what one does to it must not
# show in the other.
set_tests_properties(windows.cli windows.console PROPERTIES
  FIXTURES_REQUIRED wine RESOURCE_LOCK wine SKIP_RETURN_CODE 77 TIMEOUT 300)
set_tests_properties(windows.console PROPERTIES
  ENVIRONMENT "ZOLM_WINDOWS_EXE=$<TARGET_FILE:zolm>")
set_tests_properties(windows.prefix windows.prefix_stopped windows.cli windows.console
  PROPERTIES ENVIRONMENT_MODIFICATION "WINEPREFIX=set:${PROJECT_BINARY_DIR}/wine-prefix;WINEDEBUG=set:-all")
