#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree, then checks it in
# a scratch root: its fields and files, lintian's verdict (where lintian is
# installed), the licence and changelog, the unpacked game and its manual. As root
# with dpkg, and unless --no-install is given, it also installs the package for
# real, runs the game from a user's PATH and removes the package again.
# --no-lintian leaves lintian out, for builds that are not for shipping (see
# tests/CMakeLists.txt).
#
#   tests/package/check_package.sh BUILD_DIR [--no-install] [--no-lintian]
#
# Exit status 0 when all holds, 1 on a failed check, 77 when a tool is missing.
set -euo pipefail

build=${1:?usage: check_package.sh BUILD_DIR [--no-install] [--no-lintian]}
build=$(cd "$build" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
install_for_real=yes
run_lintian=yes
for option in "${@:2}"; do
    case $option in
        --no-install) install_for_real=no ;;
        --no-lintian) run_lintian=no ;;
        *) echo "check_package.sh: unknown option '$option'" >&2; exit 1 ;;
    esac
done

for tool in cpack dpkg-deb groff man gzip; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { # check WHAT EXPECTED ACTUAL
    [[ $2 == "$3" ]] || fail "$1: expected '$2', got '$3'"
}

# The package, built aside so that nothing in the build tree changes.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack"; exit 1; }
debs=("$scratch"/out/*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || { fail "one .deb expected: ${debs[*]}"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb")"

version=$("$build/zolm" --version | head -1)
check "package name" zolm "$(dpkg-deb -f "$deb" Package)"
check "section" games "$(dpkg-deb -f "$deb" Section)"
check "version" "zolm $(dpkg-deb -f "$deb" Version)" "$version"
[[ -n $(dpkg-deb -f "$deb" Maintainer) ]] || fail "no maintainer"
[[ -n $(dpkg-deb -f "$deb" Description) ]] || fail "no description"
echo "depends: $(dpkg-deb -f "$deb" Depends)"

# Debian keeps games in /usr/games.
files=$(dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '/$' | sort)
check "files" "./usr/games/zolm
./usr/share/doc/zolm/changelog.gz
./usr/share/doc/zolm/copyright
./usr/share/man/man6/zolm.6.gz" "$files"

# Every tag lintian knows, the pedantic ones too: none may show.
if [[ $run_lintian == no ]]; then
    echo "lintian left out (--no-lintian)"
elif command -v lintian >/dev/null; then
    lintian_status=0
    lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" \
        >"$scratch/lintian.txt" 2>&1 || lintian_status=$?
    grep -v 'running with root privileges' "$scratch/lintian.txt" || true
    if [[ $lintian_status == 0 ]]; then echo "lintian: no tags"; else fail "lintian (status $lintian_status)"; fi
else
    echo "lintian is missing (Debian package lintian): not run"
fi

# The unpacked game, run where there is no "debug" file.
root=$scratch/root
dpkg-deb -x "$deb" "$root"
game=$root/usr/games/zolm
[[ -x $game ]] || fail "usr/games/zolm is not executable"
mkdir "$scratch/empty"
run() { # run EXPECTED_STATUS ARGS...: the game's stdout in out.txt, in an empty folder
    local expected=$1 status=0
    shift
    (cd "$scratch/empty" && "$game" "$@" </dev/null >"$scratch/out.txt" 2>/dev/null) ||
        status=$?
    check "exit status of zolm $*" "$expected" "$status"
}
run 0 --version
check "--version" "$version" "$(head -1 "$scratch/out.txt")"
run 0 --help
check "--help" "Usage: zolm [OPTION]..." "$(head -1 "$scratch/out.txt")"
run 64 --frobnicate
run 2
check "no debug file" "Runtime error 002 at 0001:0010." "$(cat "$scratch/out.txt")"

# The licence is LICENSE's, in Debian's machine-readable copyright format; the
# changelog's latest entry is this version.
doc=$root/usr/share/doc/zolm
check "copyright format" "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    "$(head -1 "$doc/copyright")"
check "copyright holder" "Copyright: $(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")" \
    "$(grep '^Copyright:' "$doc/copyright")"
check "licence text" "$(sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE")" \
    "$(sed -n '/^License: Expat$/,$p' "$doc/copyright" | tail -n +2 | sed 's/^ //; s/^\.$//')"
check "changelog" "zolm ($(dpkg-deb -f "$deb" Version))" \
    "$(zcat "$doc/changelog.gz" | head -1 | cut -d' ' -f1-2)"

# The manual: no groff warnings, and the sections of a games manual.
zcat "$root/usr/share/man/man6/zolm.6.gz" >"$scratch/zolm.6"
warnings=$(groff -man -Tutf8 -ww -z "$scratch/zolm.6" 2>&1)
[[ -z $warnings ]] || fail "groff warnings: $warnings"
page=$(MANWIDTH=80 man -l "$scratch/zolm.6" 2>&1)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES "EXIT STATUS" EXAMPLES; do
    grep -qx "$section" <<<"$page" || fail "the manual has no $section section"
done
grep -q "zolm $(dpkg-deb -f "$deb" Version)" <<<"$page" || fail "the manual names another version"

# For real: install, run from the PATH, find the manual, remove.
if [[ $install_for_real == yes && $(id -u) == 0 ]] && command -v dpkg >/dev/null; then
    if dpkg-query -W -f='${Status}' zolm 2>/dev/null | grep -q installed; then
        echo "zolm is already installed here: the real install is left out"
    else
        dpkg -i "$deb" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -i"; }
        # A user's PATH on Debian (login.defs) has /usr/games; root's has not.
        check "installed game" /usr/games/zolm \
            "$(PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games command -v zolm)"
        check "installed --version" "$version" "$(/usr/games/zolm --version | head -1)"
        /usr/games/zolm --help >/dev/null || fail "installed --help"
        check "installed manual" /usr/share/man/man6/zolm.6.gz "$(man -w 6 zolm)"
        dpkg -r zolm >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -r"; }
        [[ ! -e /usr/games/zolm && ! -e /usr/share/man/man6/zolm.6.gz &&
           ! -e /usr/share/doc/zolm ]] ||
            fail "files left after dpkg -r"
        dpkg-query -W -f='${Status}' zolm 2>/dev/null | grep -q ' installed' &&
            fail "still installed after dpkg -r"
        echo "installed, ran and removed with dpkg"
    fi
fi

if ((failures > 0)); then
    echo "$failures package check(s) failed"
    exit 1
fi
echo "package checks passed"
