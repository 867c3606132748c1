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
grep -qxF "NO_SUCH_CARD not found, line 3 of case.zfcards" console.txt
grep -qxF "NO_SUCH_CARD not found, line 3 of case.zfcards" ZEFRIN_DIAG.txt
! grep -q "AFTER_THE_END" console.txt
! grep -q "^\* not found\|^ not found\|HYDRO_TIMESTEP not found" console.txt
grep -qxF "  END OF SIMULATION " console.txt

# A scheme word that is none, a scheme that runs as UPWIND, cross diffusion: each one located warning.
# Then a word that a card with a fixed set of words does not take, one card a row: one warning each, naming
# the card, the word, what the card does instead, the line and the words taken ("card word|says|words").
table=(
  "SOLUTION_SCHEME XYZ|is not a scheme, kept IMPLICIT|the schemes (their first three letters count): IMP EXP SEM"
  "MATRIX_SOLVER XYZ|is not a solver, kept GMRES|the solvers: GAUSS-SEIDEL GAUSS-SEIDEL-SOR BICGSTAB GMRES HYBRID SIP ICCG ICCGSTAB"
  "RIEMANN_SOLVER XYZ|is not a Riemann solver, kept HLL|the solvers: ROE HLL HLLC"
  "USE_ADVECTION_TERMS off|is not one of its words, nothing changed|the words: ON OFF"
  "USE_MIXING_TERMS YES|is not one of its words, nothing changed|the words: ON OFF"
  "TEMPORAL_SCHEME 3-LEVEL|is not a scheme, taken as TWO-LEVEL|the schemes: TWO-LEVEL THREE-LEVEL"
  "CORIOLIS_PLANE XY|is not a plane, taken as F-PLANE|the planes (their first letter counts): F-PLANE BETA-PLANE"
  "BOTTOM_FRICTION_INPUT XYZ|is not one of its words, nothing changed|the words: DRAG_COEF MANNING_COEF ROUGHNESS_HEIGHT"
  "WAVE_CURRENT_MEAN_STRESS XYZ|is not a stress model, kept QUAD|the models: QUAD DATA2 DATA13 HT91 F84 DSK88 GM79"
  "SLOPE_LIMITER XYZ|is not a limiter, kept NONE|the limiters: NONE MINMOD VAN_LEER VAN_ALBADA MUSCL BJ BJV LCD LCDV"
  "SED_TRAN_FORMULATION XYZ|is not one of its words, nothing changed|the words (their first 3 letters count): NET A-D EXNER WATANABE LUND_KAMO"
  "CONCENTRATION_PROFILE XYZ|is not one of its words, taken as EXPONENTIAL|the words (their first 3 letters count): EXPONENTIAL ROUSE LUND-KAMO VAN_RIJN"
  "ADAPTATION_METHOD_BED XYZ|is not one of its words, nothing changed|the words: CONSTANT_LENGTH CONSTANT_TIME SPATIAL_LENGTH CONSTANT_EROS_DEPO_LENGTH DEPTH_DEPENDANT"
  "SEDIMENT_INFLOW_BC XYZ|is not one of its words, nothing changed|the words: CAPACITY CLEAR_WATER INFLOW_RATE"
  "BEDSLOPE_TRANSPORT_FORMULATION XYZ|is not a formula, nothing changed|the formulas (their first letters count): DEY BAILARD WU"
  "SEDIMENT_FALL_VELOCITY_FORMULA XYZ|is not a formula, nothing changed|the formulas (their first 2 letters count): SOULSBY WU"
  "ROLLER_SCHEME QUICK|is not a scheme, taken as UPWIND1|the schemes (their first letters count): UPWIND1 LAX UPWIND2 SOU"
  "WIND_REFERENCE_FRAME lagrangian|is not a frame, taken as EULERIAN|the frames (their first three letters count): EULERIAN LAGRANGIAN"
  "WAVE_BED_ELEVATION XYZ|is not a method, nothing changed|the methods (their first letter counts): 0 N 1 L 2 C 3 I"
  "ORVID_COMPRESSION YES|is not one of its words, nothing changed|the words: ON OFF"
)
{
  printf '%s\n' 'GRID_FILE "basin.cart"' 'ADVECTION_SCHEME QUICKEST' 'ADVECTION_SCHEME VAN_ALBADA' 'CROSS_DIFFUSION ON'
  for row in "${table[@]}"; do printf '%s\n' "${row%%|*}"; done
  printf '%s\n' 'HYDRO_TIMESTEP 600 sec' 'DURATION_RUN 1 hrs' 'END_PARAMETERS'
} > words.zfcards
"$zefrin" words.zfcards > words.txt 2>&1 <&-
grep -qF "WARNING: ADVECTION_SCHEME QUICKEST is not a scheme, kept EXPONENTIAL, line 2 of words.zfcards" words.txt
grep -qF "WARNING: ADVECTION_SCHEME VAN_ALBADA is read, not used by this build: the transport runs UPWIND, line 3 of words.zfcards" words.txt
grep -qF "WARNING: CROSS_DIFFUSION ON is read, not used by this build" words.txt
grep -qF "WARNING: CROSS_DIFFUSION ON is read, not used by this build" ZEFRIN_DIAG.txt
line=5
for row in "${table[@]}"; do
  IFS='|' read -r card says words <<<"$row"
  want="WARNING: $card $says, line $line of words.zfcards; $words"
  grep -qF "$want" words.txt || { echo "missing: $want"; exit 1; }
  line=$((line + 1))
done
grep -qxF "  END OF SIMULATION " words.txt
echo "unknown_card: ok"
