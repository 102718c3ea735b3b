#!/usr/bin/env bash
# Games with others, from the outside: a record's link as the page makes it, a link
# given wherever a record file is, a board ranked, a race with piped keys.
#
#   tests/cli/check_links.sh PATH_TO_ZOLM TEST_DATA
set -uo pipefail

zolm=$(cd "$(dirname "${1:?usage: check_links.sh PATH_TO_ZOLM TEST_DATA}")" && pwd)/$(basename "$1")
data=$(cd "${2:?usage: check_links.sh PATH_TO_ZOLM TEST_DATA}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { [[ $2 == "$3" ]] || fail "$1: expected '$2', got '$3'"; }

cp "$data/defeat.rec" defeat.rec
page_link=$(sed -n 's/^defeat.rec //p' "$data/links.txt")

# The link, as the page's Share makes it; after the site's address when one is given.
out=$("$zolm" --link defeat.rec)
check "--link" "0 $page_link" "$? $out"
check "--link with ZOLM_SITE" "https://zolm.example/$page_link" \
    "$(ZOLM_SITE=https://zolm.example/ "$zolm" --link defeat.rec)"
check "--site before ZOLM_SITE" "https://x.example/play/$page_link" \
    "$(ZOLM_SITE=https://zolm.example/ "$zolm" --link defeat.rec --site https://x.example/play/)"
check "a link's link, with its key" "$page_link&k=4" "$("$zolm" --link "https://a.example/$page_link&k=4")"
"$zolm" --link defeat.rec >/dev/full 2>full.err
check "--link to a full disk" "1 zolm: write error: No space left on device" "$? $(cat full.err)"
"$zolm" --site https://zolm.example/ >site.out 2>site.err
check "--site alone" "64 zolm: option '--site' needs '--link FILE'" "$? $(head -1 site.err)"

# A link wherever a record file is read: the same figures, the same screens.
"$zolm" --history defeat.rec >file.history
"$zolm" --history "$page_link" >link.history 2>link.err
check "--history of a link" "0 " "$? $(cat link.err)"
cmp -s file.history link.history || fail "--history of the link differs from the file's"
"$zolm" --history "https://zolm.example/$page_link&k=3" --csv >link.csv
"$zolm" --history defeat.rec --csv >file.csv
cmp -s file.csv link.csv || fail "--history --csv of an address differs from the file's"
"$zolm" --replay "$page_link" </dev/null >link.screens 2>/dev/null
"$zolm" --replay defeat.rec </dev/null >file.screens 2>/dev/null
cmp -s file.screens link.screens || fail "--replay of the link shows other screens"
cp defeat.rec "$page_link"
"$zolm" --history "./$page_link" >dotted.history
cmp -s file.history dotted.history || fail "./#g=... is not read as a file"

for link in '#g=AAAA' '#g=abc!' "https://zolm.example/" "${page_link}&x=1"; do
    "$zolm" --history "$link" >bad.out 2>bad.err
    check "status for $link" 64 "$?"
    check "stdout for $link" "" "$(cat bad.out)"
    grep -q "^zolm: link '" bad.err || fail "error for $link: $(cat bad.err)"
done

# A board: a link and a file ranked, one refused.
echo 0 >debug
printf 'cxwyxx' | "$zolm" --seed 3 --record quit.rec >/dev/null 2>&1
printf '# seed 3\nann %s\nbo quit.rec\ncy missing.rec\n' "https://zolm.example/$page_link" >board.txt
"$zolm" --board board.txt >board.out 2>board.err
check "--board status" "0 " "$? $(cat board.err)"
check "--board" "Seed 3: 2 games ranked by replaying them, 0 of another seed, 1 refused.
Rank  Name  Seed  Ended  Day  Date        Rating  Keys
   1  bo       3  quit     1  1996.01.28   30.0%     6
   2  ann      3  lost     1  1996.01.28    0.0%    12
Refused:
  cy (line 4): cannot open record file 'missing.rec': No such file or directory" "$(cat board.out)"
"$zolm" --board board.txt --csv >board.csv
check "--board --csv" "ranked,1,bo,3,3,quit,1,1996.01.28,30.0,6," "$(sed -n 2p board.csv)"
"$zolm" --board missing.txt >/dev/null 2>board.err
check "an unreadable board" "64 zolm: cannot open board file 'missing.txt': No such file or directory" \
    "$? $(cat board.err)"

# A race: the ghost's line after the morning's, both games' figures at the end, and
# our game recorded.
printf 'cx\033[Bx\033[B\033[Bxx' | "$zolm" --race "$page_link" --lines --record ours.rec \
    >race.out 2>race.err
check "race status" 255 "$?"
# The first morning's lines, the empty line that ends them, then the ghost's.
after=$(awk '/Current date: 1996.01.28/ { seen = 1 } seen && $0 == "" { getline; print; exit }' race.out)
check "the ghost's line after the first morning's" "Ghost day 1: rating 30.0%, loyalty 25.00, \
Gamma 1, 1 upload; you 0.0, 0.00" "$after"
check "race summary" "The race against a link (seed 3):
             You                Ghost
Ended        unfinished, day 1  lost, day 1
Date         1996.01.28         1996.01.28
Rating       0.0%               0.0%
Fan loyalty  25.00              25.00
Version      Gamma 2            Gamma 2
Keys         8                  12" "$(tail -8 race.out)"
check "the race's record" "seed 3 debug 0 8" \
    "$(sed -n 2p ours.rec) $(sed -n 3p ours.rec) $(grep -c '^key' ours.rec)"
"$zolm" --race defeat.rec --record ./defeat.rec </dev/null >/dev/null 2>same.err
check "racing into its own file" 64 "$?"
grep -q "options '--race' and '--record' name the same file" same.err || fail "$(cat same.err)"
"$zolm" --race defeat.rec --seed 3 </dev/null >/dev/null 2>both.err
check "--race with --seed" "64 zolm: options '--seed' and '--race' cannot be used together" \
    "$? $(head -1 both.err)"

if ((failures > 0)); then
    echo "$failures check(s) of links, boards and races failed"
    exit 1
fi
echo "checks of links, boards and races passed"
