#!/usr/bin/env bash
# A text output file whose writes the disk refuses stops the run with exit status 1 and the error block
# naming the file, on the console and in the log: an ASCII dataset file, the super file that lists them and
# the Tecplot snapshot of the basin with every output on (each file in its turn /dev/full), and the
# flow-to-wave interpolation coefficient file of the coupled beach, written to a full disk (a small tmpfs
# in a mount namespace of its own; where mounting is not allowed that row is skipped with a message).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
# full NAME FILE EXPECT: the basin's first hour in the folder NAME with FILE the full device.
full() {
  mkdir -p "$work/$1" && cd "$work/$1" || exit 1
  cp "$examples/basin/basin.cart" . || exit 1
  sed 's/^DURATION_RUN .*/DURATION_RUN 1.0 hrs/' "$examples/basin/basin_all_outputs.zfcards" > case.zfcards
  ln -s /dev/full "$2"
  case_error_block case "$3"
}
if [ -w /dev/full ]; then
  full ascii case_eta.dat $'ERROR: Could not write dataset:\nWater_Elevation\n  File: case_eta.dat\n  At: the output'
  full super case_sol.sup $'ERROR: Could not write dataset:\nsuper file\n  File: case_sol.sup'
  full tecplot case_tecplot.dat $'ERROR: Could not write dataset:\nTecplot zone\n  File: case_tecplot.dat\n  At: the output'
else
  echo "text_outputs_full: /dev/full rows skipped (no writable /dev/full here)"
fi
# The coupled beach with its flow-to-wave coefficient file on a full disk: the file's name leads there.
mkdir -p "$work/coef/disk" && cd "$work/coef" || exit 1
cp "$examples/coupled/"beach.{cart,dep,opt,sim,spc,zfcards} . || exit 1
sed -i 's/^DURATION_RUN .*/DURATION_RUN 1.0 hrs/' beach.zfcards
ln -s "$work/coef/disk/Intpcoef_flwav.bin" Intpcoef_flwav.bin
# The disk is filled to its last block before the run.
unshare -m bash -c "mount -t tmpfs -o size=4k tmpfs '$work/coef/disk' || exit 0; cat /dev/zero > disk/filler;
  '$zefrin' beach.zfcards > beach.txt 2>&1 <&-; echo \$? > rc" 2>/dev/null
if [ -s rc ]; then
  block="$(awk '/^ERROR:/ { on = 1 } /^$|Press any key/ { on = 0 } on' beach.txt)"
  expect="ERROR: Could not write interpolation coefficient file: Intpcoef_flwav.bin"
  if [ "$(cat rc)" != 1 ] || [ "$block" != "$expect" ] || ! grep -qxF "$expect" ZEFRIN_DIAG.txt; then
    echo "coef: exit status $(cat rc); expected the block:"; echo "$expect"; tail -n 20 beach.txt; status=1
  fi
else
  echo "text_outputs_full: coefficient file row skipped (no tmpfs in a mount namespace here)"
fi
case_end
