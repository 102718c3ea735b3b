#!/usr/bin/env bash
# A clean clone built where the test libraries and zlib are not installed: the README's
# play command configures and builds the game with a compiler and CMake alone, links to
# games are refused with a message saying why, and the README's test command then fails
# at once, naming the Debian packages to install.
#
#   tests/builds/check_minimal_build.sh [REPOSITORY]
#
# REPOSITORY (default: the one holding this script) is cloned as committed. As root,
# the files of the test libraries' packages are hidden for real: an overlay on /usr in
# a private mount namespace whites them out, for this script's processes only. Without
# root, or where no mount namespace can be made, CMake is only told not to look for them.
#
# Exit status 0 when all holds, 1 on a failed check.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# What the tests use beyond a compiler and CMake, and zlib, which links use.
packages=(libgtest-dev libgmock-dev googletest libbenchmark-dev libncurses-dev zlib1g-dev)

build_and_check() { # build_and_check SCRATCH REPOSITORY [CMAKE_ARGS...]
    local scratch=$1 repo=$2 failures=0 status=0 failed pkg
    shift 2
    fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
    git clone --quiet "$repo" "$scratch/src"
    cd "$scratch/src"
    cmake --preset default "$@" >"$scratch/configure.log" 2>&1 ||
        { cat "$scratch/configure.log"; echo "FAIL: configure"; return 1; }
    cmake --build build -j4 >"$scratch/build.log" 2>&1 ||
        { tail -40 "$scratch/build.log"; echo "FAIL: build"; return 1; }
    [[ $(./build/zolm --version | head -1) == "zolm "* ]] || fail "the game does not run"
    [[ -f build/fuzz/libzolm_checks.a ]] || fail "the fuzz checks library was not built"
    local link_error link_status=0
    link_error=$(./build/zolm --link README.md 2>&1 >/dev/null) || link_status=$?
    [[ $link_status == 64 && $link_error == *"built without zlib"* ]] ||
        fail "links not refused without zlib ($link_status): $link_error"
    for pkg in libgtest-dev libbenchmark-dev; do
        grep -q "$pkg" "$scratch/configure.log" || fail "configure does not name $pkg"
    done

    # The test command fails, and only for the missing libraries.
    ctest --test-dir build -j4 --output-on-failure >"$scratch/test.log" 2>&1 || status=$?
    [[ $status != 0 ]] || fail "the test command passed without the test libraries"
    for pkg in libgtest-dev libbenchmark-dev; do
        grep -q "apt-get install.*$pkg" "$scratch/test.log" || fail "the test run does not name $pkg"
    done
    failed=$(awk '/tests FAILED:/ {on = 1; next} on && / - / {print $3}' "$scratch/test.log")
    [[ $failed == tests.libraries ]] ||
        { cat "$scratch/test.log"; fail "failed tests: expected only tests.libraries, got: $failed"; }
    echo "the test command says: $(grep -m1 'apt-get install' "$scratch/test.log" || true)"
    return $((failures > 0))
}

if [[ ${1:-} == --hidden ]]; then
    # In the private mount namespace: white the listed files out of /usr, then build.
    scratch=$2 repo=$3
    mount -t tmpfs tmpfs "$scratch/hide"
    mkdir "$scratch/hide/upper" "$scratch/hide/work"
    while read -r path; do
        mkdir -p "$scratch/hide/upper/$(dirname "${path#/usr/}")"
        mknod "$scratch/hide/upper/${path#/usr/}" c 0 0
    done <"$scratch/hidden.txt"
    mount -t overlay overlay \
        -o "lowerdir=/usr,upperdir=$scratch/hide/upper,workdir=$scratch/hide/work" /usr
    while read -r path; do
        [[ ! -e $path && ! -L $path ]] || { echo "FAIL: $path is not hidden"; exit 1; }
    done <"$scratch/hidden.txt"
    mkdir "$scratch/build"
    build_and_check "$scratch/build" "$repo"
    exit
fi

repo=$(cd "${1:-$here}" && git rev-parse --show-toplevel)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
start=$SECONDS

# The files the installed ones among $packages hold under /usr.
for pkg in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || continue
    dpkg-query -L "$pkg" | while read -r path; do
        if [[ $path == /usr/* && ! -d $path ]] && [[ -e $path || -L $path ]]; then
            echo "$path"
        fi
    done
done | sort -u >"$scratch/hidden.txt"

if [[ ! -s $scratch/hidden.txt ]]; then
    echo "none of ${packages[*]} is installed: building as the machine is"
    mkdir "$scratch/build"
    build_and_check "$scratch/build" "$repo"
elif [[ $(id -u) == 0 ]] && unshare -m true 2>/dev/null; then
    echo "hiding the $(wc -l <"$scratch/hidden.txt") files of the installed ones among" \
         "${packages[*]}"
    mkdir "$scratch/hide"
    unshare -m --propagation private bash "$here/check_minimal_build.sh" --hidden "$scratch" "$repo"
else
    echo "not root, or no mount namespace: the test libraries are hidden from CMake only"
    mkdir "$scratch/build"
    build_and_check "$scratch/build" "$repo" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_Curses=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=ON
fi
echo "minimal build checks passed ($((SECONDS - start)) s)"
