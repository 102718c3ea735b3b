#!/usr/bin/env bash
# The include check passes on the sources and fails, naming the file, on a planted
# upward include.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../../tools/check_includes.sh"
src="$here/../../src"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$check" "$src"

plant() {  # plant FILE INCLUDE: copy of src with one include added, must fail naming it
  rm -rf "$scratch/src" && cp -r "$src" "$scratch/src"
  printf '#include "%s"\n' "$2" >> "$scratch/src/$1"
  if out=$("$check" "$scratch/src"); then
    echo "FAIL: $1 including $2 was not caught"; exit 1
  fi
  grep -q "^$1:[0-9]*: " <<<"$out" || { echo "FAIL: no line names $1: $out"; exit 1; }
  echo "caught: $out"
}
plant game/panels.cpp days/day_screen.hpp
plant console/menu.cpp game/game_state.hpp
plant ansi/renderer.hpp terminal/terminal.hpp
plant work/work_menu.cpp internet/upload.hpp
plant days/day_screen.cpp terminal/terminal.hpp
plant terminal/terminal.cpp game/random.hpp
plant lines/line_writer.cpp ansi/renderer.hpp
plant windows/console_backend.cpp terminal/terminal.hpp
plant system/files_posix.cpp console/screen.hpp
echo "all planted includes caught"
