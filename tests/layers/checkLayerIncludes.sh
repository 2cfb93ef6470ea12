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
#
# platform/ neither prints nor ends the process: it returns what happened.
#
# Inside protocol/ the two protocols, xboard/ and uci/, never include each other nor
# the program shell (the files directly in protocol/); what they share is in common/,
# which includes neither of them nor the shell.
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
    if grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"$higher/" "$folder"; then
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

checkRoom() {  # checkRoom ROOM FORBIDDEN_INCLUDE_PATTERN WHAT
  local room=$1 pattern=$2 what=$3
  [ -d "$root/protocol/$room" ] || { echo "protocol/$room is missing"; status=1; return; }
  if grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"protocol/($pattern)" \
       "$root/protocol/$room"; then
    echo "^ protocol/$room includes $what"
    status=1
  fi
}
shell='[^/"]+"'
checkRoom xboard "uci/|$shell" "UCI or the program shell"
checkRoom uci "xboard/|$shell" "xboard or the program shell"
checkRoom common "xboard/|uci/|$shell" "a protocol or the program shell"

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

# platform/ answers and never decides: it prints nothing and ends no process (the
# program shell does both, in the protocol's words).
if [ -d "$root/platform" ] &&
   grep -rnE --include='*.h' --include='*.cpp' \
     '(^|[^[:alnum:]_:.])(std::)?(printf|puts|fputs|fprintf|perror|exit|_exit|abort|ExitProcess)[[:space:]]*\(' \
     "$root/platform"; then
  echo "^ platform/ prints or ends the process: it must return what happened, and the shell decide"
  status=1
fi

[ $status = 0 ] && echo "layer includes: every file includes only its own layer and those below, only platform/ the system's headers, and neither protocol the other; platform/ neither prints nor ends the process"
exit $status
