#!/usr/bin/env bash
# The coverage report on a small program built with gcc's counts: a function nothing calls is listed with
# its file and line; a called one, a template's other instantiation whose lines ran, and a function
# inlined into its caller are not; a kept function is printed with its reason and does not fail the
# report; a kept function that ran is marked, and fails it.
set -euo pipefail
report="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$2"
rm -rf "$work"
mkdir -p "$work/source" "$work/build"
cat >"$work/source/lib.h" <<'H'
template <class T> T twice(T x) { return x + x; }
inline int small(int x) { return x - 1; }
int called(int x);
int dead(int x);
int kept(int x);
H
cat >"$work/source/lib.cpp" <<'C'
#include "lib.h"
int called(int x) { return twice(x) + small(x); }
int dead(int x) { return twice(x * 1.5) > 2.0 ? 1 : 0; }
int kept(int x) { return x * 3; }
C
cat >"$work/source/main.cpp" <<'C'
#include "lib.h"
int main(int argc, char**) { volatile int r = argc > 1 ? kept(argc) : called(argc); return r == 42; }
C
cd "$work/build"
g++ -O2 --coverage -c ../source/lib.cpp -o lib.o
g++ -O2 --coverage -c ../source/main.cpp -o main.o
g++ --coverage lib.o main.o -o prog
./prog
printf 'source/lib.cpp | kept(int) | only a second argument reaches it\n' >"$work/kept"
status=0
out="$(/usr/bin/python3 "$report" "$work/build" "$work" 1 "$work/kept")" || status=$?
fail() { echo "coverage_report: $1"; echo "$out"; exit 1; }
[ "$status" = 1 ] || fail "exit status $status, not 1, with a function nothing ran"
grep -qxF "  source/lib.cpp:3 dead(int)" <<<"$out" || fail "the function nothing calls is not listed"
grep -qF "called(int)" <<<"$out" && fail "a called function is listed"
grep -qF "twice" <<<"$out" && fail "a template whose lines ran is listed"
grep -qF "small" <<<"$out" && fail "an inlined function that ran is listed"
grep -qxF "  source/lib.cpp kept(int): only a second argument reaches it" <<<"$out" || fail "the kept list is not printed"
# Without the dead function the kept list alone is printed, and the report passes.
printf 'source/lib.cpp | kept(int) | only a second argument reaches it\nsource/lib.cpp | dead(int) | kept here\n' \
  >"$work/kept"
out="$(/usr/bin/python3 "$report" "$work/build" "$work" 1 "$work/kept")" || fail "exit status $? with every unrun function kept"
grep -qF "Not run" <<<"$out" && fail "an unexplained function printed"
# A kept function that runs is marked, and fails the report.
./prog again
status=0
out="$(/usr/bin/python3 "$report" "$work/build" "$work" 1 "$work/kept")" || status=$?
[ "$status" = 1 ] || fail "exit status $status with a kept function that runs"
grep -qF "kept(int): only a second argument reaches it  [RUNS NOW or GONE" <<<"$out" || fail "the kept function that runs is not marked"
echo "coverage_report: ok"
