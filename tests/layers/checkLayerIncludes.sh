#!/usr/bin/env bash
# Fails when a file of one layer includes a header of a layer above it. The layers,
# lowest first: board, movegen, eval, search, game, protocol. A test folder counts as
# the layer it tests (tests/perft as movegen).
set -u
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
layers=(board movegen eval search game protocol)
status=0

check() {  # check LAYER_INDEX FOLDER
  local index=$1 folder=$2 higher
  [ -d "$folder" ] || return 0
  for higher in "${layers[@]:$((index + 1))}"; do
    if grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"$higher/" "$folder"/*.h "$folder"/*.cpp 2>/dev/null; then
      echo "^ ${folder#"$root"/} (layer ${layers[$index]}) includes a header of the higher layer $higher"
      status=1
    fi
  done
}

for i in "${!layers[@]}"; do
  check "$i" "$root/${layers[$i]}"
  check "$i" "$root/tests/${layers[$i]}"
done
check 1 "$root/tests/perft"
[ $status = 0 ] && echo "layer includes: every file includes only its own layer and those below"
exit $status
