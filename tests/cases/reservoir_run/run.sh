#!/usr/bin/env bash
# The reservoir example runs through set-up and the time loop to the end block, with one line a step for
# its weir in "fort.108" and for its culvert on the console and in the log.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for f in reservoir.zfcards reservoir.cart reservoir.bid reservoir_ic.h5; do cp "$examples/reservoir/$f" . || exit 1; done
case_zefrin reservoir.zfcards reservoir || case_end
case_lines console.txt "Reading Grid" "Initializing Modules" "  START OF SIMULATION " "  END OF SIMULATION "
case_lines ZEFRIN_DIAG.txt "  END OF SIMULATION "
# 2 h of 30 s steps.
n=$(wc -l < fort.108 2>/dev/null || echo 0)
[ "$n" -eq 240 ] || { echo "fort.108: $n lines, expected 240"; status=1; }
for f in console.txt ZEFRIN_DIAG.txt; do
  n=$(grep -c "^   Culvert    1 Flow" "$f")
  [ "$n" -eq 240 ] || { echo "$f: $n culvert lines, expected 240"; status=1; }
done

# A hot start continues "fort.108": a run to 2 h that leaves a hot start at 1 h, then the run from it. The
# file keeps the first run's rows up to 1 h, drops the ones after it and takes the restarted run's, so it
# reads as the continuous run's above: 240 rows, each time once.
mkdir hot && cd hot
for f in reservoir.zfcards reservoir.cart reservoir.bid reservoir_ic.h5; do cp "$examples/reservoir/$f" . || exit 1; done
sed 's/^DURATION_RAMP .*/&\nHOT_START_TIME 1.0 hrs/' reservoir.zfcards > first.zfcards
case_zefrin first.zfcards first || case_end
cp fort.108 first.108
sed 's|^INITIAL_CONDITION_FILE .*|INITIAL_CONDITION_FILE "Hot_Start.h5" Datasets/|' reservoir.zfcards > rest.zfcards
case_zefrin rest.zfcards rest || case_end
/usr/bin/python3 - <<'PY' || status=1
import numpy as np
def rows(name):
    return [line for line in open(name).read().splitlines()]
whole, first, rest = rows("../fort.108"), rows("first.108"), rows("fort.108")
t = np.array([float(r.split()[0]) for r in rest])
q = np.array([float(r.split()[1]) for r in rest])
tw = np.array([float(r.split()[0]) for r in whole])
qw = np.array([float(r.split()[1]) for r in whole])
before = [r for r in first if float(r.split()[0]) <= 1.0 + 1e-6]
assert len(before) == 120 and len(first) == 240, (len(before), len(first))
assert rest[:120] == before, "the rows up to the restart time are not the first run's"
assert len(rest) == 240 and np.all(np.diff(t) > 0), (len(rest), "times not increasing")
assert np.allclose(t, tw, rtol=0, atol=1e-6), "times differ from the continuous run's"
err = np.max(np.abs(q[120:] - qw[120:]) / np.max(np.abs(qw)))
print(f"rows after the restart against the continuous run: largest difference {err:.2e} of the largest discharge")
assert err < 1e-6, err  # measured 1.2e-7: the restored state is the continuous run's to rounding
PY
case_end
