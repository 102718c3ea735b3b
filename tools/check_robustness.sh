#!/usr/bin/env bash
# Robustness checks; any finding fails the run:
#   1. the whole test suite built with ASan and UBSan (integer conversion checks on);
#   2. every fuzz target for FUZZ_SECONDS (default 60), from its committed corpus;
#   3. valgrind memcheck on seeded whole games, in-process and through the binary.
# Needs clang++ with its runtime libraries (libFuzzer among them) and valgrind;
# it installs nothing. Findings are left in build-fuzz/runs/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

FUZZ_SECONDS=${FUZZ_SECONDS:-60}
JOBS=${JOBS:-$(nproc)}

step() { printf '\n== %s\n' "$*"; }
missing() { echo "check_robustness: $1 is missing (Debian package: $2)" >&2; exit 2; }

command -v clang++ > /dev/null || missing clang++ clang
[[ -f "$(clang++ -print-runtime-dir)/libclang_rt.fuzzer-x86_64.a" ]] ||
    missing libFuzzer libclang-rt-14-dev
command -v valgrind > /dev/null || missing valgrind valgrind

step "test suite under ASan and UBSan"
cmake --preset sanitize > /dev/null
cmake --build --preset sanitize -j "$JOBS"
ctest --preset sanitize

step "fuzzing, ${FUZZ_SECONDS} s per target"
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j "$JOBS"
runs=build-fuzz/runs
rm -rf "$runs"
for binary in build-fuzz/fuzz/fuzz_*; do
    name=${binary##*/fuzz_}
    run=$runs/$name
    mkdir -p "$run/corpus" "$run/findings"
    cp fuzz/corpus/"$name"/* "$run/corpus/"  # the committed corpus stays as it is
    options=(-max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 -max_len=8192
             -len_control=0 -print_final_stats=1 -artifact_prefix="$run/findings/")
    [[ -f fuzz/$name.dict ]] && options+=(-dict=fuzz/"$name".dict)
    if ! "$binary" "${options[@]}" "$run/corpus" > "$run/log" 2>&1; then
        tail -n 40 "$run/log"
        echo "fuzz_$name: finding kept in $run/findings/" >&2
        exit 1
    fi
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/log")
    echo "fuzz_$name: $executions executions in $FUZZ_SECONDS s, no finding"
done

step "valgrind memcheck on seeded whole games: in-process, then the binary with piped keys"
cmake --preset default > /dev/null
cmake --build --preset default -j "$JOBS"
memcheck=(valgrind --quiet --error-exitcode=99 --leak-check=full
          --errors-for-leak-kinds=definite,indirect --suppressions="$PWD"/tools/valgrind.supp)
"${memcheck[@]}" build/tests/zolm_app_tests --gtest_brief=1 \
    --gtest_filter='Golden/*:Fuzz/CorpusReplay.*/game'

# The reference games: their debug file, seed and the bytes a terminal sends for their keys.
binary=$PWD/build/zolm
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
from_hex() { printf '%b' "$(sed 's/../\\x&/g')"; }
for transcript in tests/data/*.txt; do
    # Other data files sit beside the transcripts (the links of their records).
    [[ $(head -c 15 "$transcript") == zolm-transcript ]] || continue
    debug=$(sed -n 's/^debug //p' "$transcript")
    rm -f "$scratch/debug"
    case $debug in
        -) ;;
        empty) : > "$scratch/debug" ;;
        *) printf '%s' "$debug" | from_hex > "$scratch/debug" ;;
    esac
    sed -n 's/^key [^ ]* \([0-9a-f]*\) .*/\1/p' "$transcript" | tr -d '\n' |
        from_hex > "$scratch/keys"
    seed=$(sed -n 's/^seed //p' "$transcript")
    expected=$(sed -n 's/^exit //p' "$transcript")
    status=0
    (cd "$scratch" && "${memcheck[@]}" "$binary" --seed "$seed" < keys > screen) || status=$?
    if [[ $status != "$expected" ]]; then
        echo "${transcript##*/}: exit status $status under valgrind, $expected expected" >&2
        exit 1
    fi
    echo "${transcript##*/}: exit status $status, no memcheck errors"
done

step "robustness checks passed"
