#!/usr/bin/env bash
# When hot-start files are written, and that the last one survives whatever happens while the next is
# written:
#  - interval 0.1 h with 6-minute steps: a file at every 0.1 h, each the state at that time;
#  - a hot-start time between two steps is reported as stepped over, and nothing is written;
#  - a run writing a file every step, killed at 20 random moments, always leaves a whole file;
#  - a full disk while writing leaves the old file byte for byte, no temporary file, the error, exit 1
#    (a small tmpfs in a mount namespace of its own; skipped with a message where mounting fails).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
basin="$examples/basin"
make="$here/../restart_seiche/make_inputs.py"
fail=0
report() { if [ "$2" -eq 1 ]; then echo "$1: ok"; else echo "$1: FAILED"; fail=1; fi; }

# ---- Interval 0.1 h, 6-minute steps
mkdir -p "$work/interval" && cd "$work/interval" && cp "$basin/basin.cart" .
sed -e 's/^HYDRO_TIMESTEP .*/HYDRO_TIMESTEP 6.0 min/' -e 's/^DURATION_RUN .*/DURATION_RUN 1.0 hrs/' \
  -e 's/^END_PARAMETERS/HOT_START_INTERVAL 0.1\nHOT_START_TIME 0.25 hrs\nEND_PARAMETERS/' "$basin/basin.zfcards" > case.zfcards
"$zefrin" case.zfcards > console.txt 2>&1 <&- || { cat console.txt; exit 1; }
grep "^Writing Hotstart File at:" console.txt > written.txt
printf 'Writing Hotstart File at: %13.4f hrs\n' 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0 > expected.txt
ok=1; cmp -s written.txt expected.txt || ok=0
report "interval 0.1 h: a file at each of 0.1 .. 1.0 h" $ok
ok=1
grep -qxF "WARNING: Hot start time     0.2500 hrs was stepped over" console.txt || ok=0
[ "$(grep -c "was stepped over" console.txt)" -eq 1 ] || ok=0
report "hot start time 0.25 h between steps: one warning" $ok
/usr/bin/python3 - <<'PY' || fail=1
import h5py
with h5py.File("Hot_Start.h5", "r") as f:
    for name in ("Water_Pressure", "Water_Elevation", "Current_Velocity"):
        t = f["Datasets/" + name + "/Times"][:]
        assert len(t) == 1 and abs(t[0] - 1.0) < 1e-6, (name, t)
print("last file holds one step at 1.0 h: ok")
PY

# ---- Killed while writing: a file every step
mkdir -p "$work/killed" && cd "$work/killed" && /usr/bin/python3 "$make" 1 full
# The hot start alone: a solution file a kill breaks would stop the next run at set-up, before its hot start.
sed -i -e 's/^HOT_START_TIME .*/HOT_START_INTERVAL 0.0011111111/' -e '/_OUT_TIMES_LIST\|^PRESSURE_OUTPUT/d' seiche.zfcards
# One whole run first, so that there is always a file to lose; on a loaded machine the first kills may
# come before the first write.
"$zefrin" seiche.zfcards > console.txt 2>&1 <&- || { cat console.txt; exit 1; }
ok=1
for k in $(seq 1 20); do
  delay=$(/usr/bin/python3 -c "import random; print(f'{random.uniform(0.05, 1.0):.3f}')")
  (timeout -s KILL "$delay" "$zefrin" seiche.zfcards > console.txt 2>&1 <&-) 2>/dev/null
  [ -f Hot_Start.h5 ] || { echo "  kill $k after $delay s left no file"; ok=0; continue; }
  /usr/bin/python3 -c "
import h5py
with h5py.File('Hot_Start.h5', 'r') as f:
    for n in ('Water_Pressure', 'Water_Elevation', 'Current_Velocity'):
        assert len(f['Datasets/' + n + '/Times']) == 1 and f['Datasets/' + n + '/Values'].shape[0] == 1
" || { echo "  kill $k after $delay s left a broken file"; ok=0; }
done
[ -f Hot_Start.h5 ] || ok=0
report "20 kills while writing every step: the file is always whole" $ok
# The next run clears the temporaries a killed run left (the kills may have left some too), and nothing
# else that merely starts with the file's name.
touch Hot_Start.h5.zefrin-partial-a1B2c3 Hot_Start.h5.a1B2c3 Hot_Start.h5.keep
"$zefrin" seiche.zfcards > console.txt 2>&1 <&- || { cat console.txt; exit 1; }
ok=1
[ -z "$(ls | grep -E '^Hot_Start\.h5\.zefrin-partial-[A-Za-z0-9]{6}$')" ] || ok=0
[ -f Hot_Start.h5.keep ] && [ -f Hot_Start.h5.a1B2c3 ] || ok=0
grep -qE "^Removed [0-9]+ stale temporary files? of the hot start file .*Hot_Start.h5$" console.txt || ok=0
[ $ok -eq 1 ] || ls
report "stale temporaries of the hot start file are removed with one line" $ok

# ---- Full disk
mkdir -p "$work/full/hot" && cd "$work/full" && /usr/bin/python3 "$make" 1 full
sed -i "s|^HOT_START_TIME .*|HOT_START_TIME 48.0 sec\nHOT_START_FILE \"$work/full/hot/Hot_Start.h5\"|" seiche.zfcards
"$zefrin" seiche.zfcards > first.txt 2>&1 <&- || { cat first.txt; exit 1; }
cp hot/Hot_Start.h5 old.h5
if ! unshare -m true 2>/dev/null; then
  echo "full disk: skipped (no mount namespace here)"
else
  unshare -m bash -c "mount -t tmpfs -o size=256k tmpfs '$work/full/hot' && cp old.h5 hot/Hot_Start.h5 &&
    (dd if=/dev/zero of=hot/filler bs=1k count=1000 2>/dev/null; true) &&
    '$zefrin' seiche.zfcards > console.txt 2>&1 <&-; echo \$? > status;
    cmp -s old.h5 hot/Hot_Start.h5 && echo same > same; ls hot > listing"
  if [ ! -s status ]; then
    echo "full disk: skipped (tmpfs cannot be mounted here)"
  else
    ok=1
    [ "$(cat status)" -eq 1 ] || ok=0
    [ -f same ] || ok=0
    [ "$(cat listing | tr '\n' ' ')" = "Hot_Start.h5 filler " ] || ok=0
    grep -qxF "ERROR: Could not write hot start file:" console.txt || ok=0
    grep -qxF "$work/full/hot/Hot_Start.h5" console.txt || ok=0
    [ $ok -eq 1 ] || { cat console.txt listing; }
    report "full disk: old file kept byte for byte, no temporary file, the error, exit 1" $ok
  fi
fi
exit $fail
