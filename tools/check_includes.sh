#!/usr/bin/env bash
# Every include in src/ points to its own folder or to one the table below allows:
# the folders are layers, and a layer knows nothing of those above it.
# Usage: tools/check_includes.sh [SRC_DIR]      (default: src/ beside this script)
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}

# folder: the folders it may include, besides itself
declare -A allowed=(
  [console]=""
  [ansi]="console"
  [terminal]="ansi lines console"
  [web]="ansi lines console"
  [lines]="console"
  [game]="console"
  [work]="game console"
  [internet]="game console"
  [endings]="game console"
  [days]="work internet endings game console"
  [system]=""
  [windows]="ansi lines system console"
  [app]="days work internet endings game system terminal windows web lines ansi console"
)

status=0
while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  room=${rel%%/*}
  if [[ $rel != */* || -z ${allowed[$room]+set} ]]; then
    echo "$rel: not in a known folder (${!allowed[*]})"
    status=1
    continue
  fi
  line_no=0
  while IFS= read -r line; do
    line_no=$((line_no + 1))
    [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    target=${BASH_REMATCH[1]}
    to=${target%%/*}
    [[ $to == "$room" ]] && continue
    if [[ $target != */* ]]; then
      echo "$rel:$line_no: includes \"$target\" without its folder"
      status=1
    elif [[ " ${allowed[$room]} " != *" $to "* ]]; then
      echo "$rel:$line_no: $room/ may not include \"$target\" ($room/ may include: ${allowed[$room]:-only itself})"
      status=1
    fi
  done < "$file"
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.hpp' \) -print0 | sort -z)

[[ $status -eq 0 ]] && echo "includes: every one points down"
exit $status
