#!/usr/bin/env bash
# An unknown card is reported as "<CARD> not found" on the console and in the log, and the run goes on.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
set -e
src="$examples/basin"
cp "$src/basin.cart" "$work/"
cat > case.zfcards <<'CARDS'
GRID_FILE "basin.cart"
* a comment that the card loop skips
NO_SUCH_CARD 1.0
/
HYDRO_TIMESTEP 600 sec
DURATION_RUN 1 hrs
END_PARAMETERS
AFTER_THE_END 1
CARDS
"$zefrin" case.zfcards > console.txt 2>&1 <&-
grep -qxF "NO_SUCH_CARD not found" console.txt
grep -qxF "NO_SUCH_CARD not found" ZEFRIN_DIAG.txt
! grep -q "AFTER_THE_END" console.txt
! grep -q "^\* not found\|^ not found\|HYDRO_TIMESTEP not found" console.txt
grep -qxF "  END OF SIMULATION " console.txt
echo "unknown_card: ok"
