#!/usr/bin/env bash
# The Windows edition under wine, from the outside, against the Linux build of the same
# sources: each reference game with its keys piped in writes the same bytes, ends with
# the same status and records the same record; each edition replays the other's
# records, and their --history agrees; their links are the same and read back; the line
# mode; the "debug" file's errors, the record files refused, standard streams missing or closed, an output whose reader goes,
# and the help. WINEPREFIX names the prefix (made by make_prefix.sh).
#
#   tests/windows/check_wine.sh ZOLM_EXE LINUX_ZOLM DATA_DIR NO_HANDLE_EXE
set -uo pipefail

exe=$(realpath "$1")
data=$(realpath "$3")
no_handle=$(realpath "$4")
if [[ ! -x $2 ]]; then
    echo "SKIP: no Linux build to compare with at $2 (cmake --preset default && cmake --build build)"
    exit 77
fi
linux=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
export WINEDEBUG=-all
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { [[ $2 == "$3" ]] || fail "$1: expected '$2', got '$3'"; }
same() { cmp -s "$2" "$3" || fail "$1: $2 and $3 differ ($(cmp "$2" "$3" 2>&1)); $3 begins: $(head -c 200 "$3" | cat -v)"; }

# run EDITION NAME ARGS...: in the folder EDITION/NAME, keys from "keys" there (if any);
# out, err and status beside them.
run() {
    local edition=$1 name=$2
    shift 2
    local program=("$linux")
    [[ $edition == windows ]] && program=(wine "$exe")
    (cd "$edition/$name" && { [[ -e keys ]] || : >keys; } &&
        "${program[@]}" "$@" <keys >out 2>err; echo $? >status)
}
# in_both NAME FILE BYTES: FILE with BYTES in each edition's folder NAME.
in_both() {
    for edition in linux windows; do
        mkdir -p "$edition/$1"
        printf '%s' "$3" >"$edition/$1/$2"
    done
}
# alike NAME [FILE...]: out, err, status and each FILE the same in both editions.
alike() {
    local name=$1
    shift
    for file in out err status "$@"; do same "$name: $file" "linux/$name/$file" "windows/$name/$file"; done
}

# The reference games: the keys a terminal sends, and the bytes of the "debug" file.
for transcript in "$data"/*.txt; do
    grep -q '^zolm-transcript' "$transcript" || continue
    game=$(basename "$transcript" .txt)
    seed=$(awk '$1 == "seed" { print $2 }' "$transcript")
    debug=$(awk '$1 == "debug" { print $2 }' "$transcript")
    for edition in linux windows; do
        mkdir -p "$edition/$game"
        perl -ne 'print pack("H*", $1) if /^key \S+ (\S+)/' "$transcript" >"$edition/$game/keys"
        case $debug in
            -) ;;
            empty) : >"$edition/$game/debug" ;;
            *) perl -e 'print pack("H*", $ARGV[0])' "$debug" >"$edition/$game/debug" ;;
        esac
    done
    run linux "$game" --seed "$seed" --record game.rec
    run windows "$game" --seed "$seed" --record game.rec
    alike "$game" game.rec
    [[ -s linux/$game/out ]] || fail "$game: the Linux build drew nothing"

    # Each edition replays the other's record; the keys end with it (status 255 unless
    # the game ended).
    for pair in "linux windows" "windows linux"; do
        read -r player maker <<<"$pair"
        mkdir -p "$player/$game-replay"
        cp "$maker/$game/game.rec" "$player/$game-replay/theirs.rec"
        run "$player" "$game-replay" --replay theirs.rec
    done
    alike "$game-replay"
    for format in table csv; do
        in_both "$game-$format" keys ""
        for edition in linux windows; do cp "$edition/$game/game.rec" "$edition/$game-$format/"; done
        options=(--history game.rec)
        [[ $format == csv ]] && options+=(--csv)
        run linux "$game-$format" "${options[@]}"
        run windows "$game-$format" "${options[@]}"
        alike "$game-$format"
    done

    # Links: the same characters from both editions, and a link read as its file is.
    in_both "$game-link" keys ""
    for edition in linux windows; do cp "$edition/$game/game.rec" "$edition/$game-link/"; done
    run linux "$game-link" --link game.rec
    run windows "$game-link" --link game.rec
    alike "$game-link"
    link=$(cat "linux/$game-link/out")
    [[ $link == '#g='* ]] || fail "$game: no link from --link: '$link'"
    in_both "$game-linked" keys ""
    run windows "$game-linked" --history "$link"
    same "$game: --history of the link" "linux/$game-table/out" "windows/$game-linked/out"
done

# The line mode's lines, as they go to a file.
for edition in linux windows; do
    mkdir -p "$edition/lines"
    cp "$edition/tour/keys" "$edition/tour/debug" "$edition/lines/"
done
run linux lines --lines --seed "$(awk '$1 == "seed" { print $2 }' "$data/tour.txt")"
run windows lines --lines --seed "$(awk '$1 == "seed" { print $2 }' "$data/tour.txt")"
alike lines

# The record that is no transcript: a defeat, replayed by both.
in_both defeat keys ""
for edition in linux windows; do cp "$data/defeat.rec" "$edition/defeat/"; done
run linux defeat --replay defeat.rec
run windows defeat --replay defeat.rec
alike defeat
check "defeat status" 0 "$(cat windows/defeat/status)"

# The game of the day: today's date in UTC, on Windows too.
in_both daily keys "gxwyxx"
in_both daily debug "0"
before=$(date -u +%Y%m%d)
run windows daily --daily --record day.rec
after=$(date -u +%Y%m%d)
day=$(sed -n 's/^seed //p' windows/daily/day.rec)
[[ $day == "$before" || $day == "$after" ]] || fail "--daily: seed '$day' on $before"

# The "debug" file's errors keep their numbers and their line.
in_both nodebug keys "gx"
run linux nodebug --seed 7
run windows nodebug --seed 7
same "no debug file: the line" linux/nodebug/out windows/nodebug/out
check "no debug file" "2 Runtime error 002 at 0001:0010." \
    "$(cat windows/nodebug/status) $(cat windows/nodebug/out)"
in_both baddebug debug "01x"
run linux baddebug --seed 7
run windows baddebug --seed 7
same "a debug file that is no number" linux/baddebug/out windows/baddebug/out
check "a debug file that is no number" 106 "$(cat windows/baddebug/status)"

# Record files: never the one replayed (a hard link to it too), never a folder.
in_both refuse debug "0"
cp "$data/defeat.rec" windows/refuse/played.rec
ln windows/refuse/played.rec windows/refuse/link.rec
run windows refuse --replay played.rec --record link.rec
check "--record into the file replayed, by a hard link" 64 "$(cat windows/refuse/status)"
same "the record replayed is left as it was" "$data/defeat.rec" windows/refuse/played.rec
mkdir windows/refuse/folder
run windows refuse --seed 7 --record folder
check "--record into a folder" 64 "$(cat windows/refuse/status)"
grep -q "it is a directory, and a record is a regular file" windows/refuse/err ||
    fail "--record into a folder: $(cat windows/refuse/err)"

# Only a record is written over: not the "debug" file.
run windows refuse --seed 7 --record debug
check "--record debug" "64 zolm: cannot write record file 'debug': it is not a zolm record \
(its first line is \"0\"), and only a record is written over; name another file" \
    "$(cat windows/refuse/status) $(cat windows/refuse/err)"
check "--record debug leaves it" 0 "$(cat windows/refuse/debug)"

# A standard handle missing, as a service may start the game: a game plays without it,
# screens or messages going nowhere, and the record holds its lines only; without input
# the keys end at once, as on Linux.
in_both quit keys "gxwyxx"
in_both quit debug "0"
run linux quit --seed 7 --record game.rec
for missing in in out err; do
    mkdir -p "windows/no-$missing"
    cp windows/quit/keys windows/quit/debug "windows/no-$missing/"
    (cd "windows/no-$missing" &&
        wine "$no_handle" "$missing" "$exe" --seed 7 --record game.rec <keys >out 2>err
        echo $? >status)
done
for missing in out err; do
    check "no standard $missing: status" 0 "$(cat "windows/no-$missing/status")"
    same "no standard $missing: the record" linux/quit/game.rec "windows/no-$missing/game.rec"
done
check "no standard input" "255 $(head -3 linux/quit/game.rec)" \
    "$(cat windows/no-in/status) $(cat windows/no-in/game.rec)"
check "no standard output: nothing said" "" "$(cat windows/no-out/err)"

# A standard output that cannot be written (wine's for one the caller closed) ends the
# game at its first wait, saying why, the record kept.
(cd windows/quit && wine "$exe" --seed 7 --record closed.rec <keys >&- 2>closed.err
    echo $? >closed.status)
check "closed output: status" 1 "$(cat windows/quit/closed.status)"
[[ $(cat windows/quit/closed.err) == "zolm: cannot write the screen: "?* ]] ||
    fail "closed output: $(cat windows/quit/closed.err)"
check "closed output: the record" "$(head -3 linux/quit/game.rec)" "$(cat windows/quit/closed.rec)"

# Screens into a pipe whose reader goes: the game ends at its next wait for a key with
# status 1 and nothing said (no signal on Windows), the keys so far in the record. The
# keys come from a FIFO held open, so that the game waits.
mkdir -p windows/pipe && printf 0 >windows/pipe/debug && mkfifo windows/pipe/keys
sleep 120 >windows/pipe/keys &
holder=$!
( (cd windows/pipe && wine "$exe" --seed 3 --record game.rec <keys 2>err; echo $? >status) |
    (head -c 10 >/dev/null; echo gone >windows/pipe/gone) ) &
for _ in $(seq 600); do [[ -e windows/pipe/gone ]] && break; sleep 0.1; done
printf cx >windows/pipe/keys
for _ in $(seq 600); do [[ -s windows/pipe/status ]] && break; sleep 0.1; done
kill "$holder" 2>/dev/null
check "a pipe whose reader went" "1 " "$(cat windows/pipe/status) $(cat windows/pipe/err)"
check "a pipe whose reader went: the record" "zolm-record 1 seed 3 debug 0 key 99" \
    "$(tr '\n' ' ' <windows/pipe/game.rec | sed 's/ $//')"

# The help and the version, byte for byte but for the help's line of the keys that end
# the game; output that cannot be written is an error.
for option in --help --version; do
    in_both "option$option" keys ""
    run linux "option$option" "$option"
    run windows "option$option" "$option"
done
alike option--version
for file in err status; do same "--help: $file" "linux/option--help/$file" "windows/option--help/$file"; done
sed 's/^Ctrl-C ends at once; Ctrl-Z suspends\.$/Ctrl-C or Ctrl+Break ends at once; Ctrl-Z is a key like any other./' \
    linux/option--help/out >windows-help.txt
grep -q 'Ctrl+Break' windows-help.txt || fail "--help: the Linux build's help has no line of keys to swap"
same "--help: the Windows console's keys" windows-help.txt windows/option--help/out
wine "$exe" --help >/dev/full 2>full.err
check "--help to a full disk" 1 "$?"
[[ $(cat full.err) == "zolm: write error: "?* ]] || fail "--help to a full disk: $(cat full.err)"
wine "$exe" --help >&- 2>closed.err
check "--help to a closed output" 1 "$?"
[[ $(cat closed.err) == "zolm: write error: "?* ]] || fail "--help to a closed output: $(cat closed.err)"

if [[ $failures -gt 0 ]]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "the Windows edition under wine: every check passed"
