#!/usr/bin/env bash
# scripts/run runs a case in its own folder: every file the run writes lands beside the control file, the
# weir discharges "fort.108" (written in the working folder) too, wherever the script is started from; a
# bundled example runs in its copy under ZEFRIN_RUN_DIR and writes nothing into the checkout. The script runs
# in a copy of the tree whose build step does nothing and whose build/zefrin is the program under test.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
tree="$work/tree"
mkdir -p "$tree/scripts" "$tree/build" "$tree/examples/weir" "$work/case" "$work/elsewhere"
cp "$here/../../../scripts/run" "$tree/scripts/"
printf '#!/bin/sh\nexit 0\n' > "$tree/scripts/build"
chmod +x "$tree/scripts/build"
ln -s "$zefrin" "$tree/build/zefrin"
# The sediment example's channel with a weir across it, run for a quarter of an hour.
(cd "$work/case" && /usr/bin/python3 "$examples/sediment/make_channel.py") || exit 1
cat > "$work/case/weir.zfcards" <<'CARDS'
ZEFRIN_VERSION               5.0
GRID_FILE                    "channel.cart"
STARTING_DATE_TIME           2016-03-01 00:00:00
HYDRO_TIMESTEP               60.0 sec
DURATION_RUN                 0.25 hrs
BOUNDARY_BEGIN
  CELLSTRING                 "channel.bid" 1
  FLUX_BEGIN
    FLUX_CURVE               "river.xys"
    FLUX_UNITS               m^3/s/boundary
  FLUX_END
BOUNDARY_END
BOUNDARY_BEGIN
  CELLSTRING                 "channel.bid" 2
  WSE_BEGIN
    WSE_CURVE                "sea.xys"
  WSE_END
BOUNDARY_END
WEIR_BEGIN
  NUMBER_WEIRS               1
  NUM_CELL_WEIRS             4
  CELLS                      70 170 270 370
  DISTRIBUTION_COEFFICIENT   1.0 1.0 1.0 1.0
  ORIENTATION                2
  TYPE                       1
  FLOW_COEFFICIENT           0.5443 0.5443
  CREST_ELEVATION            -1.5
  METH                       1
WEIR_END
TIME_LIST_1                  1 0 0.25 0.25 hrs
WSE_OUT_TIMES_LIST           1
END_PARAMETERS
CARDS
cp "$work/case/"* "$tree/examples/weir/"
# A case of one's own, named from another folder.
cd "$work/elsewhere"
"$tree/scripts/run" ../case/weir.zfcards > console.txt 2>&1 <&- || { echo "the case failed"; tail -n 20 console.txt; exit 1; }
for f in fort.108 weir_wse.h5 ZEFRIN_DIAG.txt; do
  [ -s "$work/case/$f" ] || { echo "the case wrote no $f beside its control file"; status=1; }
done
[ "$(ls "$work/elsewhere")" = console.txt ] || { echo "the case wrote into the folder it was started from:"; ls "$work/elsewhere"; status=1; }
# A bundled example, in its copy.
ZEFRIN_RUN_DIR="$work/runs" "$tree/scripts/run" "$tree/examples/weir/weir.zfcards" > console_example.txt 2>&1 <&- ||
  { echo "the example failed"; tail -n 20 console_example.txt; exit 1; }
for f in fort.108 weir_wse.h5 ZEFRIN_DIAG.txt; do
  [ -s "$work/runs/weir/$f" ] || { echo "the example wrote no $f in its copy"; status=1; }
done
for f in fort.108 weir_wse.h5 ZEFRIN_DIAG.txt; do
  [ ! -e "$tree/examples/weir/$f" ] || { echo "the example wrote $f into the checkout"; status=1; }
done
[ "$(ls "$work/elsewhere")" = "console.txt
console_example.txt" ] || { echo "the example wrote into the folder it was started from:"; ls "$work/elsewhere"; status=1; }
case_end
