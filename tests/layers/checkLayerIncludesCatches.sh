#!/usr/bin/env bash
# The include check on small trees of its own: a tree that keeps the rules passes, and
# each kind of break fails it.
set -u
check="$(cd "$(dirname "$0")" && pwd)/checkLayerIncludes.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
tree="$tmp/tree"

makeTree() {
  rm -rf "$tree"
  mkdir -p "$tree"/{platform,board,search,protocol/xboard,protocol/uci,protocol/common}
  echo '#include <unistd.h>' > "$tree/platform/posix.cpp"
  echo '#include "board/bitboard.h"' > "$tree/search/search.cpp"
  echo '#include "protocol/common/console.h"' > "$tree/protocol/xboard/loop.cpp"
  echo '#include "protocol/common/console.h"' > "$tree/protocol/uci/uci.cpp"
  echo '#include "protocol/xboard/loop.h"' > "$tree/protocol/startup.cpp"
  echo '#include "protocol/uci/uci.h"' >> "$tree/protocol/startup.cpp"
}

makeTree
if ! "$check" "$tree" > /dev/null; then
  echo "a tree that keeps the rules failed the check"
  exit 1
fi

failures=0
breaks=(
  'board/up.cpp|#include "search/search.h"'
  'protocol/xboard/other.cpp|#include "protocol/uci/uci.h"'
  'protocol/uci/other.h|#include "protocol/xboard/settings.h"'
  'protocol/xboard/shell.cpp|#include "protocol/startup.h"'
  'protocol/common/up.cpp|#include "protocol/xboard/loop.h"'
  'search/table.cpp|#include <sys/mman.h>'
  'protocol/common/input.cpp|#include <poll.h>'
  'board/clock.cpp|#include <chrono>'
  'platform/windows.cpp|    std::exit(-1);'
  'platform/posix.cpp|    std::fputs("not enough memory!\\n", stdout);'
)
for entry in "${breaks[@]}"; do
  file=${entry%%|*}
  line=${entry#*|}
  makeTree
  mkdir -p "$tree/$(dirname "$file")"
  echo "$line" > "$tree/$file"
  if "$check" "$tree" > /dev/null; then
    echo "not caught: $file with $line"
    failures=1
  fi
done
[ $failures = 0 ] && echo "the include check catches every kind of break"
exit $failures
