# The browser edition: the game compiled to WebAssembly on the web backend, and the
# static site around it in ${CMAKE_BINARY_DIR}/site: the page (its ES modules and the game
# module, zolm.js, bundled), the game's wasm and the copy of the page that works
# opened from disk (web/build.mjs puts the site together).

# The game ends by throwing ProgramEnd, also from inside an awaited wait for a key.
# (-fwasm-exceptions would be smaller, but wasm-opt fails on it under Asyncify.)
target_compile_options(zolm_options INTERFACE -fexceptions)
target_link_options(zolm_options INTERFACE -fexceptions)

# Smaller builds, each measured (gzipped, what a visit downloads; tools/measure_web.mjs for
# the first frame) against the build without it, and kept only where it helps:
#  - link-time optimisation: the wasm 94.8 KB -> 88.4 KB. Kept.
#  - the small allocator (emmalloc): the wasm -3.1 KB. Kept: one thread, few allocations.
#  - the closure compiler on the glue (zolm.js), the names of the contract quoted where
#    the glue uses them (web_glue.js): 24.1 KB -> 13.3 KB, and 12.8 KB once it is told
#    which options the page passes (INCOMING_MODULE_JS_API). Kept. It is the jar of npm's
#    google-closure-compiler-java, of the version this emscripten was made with, run by
#    Debian's java.
#  - -Oz for -Os: the wasm 0.6% smaller raw but 0.2 KB larger gzipped. Left.
#  - another wasm-opt pass (-Oz until it converges) after emcc's: the wasm -1.1 KB. Kept:
#    a few seconds of link time.
#  - the page's modules and the game module bundled by esbuild, then through terser, and
#    the style minified (web/build.mjs): the page 19.5 KB -> about 11 KB, and a first
#    visit two scripts (preloaded together) instead of a dozen (its first frame about
#    10% sooner). Kept; the sources in web/ stay as written.
#  - kept out of Asyncify's instrumentation (below): the page's messages, which are
#    written before a wait and never wait themselves. The wasm -1.2 KB.
#  - no --history in the page's game module (the page never asks for the days as a
#    table or CSV: it charts them from the story's figures): the wasm -5.1 KB. Kept.
# All together: the site from 128 KB to about 110 KB, and its first frame no slower
# (the game has grown since: the site was 160.3 KB before the last two, 156.3 KB after).
#  - no streams in what the page's module links: the app tells a person in strings, so
#    neither iostreams nor the locales they bring (money, time, wide characters) come
#    along: the wasm 323.1 KB -> 229.0 KB raw, 110.2 KB -> 79.8 KB gzipped. Kept.
#  - no std::filesystem (the current folder from getcwd, a record's other places as
#    text): the wasm 79.8 KB -> 76.6 KB gzipped. Kept.
#  - no options' help in the page's module (the page has its own): -1.5 KB. Kept.
#  - kept out of Asyncify's instrumentation (below): the game's own functions that only
#    read, check or write text: the wasm 75.1 KB -> 68.6 KB gzipped. Kept.
# Links, boards, races and the files seam then took the wasm to 84.5 KB gzipped (123.8 KB
# with the streams and std::filesystem they came with; the seam's names are taken apart
# as text on POSIX to keep the latter out). Then (KB of 1,024 bytes):
#  - links, a board's ranking and the race's line out of the instrumentation too: the
#    wasm 84.5 KB -> 80.7 KB gzipped. Kept.
target_compile_options(zolm_options INTERFACE -flto)
target_link_options(zolm_options INTERFACE -flto)

set(ZOLM_CLOSURE_JAR "${CMAKE_SOURCE_DIR}/web/node_modules/google-closure-compiler-java/compiler.jar")
find_program(ZOLM_JAVA java)
if(NOT EXISTS "${ZOLM_CLOSURE_JAR}" OR NOT ZOLM_JAVA)
  message(FATAL_ERROR
    "The browser edition's glue is made smaller by the closure compiler, which needs "
    "its jar in web/node_modules (run `npm ci --prefix web` in ${CMAKE_SOURCE_DIR}) and "
    "java (Debian's openjdk-17-jre-headless); then configure again.")
endif()
set(ZOLM_CLOSURE "${CMAKE_BINARY_DIR}/closure-compiler")
file(CONFIGURE OUTPUT "${ZOLM_CLOSURE}" CONTENT [=[#!/bin/sh
exec "@ZOLM_JAVA@" -jar "@ZOLM_CLOSURE_JAR@" "$@"
]=] @ONLY)
file(CHMOD "${ZOLM_CLOSURE}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
find_program(ZOLM_WASM_OPT wasm-opt REQUIRED)

zolm_layer(web BENEATH ansi lines SOURCES src/web/web_backend.cpp src/web/row_changes.cpp
  src/web/page_json.cpp src/web/tell_page.cpp src/web/page_turn.cpp)

set(ZOLM_SITE_DIR "${CMAKE_BINARY_DIR}/site")
set(ZOLM_GAME_DIR "${CMAKE_BINARY_DIR}/game")  # the game module as emcc links it
set(ZOLM_WEB_GLUE "${CMAKE_SOURCE_DIR}/src/web/web_glue.js")
set(ZOLM_STORY_GLUE "${CMAKE_SOURCE_DIR}/src/web/story_glue.js")

add_executable(zolm src/app/web_main.cpp src/app/web_story.cpp src/app/web_games.cpp)
target_link_libraries(zolm PRIVATE zolm_app zolm_web)
set_target_properties(zolm PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ZOLM_GAME_DIR}")
# Asyncify instruments every function that may be on the stack while the game waits for
# a key, and without a list that is every function that makes an indirect call or one
# through the exceptions' invoke_* wrappers: indirect calls must stay instrumented, since
# the wait is reached through the Backend's virtual calls. The C and C++ libraries never
# call back into a wait (no std::function or callback of theirs leads to a screen), so
# they are left out: a quarter less to download. So are the game's own functions that only
# check or write text (the command line, a record's lines, the "debug" file, a board's
# ranking, numbers, what a screen reader is told): none is ever on the stack while the
# game waits. Whatever gives the page a turn or has it inflate waits too: the game's start
# (a race's ghost is played through there), the reading and parsing of a record (a long
# one gives the page turns) and a board's entries stay in. Should one ever hold a screen
# that waits, the browser tests fail at that screen (Asyncify cannot unwind it). The
# default stack is too small for the game's deepest wait.
set(ZOLM_ASYNCIFY_REMOVE "${CMAKE_BINARY_DIR}/asyncify-remove.txt")
file(CONFIGURE OUTPUT "${ZOLM_ASYNCIFY_REMOVE}" CONTENT [=[
std::*
decltype(auto) std::*
bool std::*
int std::*
double std::*
float std::*
void std::*
__cxa*
__cxx*
__floatscan
__shgetc
__toread
vsnprintf
printf_core
pop_arg
out
operator new*
zolm::Json::*
zolm::page_message*
zolm::tell_page*
zolm::write_row_changes*
*facts_of*
zolm::WebBackend::take_key*
zolm::Announcer::*
zolm::WebBackend::write_*
zolm::WebBackend::show*
zolm::WebBackend::menu_shown*
*write_panel*
zolm::figures_now*
*combination_error*
*used_together*
*file_name_error*
*needs_value*
*take_seed*
*header_error*
*not_a_record*
*key_line_error*
zolm::record_header*
zolm::record_key_line*
*not_regular*
*system_error*
zolm::RecordWriter::*
zolm::read_debug_file*
zolm::debug_file_advice*
zolm::runtime_error_line*
*current_folder*
zolm::shown_name*
zolm::keep_record*
*tell_end*
*tell_note*
zolm::format_real*
zolm::date_text*
*json_figures*
*json_number*
zolm::history_json*
zolm::viewer_title*
zolm::screen_change*
zolm::whole_screen*
zolm::announcement*
zolm::panel_said*
zolm::screen_said*
zolm::menu_said*
zolm::entry_said*
zolm::view_of*
zolm::status_panel_place*
zolm::KeyDecoder::*
zolm::WebBackend::read_input*
zolm::read_game_file*
zolm::is_link*
zolm::from_base64url*
*read_fragment*
*played_record*
zolm::parse_board*
zolm::rank_board*
*rank_rows*
*common_seed*
zolm::board_*
*entry_name*
*row_cells*
zolm::*::aligned*
*csv_field*
*csv_line*
*text_cell*
zolm::GhostRace::looked*
*ghost_line*
snprintf
]=] @ONLY)
target_link_options(zolm PRIVATE
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_REMOVE=@${ZOLM_ASYNCIFY_REMOVE}"
  -sMODULARIZE
  -sEXPORT_ES6
  -sEXPORT_NAME=createZolm
  -sENVIRONMENT=web
  -sINVOKE_RUN=0
  -sEXPORTED_RUNTIME_METHODS=callMain
  -sALLOW_MEMORY_GROWTH
  -sMALLOC=emmalloc
  --closure=1
  "-sINCOMING_MODULE_JS_API=[instantiateWasm,print,printErr,onAbort]"
  -sTEXTDECODER=2
  -sDYNAMIC_EXECUTION=0
  "SHELL:--pre-js ${ZOLM_WEB_GLUE}"
  "SHELL:--pre-js ${ZOLM_STORY_GLUE}")
add_custom_command(TARGET zolm POST_BUILD
  COMMAND "${ZOLM_WASM_OPT}" --mvp-features --enable-mutable-globals -Oz --converge
          "${ZOLM_GAME_DIR}/zolm.wasm" -o "${ZOLM_GAME_DIR}/zolm.wasm"
  COMMENT "Site: zolm.wasm optimised once more")
set_property(TARGET zolm APPEND PROPERTY LINK_DEPENDS "${ZOLM_WEB_GLUE}" "${ZOLM_STORY_GLUE}"
  "${ZOLM_ASYNCIFY_REMOVE}")
# Debian's emcc finds its JavaScript helpers (acorn) only through NODE_PATH, and the
# closure compiler through EM_CLOSURE_COMPILER; set here, a bare `cmake --build` links as
# well as the preset does.
set_property(TARGET zolm PROPERTY CXX_LINKER_LAUNCHER
  env NODE_PATH=/usr/share/nodejs "EM_CLOSURE_COMPILER=${ZOLM_CLOSURE}")

# The page beside the game module, once that is linked.
set(ZOLM_PAGE_SOURCES)
foreach(name IN ITEMS build.mjs icons.mjs sw.js index.html page.css main.js wasm.js game.js later.js
                      screen.js keys.js keypad.js fit.js address.js records.js offline.js
                      storage.js reader.js watch.js share.js story.js viewer.js chart.js chart-library.js
                      game-module.js endings.js keep.js page-state.js contrast.js library.js game-list.js
                      race.js board.js board-view.js progress.js
                      node_modules/uplot/dist/uPlot.iife.min.js node_modules/uplot/dist/uPlot.min.css)
  list(APPEND ZOLM_PAGE_SOURCES "${CMAKE_SOURCE_DIR}/web/${name}")
endforeach()
find_program(ZOLM_NODE NAMES node nodejs REQUIRED)
add_custom_command(OUTPUT "${ZOLM_SITE_DIR}/index.html" "${ZOLM_SITE_DIR}/zolm-standalone.html"
  COMMAND ${ZOLM_NODE} "${CMAKE_SOURCE_DIR}/web/build.mjs" "${ZOLM_GAME_DIR}" "${ZOLM_SITE_DIR}"
  DEPENDS ${ZOLM_PAGE_SOURCES} zolm
  COMMENT "Site: the page")
add_custom_target(zolm_site ALL DEPENDS "${ZOLM_SITE_DIR}/index.html")

# The web backend's own test, under node: timing that the browser tests cannot pin.
add_executable(zolm_web_backend_test tests/web/web_backend_test.cpp)
target_link_libraries(zolm_web_backend_test PRIVATE zolm_web)
target_link_options(zolm_web_backend_test PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sENVIRONMENT=node -sSINGLE_FILE -sEXIT_RUNTIME
  "SHELL:--pre-js ${ZOLM_WEB_GLUE}")
set_property(TARGET zolm_web_backend_test APPEND PROPERTY LINK_DEPENDS "${ZOLM_WEB_GLUE}")
set_property(TARGET zolm_web_backend_test PROPERTY CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# Not a test: the viewer's figures (tests/bench/seek_measure.cpp) for the C++ of the page's
# story module, as WebAssembly under node, Asyncify as in the page (tools/measure_viewer.sh).
add_executable(zolm_seek_measure EXCLUDE_FROM_ALL tests/bench/seek_measure.cpp
  tests/support/record_bot.cpp tests/support/transcript.cpp)
target_include_directories(zolm_seek_measure PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(zolm_seek_measure PRIVATE zolm_app)
target_compile_definitions(zolm_seek_measure PRIVATE ZOLM_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
target_link_options(zolm_seek_measure PRIVATE -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_REMOVE=@${ZOLM_ASYNCIFY_REMOVE}" -sENVIRONMENT=node -sNODERAWFS
  -sSINGLE_FILE -sALLOW_MEMORY_GROWTH -sMALLOC=emmalloc -sEXIT_RUNTIME)
set_property(TARGET zolm_seek_measure PROPERTY CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# The browser tests: headless Chromium (env CHROMIUM, or chromium on PATH) driven by
# puppeteer-core from web/node_modules, each against its own server of the site.
set(ZOLM_NATIVE_ZOLM "${CMAKE_SOURCE_DIR}/build/zolm" CACHE FILEPATH
  "The terminal build's zolm, for the tests that pass records between it and the page")
set(ZOLM_NATIVE_MENU_WAITS "${CMAKE_SOURCE_DIR}/build/tests/zolm_menu_waits" CACHE FILEPATH
  "The terminal build's zolm_menu_waits: the reference games' menus, for the screen-reader tests")
enable_testing()
add_test(NAME web.backend COMMAND zolm_web_backend_test)  # run by node, the emulator
# Passed only by its closing line: a game that hangs ends node with status 0.
set_tests_properties(web.backend PROPERTIES
  PASS_REGULAR_EXPRESSION "web backend: all [0-9]+ checks passed"
  FAIL_REGULAR_EXPRESSION "FAILED"
  TIMEOUT 60)
foreach(test IN ITEMS transcripts records page reports offline continue touch devices serve reader
                     contrast trees story games board race performance replays)
  add_test(NAME web.${test}
    COMMAND ${ZOLM_NODE} "${CMAKE_SOURCE_DIR}/tests/web/${test}.test.mjs" "${ZOLM_SITE_DIR}")
  set_tests_properties(web.${test} PROPERTIES
    TIMEOUT 600
    SKIP_RETURN_CODE 77
    ENVIRONMENT "ZOLM_NATIVE=${ZOLM_NATIVE_ZOLM};ZOLM_MENU_WAITS=${ZOLM_NATIVE_MENU_WAITS};ZOLM_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
endforeach()

# The page's pure modules, each under node's own test runner: no browser, no site.
foreach(module IN ITEMS keys address share storage page-state records)
  add_test(NAME web.module.${module}
    COMMAND ${ZOLM_NODE} "${CMAKE_SOURCE_DIR}/tests/web/modules/${module}.test.mjs")
  set_tests_properties(web.module.${module} PROPERTIES TIMEOUT 60)
endforeach()
