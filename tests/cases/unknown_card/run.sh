#!/usr/bin/env bash
# An unknown card is reported as "<CARD> not found" on the console and in the log, and the run goes on; so
# are a card value that is no word of the card, and cards that are read but do not act.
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

# A scheme word that is none, a scheme that runs as UPWIND, cross diffusion: each one located warning.
cat > words.zfcards <<'CARDS'
GRID_FILE "basin.cart"
ADVECTION_SCHEME QUICKEST
ADVECTION_SCHEME VAN_ALBADA
CROSS_DIFFUSION ON
HYDRO_TIMESTEP 600 sec
DURATION_RUN 1 hrs
END_PARAMETERS
CARDS
"$zefrin" words.zfcards > words.txt 2>&1 <&-
grep -qF "WARNING: ADVECTION_SCHEME QUICKEST is not a scheme, kept EXPONENTIAL, line 2 of words.zfcards" words.txt
grep -qF "WARNING: ADVECTION_SCHEME VAN_ALBADA is read, not used by this build: the transport runs UPWIND, line 3 of words.zfcards" words.txt
grep -qF "WARNING: CROSS_DIFFUSION ON is read, not used by this build" words.txt
grep -qF "WARNING: CROSS_DIFFUSION ON is read, not used by this build" ZEFRIN_DIAG.txt
grep -qxF "  END OF SIMULATION " words.txt
echo "unknown_card: ok"
