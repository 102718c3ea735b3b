#!/usr/bin/env bash
# Release builds (-O3) with g++ and with clang++ in scratch folders, the project's
# warnings as errors (ZOLM_WERROR): each builds the game and its tests without a
# single warning, keeps -ffp-contract=off on every compile and fast math off all of
# them, and passes the unit tests (the reference games among them) and the
# command-line checks. Then a build with Debian's own flags (dpkg-buildflags,
# hardening=+all) and warnings left as warnings, as a distribution builds it.
#
#   tests/builds/check_release_builds.sh [SOURCE_DIR]
#
# SOURCE_DIR defaults to the tree holding this script, built as it is.
# Exit status 0 when all holds, 1 on a failed check.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "${1:-$here/../..}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# release NAME COMPILER DEBIAN_PACKAGE: configure, build, check and test one build.
release() {
    local name=$1 compiler=$2 package=$3 dir=$scratch/$1 start=$SECONDS
    command -v "$compiler" >/dev/null ||
        { fail "$name: $compiler is missing (Debian package $package)"; return; }
    cmake -S "$source_dir" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_COMPILER="$compiler" -DZOLM_WERROR=ON >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log"; fail "$name: configure"; return; }
    cmake --build "$dir" -j4 >"$dir.build.log" 2>&1 ||
        { grep -B5 -A20 -m3 'error' "$dir.build.log"; fail "$name: build"; return; }
    grep -A10 'warning:' "$dir.build.log" && fail "$name: the build warns"
    check_flags "$name" "$dir/compile_commands.json"
    local tests
    for tests in "$dir"/tests/zolm_*_tests; do
        [[ $tests == */zolm_e2e_tests ]] && continue
        "$tests" --gtest_brief=1 >"$dir.tests.log" 2>&1 ||
            { cat "$dir.tests.log"; fail "$name: unit tests (${tests##*/})"; }
    done
    bash "$source_dir/tests/cli/check_cli.sh" "$dir/zolm" >"$dir.cli.log" 2>&1 ||
        { cat "$dir.cli.log"; fail "$name: command-line checks"; }
    echo "$name: $($compiler --version | head -1): $((SECONDS - start)) s"
}

# check_flags NAME COMPILE_COMMANDS: reals are computed exactly as written everywhere.
check_flags() {
    local commands
    commands=$(grep '"command"' "$2")
    [[ -n $commands ]] || { fail "$1: no compile commands"; return; }
    grep -v -q -- '-ffp-contract=off' <<<"$commands" &&
        fail "$1: a compile without -ffp-contract=off"
    grep -q -E -- '-ffast-math|-Ofast|-ffp-contract=(fast|on)' <<<"$commands" &&
        fail "$1: a compile with fast math"
}

start=$SECONDS
release gcc-release g++ g++
release clang-release clang++ clang

# As a distribution builds it: its flags, no build type, warnings not errors. The
# flags' own _FORTIFY_SOURCE must not meet a second one.
if command -v dpkg-buildflags >/dev/null; then
    dir=$scratch/debian-flags
    build_start=$SECONDS
    eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
    if CXXFLAGS="$CPPFLAGS $CXXFLAGS" LDFLAGS="$LDFLAGS" cmake -S "$source_dir" -B "$dir" \
            -DCMAKE_BUILD_TYPE=None -DZOLM_BUILD_TESTS=OFF >"$dir.configure.log" 2>&1 &&
        cmake --build "$dir" -j4 >"$dir.build.log" 2>&1; then
        grep -A10 'warning:' "$dir.build.log" && fail "debian-flags: the build warns"
        check_flags debian-flags "$dir/compile_commands.json"
        [[ $("$dir/zolm" --version | head -1) == "zolm "* ]] || fail "debian-flags: the game"
        echo "debian-flags: $((SECONDS - build_start)) s"
    else
        cat "$dir.configure.log"; tail -40 "$dir.build.log" 2>/dev/null
        fail "debian-flags: configure or build"
    fi
else
    echo "dpkg-buildflags is missing (Debian package dpkg-dev): no build with Debian's flags"
fi

if ((failures > 0)); then
    echo "$failures release build check(s) failed"
    exit 1
fi
echo "release build checks passed ($((SECONDS - start)) s)"
