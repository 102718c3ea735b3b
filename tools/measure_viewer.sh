#!/bin/bash
# The viewer's figures (the README's): opening a record (its game played through once,
# for the days' figures and the checkpoints), a step to the next key and a seek to any
# key, for the long reference game and for records at the 16 MiB limit of a record
# file; with --web, also as the page's WebAssembly, under node.
#
#   tools/measure_viewer.sh [--web]
set -euo pipefail
cd "$(dirname "$0")/.."
styles=(play colour day work quit)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --preset default >/dev/null
cmake --build build -j4 --target zolm zolm_seek_measure >/dev/null
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
build/tests/zolm_seek_measure tests/data/victory.txt
for style in "${styles[@]}"; do
    build/tests/zolm_seek_measure --limit "$style" --write "$scratch/$style.rec"
done
# The whole program on the longest: read, parsed and played through once.
TIMEFORMAT="  zolm --history of the record at the limit (play), all told: %R s"
time build/zolm --history "$scratch/play.rec" >/dev/null

if [[ ${1:-} == --web ]]; then
    cmake --preset web >/dev/null
    cmake --build --preset web --target zolm_seek_measure >/dev/null
    echo "As WebAssembly (node $(node --version)):"
    node build-web/zolm_seek_measure.js tests/data/victory.txt
    for style in "${styles[@]}"; do node build-web/zolm_seek_measure.js --limit "$style"; done
fi
