#!/usr/bin/env bash
# Nothing written over and nothing dropped without a word, one row each (README.md):
#   same_file    WSE_OUT_FILE and HOT_START_FILE name one file: set-up stops naming both cards and lines;
#   wave_orvid   WSE_OUT_FILE names the wave model's ORVID file: the stop names the card and the simulation
#                file's line the name comes from;
#   shared       WSE_OUT_FILE and VEL_OUT_FILE name one file: both groups are written into it;
#   two_runs     the same case started twice in one folder: the second stops naming the files and the run
#                that holds them, the first held (stopped) meanwhile; then the first is killed and a third
#                run goes through;
#   together     the same case started twice at the same moment: one runs on, the other stops naming it;
#   cut, cut_on  a tide gate in a one-cell cut to a lagoon, and a lake nothing joins: both named at set-up
#                with the card that keeps them; with ONE_CELL_WIDE_CHANNELS ON the gate passes water;
#   mesh_culvert a culvert between two basins of a mesh fills the second;
#   parent       a parent block's WSE_SOLUTION and VEL_SOLUTION taken from the folder of its CONTROL_FILE;
#   sim_folders  the wave model's simulation file naming folders: every file read beside it, and said so.
# Where a run stops, every file of its folder is left byte for byte as it was, and no file is added.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"

# Every file of the current folder (hidden ones too) with its checksum, but those named NAME...
snapshot() {
  local args=() n
  for n in "$@"; do args+=(! -name "$n"); done
  find . -type f "${args[@]}" -print0 | sort -z | xargs -0 md5sum
}
# stops ROW INPUT LINE...: INPUT stops with the lines on the console; its folder as it was but for the
# stopped run's own log and console.
stops() {
  local row="$1" input="$2" before; shift 2
  before="$(snapshot ZEFRIN_DIAG.txt "${input%.*}.txt")"
  case_fails "$input" "$@" || echo "  (row $row)"
  [ "$(snapshot ZEFRIN_DIAG.txt "${input%.*}.txt")" = "$before" ] ||
    { echo "$row: the stopped run changed its folder"; diff <(echo "$before") <(snapshot ZEFRIN_DIAG.txt); status=1; }
}
h5() { /usr/bin/python3 -c "$1" "${@:2}" || { echo "h5 check failed: $2"; status=1; }; }

# ---- same_file: an earlier run's same.h5 is kept whole.
mkdir -p "$work/same_file" && cd "$work/same_file" && cp "$examples/basin/basin.cart" . || exit 1
case_hour first 'ZEFRIN_VERSION 5.0\nTIME_LIST_1 1 0 1 1 hrs\nWSE_OUT_TIMES_LIST 1\nWSE_OUT_FILE "same.h5"\n'
case_zefrin first.zfcards "same_file: the earlier run" || case_end
case_hour same 'ZEFRIN_VERSION 5.0\nTIME_LIST_1 1 0 1 1 hrs\nWSE_OUT_TIMES_LIST 1\nWSE_OUT_FILE "same.h5"\nHOT_START_FILE "same.h5"\nHOT_START_TIME 1.0 hrs\n'
at() { grep -n "^$1 " "$2" | cut -d: -f1; }
stops same_file same.zfcards "ERROR: Could not access output file" "same.h5" \
  "  The run would write it as the solution files and as the hot-start file: one would spoil the other" \
  "  Named by WSE_OUT_FILE, line $(at WSE_OUT_FILE same.zfcards) of same.zfcards" \
  "  Named by HOT_START_FILE, line $(at HOT_START_FILE same.zfcards) of same.zfcards"

# ---- shared: two groups side by side in one file.
case_hour shared 'ZEFRIN_VERSION 5.0\nTIME_LIST_1 1 0 1 0.5 hrs\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\nWSE_OUT_FILE "both.h5"\nVEL_OUT_FILE "both.h5"\n'
case_zefrin shared.zfcards "shared" || case_end
h5 'import sys, h5py
f = h5py.File(sys.argv[1], "r")
for d in ("Simulation/Water_Elevation", "Simulation/Current_Velocity"):
    assert list(f[d]["Times"][()]) == [0.0, 0.5, 1.0], (d, f[d]["Times"][()])' both.h5

# ---- wave_orvid: the coupled beach, its wave model's ORVID file from an earlier run kept whole.
mkdir -p "$work/wave_orvid" && cd "$work/wave_orvid" && cp "$examples/coupled"/beach.* . || exit 1
case_zefrin beach.zfcards "wave_orvid: the earlier run" || case_end
[ -f beach_wave_out.h5 ] || { echo "wave_orvid: no beach_wave_out.h5"; status=1; }
sed 's/^END_PARAMETERS/WSE_OUT_FILE "beach_wave_out.h5"\nEND_PARAMETERS/' beach.zfcards > orvid.zfcards
stops wave_orvid orvid.zfcards "ERROR: Could not access output file" "beach_wave_out.h5" \
  "  The run would write it as the solution files and as the wave model's ORVID file: one would spoil the other" \
  "  Named by WSE_OUT_FILE, line $(at WSE_OUT_FILE orvid.zfcards) of orvid.zfcards" \
  "  Named by the wave model after the file of its last line, line 5 of beach.sim"

# ---- two_runs: the first run held at its time loop (SIGSTOP) while the second starts.
mkdir -p "$work/two_runs" && cd "$work/two_runs" && cp "$examples/basin/basin.cart" . || exit 1
sed 's/^DURATION_RUN .*/DURATION_RUN 5000.0 hrs/' "$examples/basin/basin.zfcards" > basin.zfcards
"$zefrin" basin.zfcards > "$work/first.txt" 2>&1 <&- &
first=$!
for _ in $(seq 600); do grep -q "START OF SIMULATION" "$work/first.txt" && break; sleep 0.1; done
kill -STOP "$first"
before="$(snapshot)"
"$zefrin" basin.zfcards > "$work/second.txt" 2>&1 <&-
rc=$?
[ $rc -eq 1 ] || { echo "two_runs: the second run's exit status $rc, expected 1"; status=1; }
case_lines "$work/second.txt" "ERROR: Could not access output file" "ZEFRIN_DIAG.txt" \
  "  Another run is writing it: process $first on $(uname -n), control file $PWD/basin.zfcards" \
  "  Files of this run that it holds: ZEFRIN_DIAG.txt" \
  "  It holds in $PWD: ZEFRIN_DIAG.txt basin_wse.h5 basin_vel.h5 basin_diag.h5 Hot_Start.h5 basin.spx" \
  "  Let that run end, or run this case in a folder of its own"
[ "$(snapshot)" = "$before" ] || { echo "two_runs: the second run changed the first's files"; diff <(echo "$before") <(snapshot); status=1; }
# The first run killed: the hold it leaves keeps no run out.
kill -KILL "$first"; wait "$first" 2>/dev/null
ls .zefrin-run-*.hold > /dev/null 2>&1 || { echo "two_runs: the killed run left no hold file"; status=1; }
sed -i 's/^DURATION_RUN .*/DURATION_RUN 2.0 hrs/' basin.zfcards
"$zefrin" basin.zfcards > "$work/third.txt" 2>&1 <&- || { echo "two_runs: the third run failed"; tail "$work/third.txt"; status=1; }
! ls .zefrin-run-*.hold > /dev/null 2>&1 || { echo "two_runs: a hold file is left"; ls -a; status=1; }
h5 'import sys, h5py
t = list(h5py.File(sys.argv[1], "r")["Simulation/Water_Elevation/Times"][()])
assert t == [0.0, 1.0, 2.0], t' basin_wse.h5

# ---- together: the same case started twice at the same moment; one runs on, the other stops at its
# set-up naming the first, and writes nothing into the log they would share.
mkdir -p "$work/together" && cd "$work/together" && cp "$examples/basin/basin.cart" . || exit 1
sed 's/^DURATION_RUN .*/DURATION_RUN 5000.0 hrs/' "$examples/basin/basin.zfcards" > basin.zfcards
"$zefrin" basin.zfcards > "$work/a.txt" 2>&1 <&- &
a=$!
"$zefrin" basin.zfcards > "$work/b.txt" 2>&1 <&- &
b=$!
alive() { kill -0 "$1" 2>/dev/null; }
for _ in $(seq 600); do alive "$a" && alive "$b" || break; sleep 0.1; done
if alive "$a" && alive "$b"; then
  echo "together: both runs still running after 60 s"; status=1
  kill -KILL "$a" "$b"; wait "$a" "$b" 2>/dev/null
else
  if alive "$a"; then won=$a lost=$b out=b other=a; else won=$b lost=$a out=a other=b; fi
  wait "$lost"; rc=$?
  [ $rc -eq 1 ] || { echo "together: the stopped run's exit status $rc, expected 1"; status=1; }
  case_lines "$work/$out.txt" "ERROR: Could not access output file" "ZEFRIN_DIAG.txt" \
    "  Another run is writing it: process $won on $(uname -n), control file $PWD/basin.zfcards"
  # The one left runs its time loop undisturbed and keeps the log to itself.
  for _ in $(seq 600); do grep -q "START OF SIMULATION" ZEFRIN_DIAG.txt && break; sleep 0.1; done
  alive "$won" || { echo "together: the run that went on has ended"; status=1; }
  case_lines ZEFRIN_DIAG.txt "  START OF SIMULATION "
  ! grep -q "Another run is writing it" ZEFRIN_DIAG.txt "$work/$other.txt" ||
    { echo "together: the stop is in the log or the running run's console"; status=1; }
  kill -KILL "$won"; wait "$won" 2>/dev/null
fi

# ---- cut, cut_on: the gate and the lake named; with narrow channels the gate passes water.
case_inputs "$work/cut" cut
case_zefrin case.zfcards cut || case_end
case_lines console.txt \
  "WARNING: Tide gate 1 is cut off: the wetting and drying takes 2 cells it passes water through out of the flow" \
  "  Cells: 88 90 (deeper than the drying depth of 0.05 m, dry at the start)" \
  "  The rules for channels one and two cells wide dry them: ONE_CELL_WIDE_CHANNELS ON keeps them" \
  "  At: card TIDE_GATE, line 12 of case.zfcards" \
  "WARNING: 2 water bodies (81 cells) are joined to no open boundary or structure through wet cells: the set-up takes them out of the flow" \
  "  Body 1: 45 cells: 11-15 31-35 51-55 71-75 91-95 111-115 131-135 151-155 171-175" \
  "    The rules for channels one and two cells wide dry it: ONE_CELL_WIDE_CHANNELS ON keeps it" \
  "  Body 2: 36 cells: 17-20 37-40 57-60 77-80 97-100 117-120 137-140 157-160 177-180" \
  "    No wet path joins it to an open boundary or a structure: WATER_PONDING ON keeps it"
case_lines ZEFRIN_DIAG.txt "WARNING: Tide gate 1 is cut off: the wetting and drying takes 2 cells it passes water through out of the flow"
awk '$2 != 0 { n++ } END { exit n > 0 }' fort.107 || { echo "cut: the gate passed water"; status=1; }
case_inputs "$work/cut_on" cut on
case_zefrin case.zfcards cut_on || case_end
! grep -q "Tide gate 1 is cut off" console.txt || { echo "cut_on: the gate is named cut off"; status=1; }
case_lines console.txt \
  "WARNING: 1 water body (36 cells) is joined to no open boundary or structure through wet cells: the set-up takes it out of the flow"
awk '{ q = $2 < 0 ? -$2 : $2; if (q > m) m = q } END { exit !(m > 10) }' fort.107 ||
  { echo "cut_on: the gate passed less than 10 m^3/s"; status=1; }

# ---- mesh_culvert: the pond fills to the channel's level through the culvert.
case_inputs "$work/mesh_culvert" mesh
case_zefrin case.zfcards mesh_culvert || case_end
h5 'import sys, h5py
v = h5py.File(sys.argv[1], "r")["Simulation/Water_Elevation/Values"][()]
pond = v[:, -9:]  # the pond nodes come last
assert abs(pond[0]).max() < 1e-6, pond[0]
assert abs(pond[-1] - 0.5).max() < 0.02, pond[-1]' case_wse.h5

# ---- parent: the TARVEN parent of nest_standing_tide in a folder of its own, its solutions named plainly.
mkdir -p "$work/parent/child" "$work/parent/tarven" && cd "$work/parent/child" || exit 1
/usr/bin/python3 "$here/../nest_standing_tide/make_inputs.py" tarven 1 > /dev/null || exit 1
mv fort.14 fort.15 fort.63 fort.64 ../tarven/ || exit 1
sed -i -e 's|CONTROL_FILE fort.15|CONTROL_FILE ../tarven/fort.15|' -e 's|GRID_FILE fort.14|GRID_FILE ../tarven/fort.14|' \
  -e 's|^DURATION_RUN .*|DURATION_RUN 25.0 hrs|' child.zfcards
grep -q "WSE_SOLUTION fort.63" child.zfcards || { echo "parent: the block names no plain WSE_SOLUTION"; status=1; }
case_zefrin child.zfcards parent

# ---- sim_folders: the lines name folders of another machine and a decoy under "../grids".
mkdir -p "$work/sim/run" "$work/sim/grids" "$work/sim/ref" && cd "$work/sim" || exit 1
cp "$examples/waves"/beach.{opt,dep,spc} run/ && cp "$examples/waves"/beach.{opt,dep,spc,sim} ref/ || exit 1
sed 's/^8\.000/6.000/' "$examples/waves/beach.dep" > grids/beach.dep
printf 'ZEFRIN    0.0 0.0 0.0\nOPTS  beach.opt\nDEP   ../grids/beach.dep\nSPEC  C:\\runs\\beach.spc\nWAVE  /elsewhere/beach_height.wav\n' > run/beach.sim
(cd ref && case_zefrin beach.sim "sim_folders: the plain simulation file") || case_end
cd run && case_zefrin beach.sim sim_folders || case_end
case_lines console.txt \
  "The wave model takes every file from the folder of its simulation file: 3 folders written in it not used" \
  "  line 3: ../grids/beach.dep" "  line 4: C:\\runs\\beach.spc" "  line 5: /elsewhere/beach_height.wav"
cmp -s beach_height.wav ../ref/beach_height.wav || { echo "sim_folders: another wave field than the plain file's"; status=1; }
case_end
