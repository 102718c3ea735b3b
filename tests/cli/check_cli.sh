#!/usr/bin/env bash
# The real zolm binary from the outside: help, usage errors, and games recorded
# and replayed with piped keys, compared byte for byte.
#
#   tests/cli/check_cli.sh PATH_TO_ZOLM
set -uo pipefail

zolm=$(cd "$(dirname "${1:?usage: check_cli.sh PATH_TO_ZOLM}")" && pwd)/$(basename "$1")
scratch=$(mktemp -d)
trap 'kill -9 ${game_pid:-} 2>/dev/null; rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { [[ $2 == "$3" ]] || fail "$1: expected '$2', got '$3'"; }

# play NAME KEYS ARGS...: the game with KEYS piped in; NAME.out, NAME.err, NAME.status
play() {
    local name=$1 keys=$2
    shift 2
    printf "$keys" | "$zolm" "$@" >"$name.out" 2>"$name.err"
    echo $? >"$name.status"
}
status() { cat "$1.status"; }

# Help and version need no "debug" file.
play help '' --help
check "--help status" 0 "$(status help)"
check "--help first line" "Usage: zolm [OPTION]..." "$(head -1 help.out)"
play version '' --version
check "--version" "0 zolm" "$(status version) $(cut -d' ' -f1 version.out)"

# Help or version that cannot be written is an error, as in the GNU tools.
for option in --help --version; do
    "$zolm" $option >/dev/full 2>full.err
    check "$option to a full disk" "1 zolm: write error: No space left on device" \
        "$? $(cat full.err)"
    "$zolm" $option >&- 2>closed.err
    check "$option to a closed output" "1 zolm: write error: Bad file descriptor" \
        "$? $(cat closed.err)"
done

play usage '' --seed 7 --bogus
check "usage error status" 64 "$(status usage)"
check "usage error stdout" "" "$(cat usage.out)"
check "usage error" "zolm: unknown argument '--bogus'" "$(head -1 usage.err)"

# Without a "debug" file: the game's one line on stdout, exactly; on stderr how to
# make one, in the folder where it was looked for.
play nodebug 'gx' --seed 7
check "no debug file" "2 Runtime error 002 at 0001:0010." "$(status nodebug) $(cat nodebug.out)"
check "no debug file, stdout bytes" 32 "$(wc -c <nodebug.out)"
check "no debug file, advice" "zolm: no \"debug\" file in the current folder ($(pwd -P)); \
create one with: echo 0 > debug" "$(cat nodebug.err)"

echo 0 >debug
# Green text, the introduction, quit at once: the summary and the credits.
quit_keys='gxwyxx'
play direct "$quit_keys" --seed 7 --record whole.rec
check "recorded game status" 0 "$(status direct)"
check "record" "zolm-record 1
seed 7
debug 0
key 103
key 120
key 119
key 121
key 120
key 120" "$(cat whole.rec)"

# Without --seed the clock chooses: two games a millisecond apart are two games.
play clock1 "$quit_keys" --record clock1.rec
sleep 0.001
play clock2 "$quit_keys" --record clock2.rec
seed1=$(sed -n 2p clock1.rec)
seed2=$(sed -n 2p clock2.rec)
[[ $seed1 =~ ^seed\ [0-9]+$ && $seed1 != "$seed2" ]] ||
    fail "two games a millisecond apart: '$seed1' and '$seed2'"

# Output that is not a terminal is never refused, whatever TERM says; with piped
# keys nothing is said about it either.
TERM=dumb play dumb "$quit_keys" --seed 7
check "TERM=dumb into a file" "0 " "$(status dumb) $(cat dumb.err)"
cmp -s direct.out dumb.out || fail "TERM=dumb into a file drew other bytes"

# A replay needs no "debug" file: it brings its own number.
rm debug
play replay '' --replay whole.rec
check "replay status" 0 "$(status replay)"
cmp -s direct.out replay.out || fail "the replay drew other bytes than the game"

# Interrupted by the end of the input, then taken up again and recorded whole.
echo 0 >debug
play first 'gxw' --seed 7 --record first.rec
check "interrupted game status" 255 "$(status first)"
check "interrupted record" 3 "$(grep -c '^key' first.rec)"
play resumed 'yxx' --replay first.rec --record again.rec
check "resumed game status" 0 "$(status resumed)"
cmp -s direct.out resumed.out || fail "the resumed game drew other bytes than the game"
cmp -s whole.rec again.rec || fail "the resumed game's record differs from the whole game's"
# A record is never written over while it is played: the same file to --replay or
# --watch and to --record, under any name (a symbolic or a hard link), is refused.
cp first.rec first.copy
ln -s first.rec link.rec
ln first.rec hard.rec
for args in "--replay first.rec --record first.rec" "--watch first.rec --record first.rec" \
    "--replay first.rec --record link.rec" "--watch link.rec --record ./first.rec" \
    "--record hard.rec --replay first.rec"; do
    # shellcheck disable=SC2086
    play same 'yxx' $args
    check "status for $args" 64 "$(status same)"
    check "stdout for $args" "" "$(cat same.out)"
    grep -q "^zolm: options '--\(replay\|watch\)' and '--record' name the same file" same.err ||
        fail "error for $args: $(cat same.err)"
    cmp -s first.rec first.copy || fail "$args changed the record"
done

# Windows line ends: the same game.
sed 's/$/\r/' whole.rec >crlf.rec
play crlf '' --replay crlf.rec
check "CR LF record status and stderr" "0 " "$(status crlf) $(cat crlf.err)"
cmp -s direct.out crlf.out || fail "the CR LF record drew other bytes than the game"

# Cut in its last line (a crash while writing "key 121"): the complete keys are
# replayed, one line warns, and the keyboard goes on to the same game.
{ head -6 whole.rec; printf 'key 1'; } >cut.rec
play cut 'yxx' --replay cut.rec
check "cut record status" 0 "$(status cut)"
check "cut record warning" "zolm: record file 'cut.rec', line 7: cut off in the middle (no \
line end) and left out; the replay ends after 3 keys" "$(cat cut.err)"
cmp -s direct.out cut.out || fail "the cut record and the keyboard drew other bytes than the game"

# Record files that cannot be used stop the game before anything is drawn; a FIFO
# with nothing at its other end is refused, not waited on.
printf 'zolm-record 1\nseed 7\ndebug 0\nkey 10\nkey 1x\nkey 10\n' >damaged.rec
mkdir folder.rec
mkfifo empty.fifo
for args in "--seed 7 --record no/such/folder.rec" "--seed 7 --record folder.rec" \
    "--replay missing.rec" "--replay debug" "--replay damaged.rec" "--replay folder.rec" \
    "--replay empty.fifo" "--seed 7 --record empty.fifo" "--replay /dev/zero"; do
    # shellcheck disable=SC2086
    printf 'gx' | timeout 10 "$zolm" $args >bad.out 2>bad.err
    check "status for $args" 64 "$?"
    check "stdout for $args" "" "$(cat bad.out)"
    check "error lines for $args" 1 "$(wc -l <bad.err)"
    grep -q "^zolm: .*record file '" bad.err || fail "error for $args: $(cat bad.err)"
done
[[ -p empty.fifo ]] || fail "the FIFO was replaced"

# "-" is no record: standard input and output are the keys and the screen.
for args in "--record -" "--replay -"; do
    # shellcheck disable=SC2086
    play dash 'gx' $args
    check "status for $args" 64 "$(status dash)"
    check "error for $args" "zolm: option '${args% -}' needs a file name, not '-' (standard \
input is for the keys, standard output for the screen); a file named - is ./-" \
        "$(head -1 dash.err)"
done
[[ ! -e ./- ]] || fail "a file named - was created"

# Keys reach the file as they are typed: a killed game keeps them.
mkfifo keys.fifo
"$zolm" --seed 7 --record killed.rec <keys.fifo >killed.out 2>&1 &
game_pid=$!
exec 3>keys.fifo
printf 'gx' >&3
for _ in $(seq 50); do
    [[ $(grep -c '^key' killed.rec 2>/dev/null) == 2 ]] && break
    sleep 0.1
done
check "keys in the record while the game runs" 2 "$(grep -c '^key' killed.rec)"
kill -9 "$game_pid"
wait "$game_pid" 2>/dev/null
exec 3>&-
play after_kill 'wyxx' --replay killed.rec
check "a killed game's record replays" 0 "$(status after_kill)"

# Watching: the keys at 4 a second, controls from the keyboard (here a FIFO, held
# open so that its end does not end the game).
now() { date +%s%N; }
# watch_game NAME ARGS...: starts the game on the FIFO watch.fifo, writer on fd 4
watch_game() {
    local name=$1
    shift
    rm -f watch.fifo
    mkfifo watch.fifo
    "$zolm" "$@" <watch.fifo >"$name.out" 2>"$name.err" &
    game_pid=$!
    exec 4>watch.fifo
}
# finish NAME SECONDS: waits for the game to end; its status in NAME.status
finish() {
    local name=$1 i
    for ((i = 0; i < $2 * 10; i++)); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && { fail "$name: still running after $2 s"; kill -9 "$game_pid"; }
    wait "$game_pid"
    echo $? >"$name.status"
    exec 4>&-
}

start=$(now)
watch_game watched --watch whole.rec
# At the end the viewer stays on the last screen, until q: all the game's frames,
# then what a program writes on leaving the terminal.
frames=$(grep -obUaP '\x1b\[m\x1b\[\?7h' direct.out | tail -1 | cut -d: -f1)
for ((i = 0; i < 300; i++)); do
    (($(stat -c %s watched.out) >= frames)) && break
    sleep 0.1
done
printf q >&4
finish watched 30
elapsed=$((($(now) - start) / 1000000))
check "watched game status and stderr" "0 " "$(status watched) $(cat watched.err)"
cmp -s direct.out watched.out || fail "the watched game drew other bytes than the game"
# The last key's screen is the one before it (the game ends on it), so the bytes are all
# there after 5 steps of 250 ms: the pace is right however quickly the program starts.
((elapsed >= 1250)) || fail "6 keys watched in $elapsed ms, not at 4 a second"

# A long record: 2 x 150 marker moves, about 75 s to watch.
moves=$(printf '28%.0s' $(seq 150))
play long "gx${moves}wyxx" --seed 7 --record long.rec
check "long game status" 0 "$(status long)"
# Paused, the screen stands still; Enter then shows the rest at once, the same screens.
watch_game paused --watch long.rec
sleep 0.3
printf ' ' >&4
# A loaded machine may take a while to hear the pause: wait until the screen stands still
# (a watch that plays on writes every 250 ms), then it must stay so.
size=-1
for ((i = 0; i < 20; i++)); do
    sleep 0.4
    now_size=$(stat -c %s paused.out)
    ((now_size == size)) && break
    size=$now_size
done
sleep 1
check "output while paused" "$size" "$(stat -c %s paused.out)"
printf '\r' >&4
finish paused 30
check "skipped game status" 0 "$(status paused)"
# Enter goes to the end at once: the screens between are not drawn.
(($(stat -c %s paused.out) < $(stat -c %s long.out))) ||
    fail "the skipped watch drew the screens it skipped"
# Keys typed while watching are not played, and Ctrl-C ends it.
watch_game stopped --watch long.rec --record stopped.rec
printf 'wyxx' >&4
sleep 0.6
printf '\003' >&4
finish stopped 30
check "Ctrl-C while watching" 255 "$(status stopped)"
grep -q 'key 119' stopped.rec && fail "a key typed while watching was played"
((${#moves} > $(grep -c '^key' stopped.rec))) || fail "Ctrl-C did not stop the watch"

for args in "--watch whole.rec --replay whole.rec" "--watch whole.rec --seed 7"; do
    # shellcheck disable=SC2086
    play conflict '' $args
    check "status for $args" 64 "$(status conflict)"
    grep -q "cannot be used together" conflict.err || fail "error for $args: $(cat conflict.err)"
done

# The figures of each day of a record: a table, or CSV; no "debug" file needed.
rm debug
"$zolm" --history long.rec >history.out 2>history.err
check "--history status and stderr" "0 " "$? $(cat history.err)"
check "--history header" "Day  Key  Date        Time  Rating  Loyalty  Version  Known bugs  \
Known RFE's  Found  Uploads" "$(head -1 history.out)"
check "--history first day" "  1    2  1996.01.28  2:00   30.0%    25.00  Gamma 1         0\\0  \
      0\\0\\0    0\\0        0" "$(sed -n 2p history.out)"
check "--history end" "Quit on 1996.01.28, day 1, after 306 keys: rating 30.0%, fan loyalty \
25.00, version Gamma 1." "$(tail -1 history.out)"
"$zolm" --history=long.rec --csv >csv.out
check "--csv status" 0 "$?"
check "--csv" "day,key,date,minutes,rating,fan_loyalty,version,known_minor_bugs,known_major_bugs,\
known_minor_rfes,known_major_rfes,known_global_rfes,found_minor_bugs,found_major_bugs,uploads
1,2,1996.01.28,120,30.0,25.00,Gamma 1,0,0,0,0,0,0,0,0" "$(cat csv.out)"
"$zolm" --history cut.rec >cut-history.out 2>cut-history.err
check "--history of a cut record" "0 zolm: record file 'cut.rec', line 7: cut off in the middle \
(no line end) and left out; the replay ends after 3 keys" "$? $(cat cut-history.err)"
"$zolm" --history long.rec >/dev/full 2>full.err
check "--history to a full disk" "1 zolm: write error: No space left on device" "$? $(cat full.err)"
for args in "--history missing.rec" "--history damaged.rec" "--history empty.fifo"; do
    # shellcheck disable=SC2086
    timeout 10 "$zolm" $args >bad.out 2>bad.err
    check "status for $args" 64 "$?"
    check "stdout for $args" "" "$(cat bad.out)"
    grep -q "^zolm: .*record file '" bad.err || fail "error for $args: $(cat bad.err)"
done
echo 0 >debug

# The game of the day: the seed is today's date in UTC as YYYYMMDD.
before=$(date -u +%Y%m%d)
play daily "$quit_keys" --daily --record daily.rec
after=$(date -u +%Y%m%d)
check "--daily status" 0 "$(status daily)"
seed=$(sed -n 's/^seed //p' daily.rec)
[[ $seed == "$before" || $seed == "$after" ]] || fail "--daily played seed $seed on $before"
play seeded "$quit_keys" --seed "$seed"
cmp -s daily.out seeded.out || fail "--daily is not the game of --seed $seed"

for args in "--daily --seed 7" "--daily --watch whole.rec" "--history whole.rec --record x.rec" \
    "--history whole.rec --replay whole.rec"; do
    # shellcheck disable=SC2086
    play conflict '' $args
    check "status for $args" 64 "$(status conflict)"
    grep -q "cannot be used together" conflict.err || fail "error for $args: $(cat conflict.err)"
done
play csv_alone '' --csv
check "--csv without --history" "64 zolm: option '--csv' needs '--history FILE' or '--board FILE'" \
    "$(status csv_alone) $(head -1 csv_alone.err)"

# Standard streams the caller closed: the record holds record lines only, and replays.
printf "$quit_keys" | "$zolm" --seed 7 --record closed-out.rec >&-
check "stdout closed" "0" "$?"
printf "$quit_keys" | "$zolm" --seed 7 --record closed-err.rec 2>&- >/dev/null
check "stderr closed" "0" "$?"
"$zolm" --seed 7 --record closed-in.rec <&- >/dev/null
check "stdin closed: the end of the keys at once" "255" "$?"
for rec in closed-out closed-err; do
    cmp -s whole.rec "$rec.rec" || fail "$rec: the record holds more than its lines"
done
check "stdin closed: the header alone" "$(head -3 whole.rec)" "$(cat closed-in.rec)"

# A record that grows past ulimit -f: the game is not killed, goes on to its end, and
# the whole record, no file holding it, comes on standard error (a pipe, past the
# limit's reach); the status is 1.
long_keys="gx$(printf '8%.0s' $(seq 200))wyxx"
(ulimit -f 1; printf "$long_keys" | "$zolm" --seed 7 --record limited.rec 2>&1 >/dev/null) |
    cat >limited.err
check "past ulimit -f: status" 1 "$?"
check "past ulimit -f: the file's part" 1024 "$(wc -c <limited.rec)"
check "past ulimit -f: the message" "zolm: cannot write record file 'limited.rec': File too \
large, nor any other file; here is the whole record:" "$(head -1 limited.err)"
tail -n +2 limited.err >limited-whole.rec
printf "$long_keys" | "$zolm" --seed 7 --record unlimited.rec >/dev/null
cmp -s unlimited.rec limited-whole.rec || fail "past ulimit -f: the record on stderr is not whole"

# Only a record is written over.
play overwrite "$quit_keys" --seed 7 --record debug
check "--record debug" "64 zolm: cannot write record file 'debug': it is not a zolm record \
(its first line is \"0\"), and only a record is written over; name another file" \
    "$(status overwrite) $(cat overwrite.err)"
check "--record debug leaves it" 0 "$(cat debug)"

# An argument's control bytes are spelled out, never sent to the terminal.
play control '' --seed $'\e]0;x\a\e[2J'
check "control bytes in a message" "64 zolm: '\\x1b]0;x\\x07\\x1b[2J' is not a seed (a whole \
number from 0 to 18446744073709551615)" "$(status control) $(head -1 control.err)"

if ((failures > 0)); then
    echo "$failures command-line check(s) failed"
    exit 1
fi
echo "command-line checks passed"
