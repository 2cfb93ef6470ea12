#!/usr/bin/env bash
# Fails when a file of one layer includes a header of a layer above it, or when a
# file outside platform/ includes an operating-system header. The layers, lowest
# first: platform, board, movegen, eval, search, game, protocol. A test folder counts
# as the layer it tests (tests/perft as movegen).
#
# The operating system is reached only through platform/: no other file includes a
# system header (unistd.h, poll.h, termios.h, sys/..., signal.h or csignal, fcntl.h,
# windows.h and the like) or reads a <chrono> clock. The exceptions are the test and
# fuzz files that drive a process from outside, which the engine never does: they start
# the engine as a child over pipes or a pseudo-terminal, read its memory use, limit
# their own resources or make a scratch folder. They are named below, one by one.
set -u
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
layers=(platform board movegen eval search game protocol)
processDrivers=(
  tests/protocol/pipeHarness.h     # the engine as a child over pipes
  tests/protocol/pipeHarness.cpp
  tests/protocol/terminalTests.cpp # the engine on a pseudo-terminal
  tests/protocol/tableSizeTests.cpp # the child's memory from /proc
  tests/search/hashTableTests.cpp  # an address-space limit on the test itself
  tests/support/residentPages.cpp  # which pages of a block are resident (mincore)
  fuzz/commandLoopFuzz.cpp         # a scratch folder for the session files
  tests/windows/windowsDriver.cpp  # the Windows engine as a child over pipes
)
systemHeaders='unistd\.h|poll\.h|termios\.h|fcntl\.h|pty\.h|spawn\.h|signal\.h|csignal|chrono|dirent\.h|dlfcn\.h|sys/[^>]*|windows\.h|winbase\.h|io\.h|conio\.h|direct\.h|process\.h'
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
check 2 "$root/tests/perft"

isProcessDriver() {
  local file
  for file in "${processDrivers[@]}"; do [ "$1" = "$file" ] && return 0; done
  return 1
}

while IFS= read -r hit; do
  relative="${hit#"$root"/}"
  file="${relative%%:*}"
  case "$file" in platform/*) continue ;; esac
  isProcessDriver "$file" && continue
  echo "$relative"
  echo "^ $file includes an operating-system header: only platform/ may"
  status=1
done < <(grep -rniE --include='*.h' --include='*.cpp' --exclude-dir=build --exclude-dir=.git \
              "^[[:space:]]*#[[:space:]]*include[[:space:]]*<($systemHeaders)>" "$root")

[ $status = 0 ] && echo "layer includes: every file includes only its own layer and those below, and only platform/ the system's headers"
exit $status
