#!/usr/bin/env bash
# The figures of doc/performance.md, for the terminal, on the long reference game
# tests/data/victory.txt: terminal bytes per frame against ncurses, key to
# frame on a pseudo-terminal (ours and an ncurses peer's), start-up, peak
# memory, what waiting for a key costs over IDLE_SECONDS (default 10), and how
# long the viewer takes to seek to each key of that game.
# Needs the Debian packages libncurses-dev (the comparison) and strace (the
# system calls while idle); without them those figures are left out.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default >/dev/null
targets=(zolm zolm_measure zolm_seek_measure)
if cmake --build build --target help | grep zolm_ncurses_replay >/dev/null; then
  targets+=(zolm_benchmarks zolm_ncurses_replay)
fi
cmake --build build -j"$(nproc)" --target "${targets[@]}" >/dev/null

game=tests/data/victory.txt
peer=()
if [ -x build/tests/zolm_ncurses_replay ]; then
  build/tests/zolm_benchmarks --benchmark_filter=GameFrames 2>/dev/null
  peer=(build/tests/zolm_ncurses_replay)
else
  echo "ncurses not found (Debian: libncurses-dev): no comparison with it"
fi
echo
build/tests/zolm_measure build/zolm "$game" "${IDLE_SECONDS:-10}" "${peer[@]}"
echo
build/tests/zolm_seek_measure "$game"
