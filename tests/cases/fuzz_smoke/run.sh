#!/usr/bin/env bash
# scripts/fuzz runs: a few changed runs of the basin example, each listed in the report with its verdict.
# The fuzz itself is too slow for the test suite; this keeps the script working.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
/usr/bin/python3 "$here/../../../scripts/fuzz" --zefrin "$zefrin" --runs 3 --jobs 1 --timeout 60 \
  --seeds examples/basin --out "$work/fuzz" > fuzz.txt 2>&1 || { echo "fuzz: exit status $?"; cat fuzz.txt; status=1; }
# The hot-start seed needs a hot start file of an earlier run: left out, as a seed that does not run clean.
case_lines fuzz.txt "seed left out (unchanged run: exit 1): examples/basin basin_hot.zfcards"
n="$(grep -cE '^ +[0-9]+ [a-z]' fuzz/report.txt)"
[ "$n" = 3 ] || { echo "report lists $n runs, expected 3"; cat fuzz/report.txt; status=1; }
grep -q '^runs: 3, flagged: [0-9]*, seeds: 2$' fuzz/report.txt || { echo "no summary line"; cat fuzz/report.txt; status=1; }
case_end
