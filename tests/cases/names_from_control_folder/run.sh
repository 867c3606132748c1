#!/usr/bin/env bash
# Names from the folder of the file that names them, wherever the run is started. The tidal inlet's control
# file in a/sub names its grid "../inlet.cart", its boundary string "strings/inlet.bid", a wind direction
# curve plainly ("dir.xys") and a wind speed curve by an absolute name; it writes its water levels to
# "out/levels.h5", its velocities plainly ("vel.h5"), its log to "logs/run.log" and its hot start to an
# absolute name. Run from a/sub itself and, from b/x, as "zefrin ../../a/sub/inlet.zfcards" beside decoys of
# every relative name (the basin's grid at b/inlet.cart, another string and curve under b/x, empty out/ and
# logs/ folders there), it must give the same bits and leave b/ as it found it. The wave model's simulation
# file takes every name from its own folder, whatever folder its lines write ("../beach.dep",
# "spectra/beach.spc", an absolute name): a run from another folder beside decoys under those names reads
# and writes the files beside the simulation file alone.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
mkdir -p abs
printf 'XY 1 2 speed\n0.0 8.0\n100.0 8.0\n' > abs/speed.xys

# flow RUN: the inlet's inputs in RUN/a, with the decoys in RUN/b.
flow() {
  local a="$work/$1/a"
  mkdir -p "$a/sub/strings" "$a/sub/out" "$a/sub/logs" && cp "$examples/tidal_inlet/inlet.cart" "$a/" &&
    cp "$examples/tidal_inlet/inlet.bid" "$a/sub/strings/" || exit 1
  printf 'XY 1 2 direction\n0.0 90.0\n100.0 90.0\n' > "$a/sub/dir.xys"
  sed -e 's|^GRID_FILE .*|GRID_FILE "../inlet.cart"|' -e 's|"inlet.bid"|"strings/inlet.bid"|' \
    -e 's|^DURATION_RUN .*|DURATION_RUN 2.0 hrs|' \
    -e "s|^END_PARAMETERS|WSE_OUT_FILE \"out/levels.h5\"\nVEL_OUT_FILE \"vel.h5\"\nDIAGNOSTIC_FILE \"logs/run.log\"\nWIND_SPEED_CURVE \"$work/abs/speed.xys\"\nWIND_DIRECTION_CURVE \"dir.xys\"\nHOT_START_TIME 2.0 hrs\nHOT_START_FILE \"$work/abs/$1_hot.h5\"\nEND_PARAMETERS|" \
    "$examples/tidal_inlet/inlet.zfcards" > "$a/sub/inlet.zfcards"
}
flow own
cd "$work/own/a/sub" && case_zefrin inlet.zfcards "from its own folder" || case_end

flow other
b="$work/other/b"
mkdir -p "$b/x/strings" "$b/x/out" "$b/x/logs" || exit 1
# Another grid under the inlet's name: the basin's.
cp "$examples/basin/basin.cart" "$b/inlet.cart" || exit 1
cmp -s "$examples/tidal_inlet/inlet.cart" "$b/inlet.cart" && { echo "the decoy grid is the inlet's own"; status=1; }
printf 'not a boundary-ID file\n' > "$b/x/strings/inlet.bid"
printf 'XY 1 2 direction\n0.0 270.0\n100.0 270.0\n' > "$b/x/dir.xys"
decoys="$(cd "$b" && find . | sort)"
# from_b FOLDER INPUT LABEL: INPUT run from the folder b/FOLDER, its console kept outside b/.
from_b() {
  cd "$b/$1" && "$zefrin" "$2" > "$work/$1_console.txt" 2>&1 <&- && return 0
  echo "$3: the run failed"; tail -n 20 "$work/$1_console.txt"; status=1; case_end
}
from_b x ../../a/sub/inlet.zfcards "from another folder"
[ "$(cd "$b" && find . | sort)" = "$decoys" ] || { echo "the run from b/x wrote into b/:"; (cd "$b" && find . | sort); status=1; }

# The wave model alone, its simulation file in w/sub with every file it names beside it.
wave() {
  local w="$work/$1/w"
  mkdir -p "$w/sub" && cp "$examples/waves/beach.dep" "$examples/waves/beach.spc" "$examples/waves/beach.opt" "$w/sub/" ||
    exit 1
  sed 's/^8\.000/6.000/' "$examples/waves/beach.dep" > "$w/beach.dep"  # where "../beach.dep" would lead
  printf 'ZEFRIN    0.0 0.0 0.0\nOPTS  beach.opt\nDEP   ../beach.dep\nSPEC  spectra/beach.spc\nWAVE  %s\n' \
    "$work/abs/beach_height.wav" > "$w/sub/beach.sim"
}
wave own
cd "$work/own/w/sub" && case_zefrin beach.sim "the wave model from its own folder" || case_end
wave other
mkdir -p "$b/y/spectra" && cp "$examples/waves/beach.opt" "$b/y/" || exit 1
sed 's/^8\.000/6.000/' "$examples/waves/beach.dep" > "$b/beach.dep"
head -n 3 "$examples/waves/beach.spc" > "$b/y/spectra/beach.spc"
decoys="$(cd "$b" && find . | sort)"
from_b y ../../w/sub/beach.sim "the wave model from another folder"
[ "$(cd "$b" && find . | sort)" = "$decoys" ] || { echo "the wave run from b/y wrote into b/:"; (cd "$b" && find . | sort); status=1; }

cd "$work"
/usr/bin/python3 - "$here" <<'PY' || status=1
import filecmp, os, sys
sys.path.insert(0, os.path.join(sys.argv[1], "..", "lib"))
import h5py
import numpy as np
from casecheck import finish, metric, same_solution_bits
own, other = "own/a/sub", "other/a/sub"
metric("out/levels.h5 from another folder: the same bits", same_solution_bits(own, other, "out/levels.h5"))
metric("vel.h5 from another folder: the same bits", same_solution_bits(own, other, "vel.h5"))
def datasets(name):
    f = h5py.File(name, "r")
    out = {}
    f.visititems(lambda k, v: out.__setitem__(k, v[()]) if isinstance(v, h5py.Dataset) else None)
    return out
a, b = datasets("abs/own_hot.h5"), datasets("abs/other_hot.h5")
metric("the absolute hot start: the same datasets and bits", sorted(a) == sorted(b) and all(np.array_equal(a[k], b[k]) for k in a))
log = open(os.path.join(other, "logs/run.log")).read()
metric("logs/run.log beside the control file holds the run", "END OF SIMULATION" in log)
metric("the wave field from another folder: the same text",
       filecmp.cmp("own/w/sub/beach_height.wav", "other/w/sub/beach_height.wav", shallow=False))
metric("no wave field under the folder the line wrote", not os.path.exists("abs/beach_height.wav"))
finish()
PY
case_end
