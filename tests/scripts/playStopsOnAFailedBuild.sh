#!/usr/bin/env bash
# scripts/play on a copy whose project does not compile, beside the binary of an older
# build: it must end with the compiler's error and a non-zero status, and must not
# start the old binary. The copy's setup step does nothing.
set -u
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/build/play"
cp "$root/scripts/play" "$work/scripts/play"
printf '#!/bin/sh\nexit 0\n' >"$work/scripts/setup"
printf '#!/bin/sh\necho "the old binary started"\n' >"$work/build/play/tamarind"
chmod +x "$work/scripts/setup" "$work/build/play/tamarind"
cat >"$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(brokenEngine CXX)
add_executable(tamarind broken.cpp)
CMAKE
echo 'int main() { return notDeclaredAnywhere; }' >"$work/broken.cpp"

status=0
output="$(bash "$work/scripts/play" </dev/null 2>&1)" || status=$?
fail() { echo "$1"; echo "--- scripts/play said:"; echo "$output"; exit 1; }
[ "$status" -ne 0 ] || fail "scripts/play ended with status 0 after a failed build"
[[ "$output" == *notDeclaredAnywhere* ]] || fail "scripts/play hid the compiler's error"
[[ "$output" != *"the old binary started"* ]] || fail "scripts/play started the old binary"
echo "scripts/play stops on a failed build (status $status) and shows its errors"
