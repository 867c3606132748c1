#!/usr/bin/env bash
# A run into the folder of an earlier run of the same case. A cold start starts every output file of its
# kind afresh: the ORVID solution files, the ASCII dataset files (also when its first output time comes
# after its start), the observation-cell files (one header) and the save points. A run from an initial
# condition continues them: each keeps what the earlier run wrote up to the restart time, and the records
# after it are written again (once: a rerun from the same restart gives the same files, each with its one
# header). A run that stops in its set-up leaves every file as it was; the
# initial-condition file is never changed. check.py reads the files.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/basin/basin.cart" .
# cards LISTSTART EXTRA: four hours of the basin with water level, velocity and eddy viscosity every hour
# from LISTSTART, super files, an observation cell and a save point every hour, the card lines EXTRA.
cards() {
  case_hour basin "ZEFRIN_VERSION 5.0\nSTARTING_DATE_TIME 2016-03-01 00:00:00\nDURATION_RAMP 1.0 hrs\nTIME_LIST_1 1 $1 4 1 hrs
WSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\nEDDY_OUT_TIMES_LIST 1\nGLOBAL_SUPER_FILES ON
ELEV_OBS_CELLS_BEGIN\n  100\n  900\nELEV_OBS_CELLS_END\nTIME_SERIES_INCREMENT 3600
SAVE_POINT P1 100 300.0 300.0 HYDRO\nHYDRO_OUTPUT_INTERVAL 3600 sec\n$2"
  sed -i 's/^DURATION_RUN .*/DURATION_RUN 4.0 hrs/' basin.zfcards
}
files="basin_wse.h5 basin_vel.h5 basin_visc.h5 basin_eta.dat basin_vel.dat basin_vis.dat basin_sol.sup
       basin_u.txt basin_v.txt basin_eta.txt basin_eta.sp basin_uv.sp basin.spx"
run() {  # LABEL: the control file as it stands, which must run to its end
  "$zefrin" basin.zfcards > "console_$1.txt" 2>&1 <&- || { echo "$1: the run failed"; tail "console_$1.txt"; exit 1; }
}
check() { /usr/bin/python3 "$here/check.py" "$@" || status=1; }

# A first run from 0 h, a cold rerun whose lists begin at 2 h.
cards 0 "HOT_START_TIME 2.0 hrs\n"
run first
check cold "0 1 2 3 4"
cp Hot_Start.h5 ic.h5
cards 2 ""
run rerun
check cold "2 3 4"

# A cold run that stops in its set-up, after the observation cells are set up (a save point off the grid):
# every file as it was.
sums="$(md5sum $files)"
cards 0 "SAVE_POINT P2 100 -5000.0 300.0 HYDRO\n"
case_fails basin.zfcards "ERROR: Save point outside the grid: \"P2\""
[ "$(md5sum $files)" = "$sums" ] || { echo "stopped in set-up: a file was changed"; md5sum -c <<<"$sums"; status=1; }

# A first run, then two runs from its hot start at 2 h: each continues the files from 2 h, the same way.
cards 0 ""
run cold
ic_sum="$(md5sum < ic.h5)"
cards 0 "INITIAL_CONDITION_FILE \"ic.h5\" Datasets/\n"
run restart1
check restart "0 1 2 3 4"
for f in basin_wse.h5 basin_vel.h5 basin_visc.h5 basin_eta.dat basin_vel.dat basin_vis.dat; do
  case_lines console_restart1.txt "Continuing solution file $f" "  2 steps after 2 hrs dropped: this run writes them again"
done
# The text files byte for byte; the ORVID files hold the same steps (check.py) and keep their size: the
# room of the steps a rerun drops is taken again by the steps it writes.
text="$(echo $files | tr ' ' '\n' | grep -v '\.h5$')"
sums="$(md5sum $text)"
sizes="$(stat -c '%n %s' *.h5)"
run restart2
check restart "0 1 2 3 4"
[ "$(md5sum $text)" = "$sums" ] || { echo "a second rerun from the restart gave other files"; md5sum -c <<<"$sums"; status=1; }
[ "$(stat -c '%n %s' *.h5)" = "$sizes" ] || { echo "ORVID files grew at a second rerun:"; echo "$sizes"; stat -c '%n %s' *.h5; status=1; }
[ "$(md5sum < ic.h5)" = "$ic_sum" ] || { echo "the initial-condition file was changed"; status=1; }

# A solution file that no longer opens (a run killed while writing it): the rerun from the restart stops at
# set-up naming it, before any other file is cut.
head -c 3000 basin_vel.h5 > broken.h5 && mv broken.h5 basin_vel.h5
sums="$(md5sum $files)"
case_fails basin.zfcards "ERROR: Could not access output file" "basin_vel.h5" \
  "  It cannot be opened to continue it: remove it, or name another file, to write it afresh"
[ "$(md5sum $files)" = "$sums" ] || { echo "a broken file to continue: a file was changed"; md5sum -c <<<"$sums"; status=1; }
rm basin_vel.h5  # its header's times are the clock's: two runs never leave the same broken bytes
case_end
