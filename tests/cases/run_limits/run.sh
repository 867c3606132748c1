#!/usr/bin/env bash
# Runs the machine cannot count or hold stop with exit status 1 and a located message, inputs unchanged:
#  - DURATION_RUN of 2^31 hrs at 600 s steps (implicit) and of 10^6 hrs at 1 s steps (explicit): more
#    steps than the step counter counts, stopped right after the cards, naming the card and its line;
#  - a grid whose arrays do not fit in the memory the run may have (an address-space limit of the shell):
#    the error names the array, its size, the grid's cells and the set-up step, instead of a bare word.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"

mkdir -p "$work/implicit" && cd "$work/implicit"
cp "$examples/basin/basin.cart" . || exit 1
sed 's/^DURATION_RUN .*/DURATION_RUN                 2147483648 hrs/' "$examples/basin/basin.zfcards" > long.zfcards
inputs=(*)
before="$(md5sum "${inputs[@]}")"
case_error_block long 'ERROR: Run duration needs more time steps than a run can count: 12884901888
  Card: DURATION_RUN, line 8 of long.zfcards
  Time step: 600 s; a run takes at most 2147483646 steps'
[ "$(md5sum "${inputs[@]}")" = "$before" ] || { echo "implicit: an input changed"; status=1; }

mkdir -p "$work/explicit" && cd "$work/explicit"
cp "$examples/explicit_basin"/{explicit_basin.cart,speed.xys,dir.xys} . || exit 1
sed -e 's/^DURATION_RUN .*/DURATION_RUN                 1e6 hrs/' -e 's/^HYDRO_TIMESTEP .*/HYDRO_TIMESTEP               1.0 sec/' \
  "$examples/explicit_basin/explicit_basin.zfcards" > long.zfcards
inputs=(*)
before="$(md5sum "${inputs[@]}")"
case_error_block long 'ERROR: Run duration needs more time steps than a run can count: 3600000000
  Card: DURATION_RUN, line 9 of long.zfcards
  Time step: 1 s; a run takes at most 2147483646 steps'
[ "$(md5sum "${inputs[@]}")" = "$before" ] || { echo "explicit: an input changed"; status=1; }

# A basin of 1000 x 500 cells (some 600 MB of arrays) in an address space of 150 MB, which the program's
# start needs a third of: the allocation that fails is named, whichever it is.
mkdir -p "$work/memory" && cd "$work/memory"
/usr/bin/python3 - "$examples/basin/basin.cart" <<'PY' || exit 1
import sys
head = open(sys.argv[1]).read().split("GRID_DEPTHS_BEGIN")[0]
head = head.replace("GRID_NUMBER_CELLS_X      64", "GRID_NUMBER_CELLS_X      1000")
head = head.replace("GRID_NUMBER_CELLS_Y      40", "GRID_NUMBER_CELLS_Y      500")
with open("big.cart", "w") as f:
    f.write(head + "GRID_DEPTHS_BEGIN\n" + "   2.0000E+00\n" * 500000 + "GRID_DEPTHS_END\n")
PY
sed 's/"basin.cart"/"big.cart"/' "$examples/basin/basin.zfcards" > big.zfcards
inputs=(*)
before="$(md5sum "${inputs[@]}")"
(ulimit -v 150000; "$zefrin" big.zfcards > big.txt 2>&1 <&-; echo $? > rc)
block="$(awk '/^ERROR:/ { on = 1 } /^$|Press any key/ { on = 0 } on' big.txt)"
log="$(awk '/^ERROR:/ { on = 1 } /^$/ { on = 0 } on' ZEFRIN_DIAG.txt 2>/dev/null)"
if [ "$(cat rc)" != 1 ] || [ "$block" != "$log" ] ||
  ! grep -qE '^ERROR: Not enough memory( for [A-Za-z_.0-9]+: [0-9]+ values \([0-9.]+ MB\))?$' <<< "$block" ||
  ! grep -qE '^  Grid: 500000 (active cells \(50[0-9]+ with the ghost cells\)|cells in the grid file)$' <<< "$block" ||
  ! grep -qE '^  During: (reading the grid|set-up step [A-Z_]+)$' <<< "$block"; then
  echo "memory: exit status $(cat rc); console:"; tail -n 12 big.txt; status=1
fi
[ "$(md5sum "${inputs[@]}")" = "$before" ] || { echo "memory: an input changed"; status=1; }
case_end
