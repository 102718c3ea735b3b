#!/usr/bin/env bash
# The build holds the layers as the include check does: in a copy of the sources, an
# include of a layer above fails to compile (and the include check names it), and a
# call into a layer above, declared by hand, fails to link the layer on its own.
#   tests/tools/check_layers_build.sh SOURCE_DIR CXX_COMPILER
set -euo pipefail
source_dir=$(cd "$1" && pwd)
compiler=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

copy=$scratch/tree
mkdir "$copy"
cp -r "$source_dir"/{CMakeLists.txt,cmake,src,doc,LICENSE} "$copy/"
cmake -S "$copy" -B "$copy/build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER="$compiler" \
    -DZOLM_BUILD_TESTS=OFF -DZOLM_HARDEN=OFF >"$scratch/configure.log" 2>&1 ||
    { cat "$scratch/configure.log"; echo "FAIL: configure"; exit 1; }
build() { cmake --build "$copy/build" --target "$@" >"$scratch/build.log" 2>&1; }
build zolm_console_alone zolm_ansi_alone zolm_lines_alone zolm_game_alone zolm_work_alone \
    zolm_terminal_alone zolm_windows_alone zolm_system_alone ||
    { tail -30 "$scratch/build.log"; echo "FAIL: the sources as they are do not build"; exit 1; }

# plant_include FILE INCLUDE TARGET: the include check and the build of TARGET both fail.
plant_include() {
    cp "$copy/src/$1" "$scratch/saved"
    printf '#include "%s"\n' "$2" >>"$copy/src/$1"
    if bash "$source_dir/tools/check_includes.sh" "$copy/src" >"$scratch/check.log"; then
        echo "FAIL: the include check let $1 include $2"; exit 1
    fi
    if build "$3"; then echo "FAIL: $3 built with $1 including $2"; exit 1; fi
    grep -q -E "$2.*(No such file|file not found)" "$scratch/build.log" ||
        { tail -20 "$scratch/build.log"; echo "FAIL: the build did not stop at $2"; exit 1; }
    cp "$scratch/saved" "$copy/src/$1"
    echo "caught by both: $1 including $2"
}
plant_include game/panels.cpp days/day_screen.hpp zolm_game
plant_include console/menu.cpp game/game_state.hpp zolm_console
plant_include ansi/renderer.hpp terminal/terminal.hpp zolm_ansi
plant_include work/work_menu.cpp internet/upload.hpp zolm_work
plant_include terminal/terminal.cpp game/random.hpp zolm_terminal
plant_include lines/line_writer.cpp ansi/renderer.hpp zolm_lines
plant_include windows/console_backend.cpp game/game_state.hpp zolm_windows

# plant_call FILE FUNCTION TARGET: FUNCTION of a layer above, declared and called in
# FILE, leaves TARGET unlinked.
plant_call() {
    cp "$copy/src/$1" "$scratch/saved"
    printf 'namespace zolm {\nvoid %s();\nvoid planted_call() { %s(); }\n}\n' "$2" "$2" \
        >>"$copy/src/$1"
    if build "$3"; then echo "FAIL: $3 linked with $1 calling $2"; exit 1; fi
    grep -q "undefined reference to .zolm::$2()" "$scratch/build.log" ||
        { tail -20 "$scratch/build.log"; echo "FAIL: no undefined $2 in the link"; exit 1; }
    cp "$scratch/saved" "$copy/src/$1"
    echo "caught by the link: $1 calling $2"
}
plant_call console/menu.cpp day_screen zolm_console_alone
plant_call game/panels.cpp work_menu zolm_game_alone
plant_call terminal/terminal.cpp new_game zolm_terminal_alone

build zolm_console_alone zolm_game_alone zolm_terminal_alone ||
    { tail -30 "$scratch/build.log"; echo "FAIL: the restored sources do not build"; exit 1; }
echo "every planted upward dependency stopped the build"
