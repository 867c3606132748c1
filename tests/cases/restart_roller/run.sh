#!/usr/bin/env bash
# The coupled beach with the surface roller (examples/coupled/beach_roller.zfcards, wave runs every half
# hour) run straight through to 1 h, against the same run stopped at its hot start at 0.75 h, between two
# wave runs, and continued from the hot-start file into the same solution files, at 1 thread and, from the
# same first part, at 4. The file holds the roller's energy on the wave grid, from which the next roller
# solve starts: the continuation is the run straight through, bit for bit, with no start-up wave run.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
export OMP_DYNAMIC=false
make_beach() { cp "$examples/coupled/make_beach.py" . && /usr/bin/python3 make_beach.py "$1" > /dev/null || exit 1; }
mkdir -p "$work/full" "$work/split" && cd "$work/full" && make_beach 1
case_zefrin beach_roller.zfcards "straight through" || case_end
cd "$work/split" && make_beach 1
sed -i -e 's/^DURATION_RUN .*/DURATION_RUN 0.75 hrs/' -e 's/^END_PARAMETERS/HOT_START_TIME 0.75 hrs\nEND_PARAMETERS/' \
  beach_roller.zfcards
case_zefrin beach_roller.zfcards "first part" || case_end
mv console.txt console_first.txt
for n in 1 4; do
  rm -rf "$work/rest_t$n" && cp -r "$work/split" "$work/rest_t$n" && cd "$work/rest_t$n"
  sed -i -e 's/^DURATION_RUN .*/DURATION_RUN 1.0 hrs/' -e '/^HOT_START_TIME/d' -e "s/^NUM_THREADS .*/NUM_THREADS $n/" \
    -e 's/^END_PARAMETERS/INITIAL_CONDITION_FILE "Hot_Start.h5" Datasets\/\nEND_PARAMETERS/' beach_roller.zfcards
  grep -q "^NUM_THREADS $n" beach_roller.zfcards || { echo "no NUM_THREADS card to set"; exit 1; }
  case_zefrin beach_roller.zfcards "continued at $n threads" || case_end
  case_lines console.txt "Read the wave levels: Wave_Levels" || case_end
  ! grep -q "no roller energy" console.txt || { echo "rest_t$n: the roller's energy was not restored"; status=1; }
done
# A hot-start file of an earlier release holds the wave levels without the roller's fields: the restart
# says what the file lacks and makes the start-up wave run, as before.
rm -rf "$work/rest_old" && cp -r "$work/rest_t1" "$work/rest_old" && cd "$work/rest_old"
cp "$work/split/Hot_Start.h5" Hot_Start.h5 && cp "$work/split/"beach_roller_*.h5 .
/usr/bin/python3 - <<'STRIP' || exit 1
import h5py
with h5py.File("Hot_Start.h5", "r+") as f:
    for name in ("Roller_Energy", "Roller_Dissipation", "Roller_Stress_X", "Roller_Stress_Y"):
        del f["Wave_Levels/PROPERTIES/" + name]
STRIP
case_zefrin beach_roller.zfcards "continued from a file without the roller's fields" || case_end
case_lines console.txt "WARNING: The hot-start file holds the wave levels but no roller energy: Wave_Levels" \
  "   The wave model runs at the start time on the restored flow" || case_end
cd "$work"
/usr/bin/python3 - "$here" <<'PY' || status=1
import os, re, sys
sys.path.insert(0, os.path.join(sys.argv[1], "..", "lib"))
from casecheck import finish, metric, same_solution_bits
runs = lambda name: len(re.findall(r"^\*\*\* Starting ZEFRIN-Wave run \*\*\*$", open(name).read(), re.M))
for folder in ("rest_t1", "rest_t4"):
    for name in ("beach_roller_wse.h5", "beach_roller_vel.h5", "beach_roller_wave.h5"):
        metric(f"{folder} {name}: the run straight through, bit for bit", same_solution_bits("full", folder, name))
    first, again = runs("split/console_first.txt"), runs(f"{folder}/console.txt")
    metric(f"{folder}: no start-up wave run", first + again == runs("full/console.txt"), f"({first} + {again} runs)")
metric("rest_old: the start-up wave run of a file without the roller's fields",
       runs("rest_old/console.txt") == 1 + runs("rest_t1/console.txt"), f"({runs('rest_old/console.txt')} runs)")
finish()
PY
case_end
