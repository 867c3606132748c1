#!/usr/bin/env bash
# What the set-up tells a user about the input: a misspelt card names its line, its file and the card it
# is near, and is listed again at the end of the set-up summary and of the run; a boundary block whose
# every condition is misspelt stops, naming the word, its line and the file, before any output is written;
# the structures summary shows every kind that acts (rubble mounds too) with its cells, sides and values.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/basin/basin.cart" .

# A misspelt output card: the run goes on without that output, and says so three times.
case_hour misspelt "ZEFRIN_VERSION 5.0\nTIME_LIST_1 1 0.0 1.0 0.5\nWSE_OUT_TIMES_LST 1\n"
case_zefrin misspelt.zfcards misspelt || case_end
said="WSE_OUT_TIMES_LST not found, line 6 of misspelt.zfcards; did you mean WSE_OUT_TIMES_LIST?"
case_lines console.txt "$said"
case_lines ZEFRIN_DIAG.txt "$said"
for f in console.txt ZEFRIN_DIAG.txt; do
  # The list stands after the last summary line (before the start block) and again after the end block.
  seq=$(grep -nE '^WARNING: 1 card was not found and skipped:$|START OF SIMULATION|END OF SIMULATION' "$f" |
    cut -d: -f2- | tr '\n' '|')
  want="WARNING: 1 card was not found and skipped:|  START OF SIMULATION |  END OF SIMULATION |WARNING: 1 card was not found and skipped:|"
  [ "$seq" = "$want" ] || { echo "$f: the list is not at the end of the summary and of the run: $seq"; status=1; }
  [ "$(grep -cxF "  WSE_OUT_TIMES_LST, line 6 of misspelt.zfcards; did you mean WSE_OUT_TIMES_LIST?" "$f")" = 2 ] ||
    { echo "$f: the card is not listed twice"; status=1; }
done
# The last words on the console are the list.
[ "$(grep -v '^$' console.txt | tail -n 1)" = "  WSE_OUT_TIMES_LST, line 6 of misspelt.zfcards; did you mean WSE_OUT_TIMES_LIST?" ] ||
  { echo "misspelt: the console does not end with the list"; tail -n 5 console.txt; status=1; }
[ ! -e misspelt_wse.h5 ] || { echo "misspelt: a water-level file although its card was misspelt"; status=1; }
# A correct run reports nothing.
case_hour correct "ZEFRIN_VERSION 5.0\nTIME_LIST_1 1 0.0 1.0 0.5\nWSE_OUT_TIMES_LIST 1\n"
case_zefrin correct.zfcards correct || case_end
! grep -q "not found" console.txt || { echo "correct: a card reported"; grep "not found" console.txt; status=1; }
[ -e correct_wse.h5 ] || { echo "correct: no water-level file"; status=1; }

# A boundary block whose only condition is misspelt would be dropped: set-up stops before any output.
printf '1\n3\n1 65 129\n' > sea.bid
case_hour lost "TIME_LIST_1 1 0.0 1.0 0.5\nWSE_OUT_TIMES_LIST 1\nBOUNDARY_BEGIN\n  CELLSTRING \"sea.bid\" 1\n  WSE_BEGIN\n    WSE_CONSTAN 0.5\n  WSE_END\nBOUNDARY_END\n"
case_error_block lost "ERROR: Boundary block gives no boundary condition: the boundary would be lost
  Card WSE_CONSTAN not found in block WSE_BEGIN, line 9; did you mean WSE_CONSTANT?
  Block ending at line 11 of lost.zfcards"
[ ! -e lost_wse.h5 ] || { echo "lost: an output file was written"; status=1; }
# A misspelt word beside a condition warns and the run goes on.
case_hour kept "BOUNDARY_BEGIN\n  CELLSTRING \"sea.bid\" 1\n  WSE_BEGIN\n    WSE_CONSTANT 0.5\n    WSE_OFSET 0.1\n  WSE_END\nBOUNDARY_END\n"
case_zefrin kept.zfcards kept &&
  case_lines console.txt "WARNING: Card WSE_OFSET not found in block WSE_BEGIN, line 8 of kept.zfcards" \
    "  WSE_OFSET, line 8 of kept.zfcards (in block WSE_BEGIN); did you mean WSE_OFFSET?" "  END OF SIMULATION "

# Structures. Rubble mounds alone act: the summary says ON and shows them (given by the card: no base
# depth; by a block: one structure a cell, each with its base).
make="$here/../rubble_channel/make_inputs.py"
for form in card block; do
  case_inputs "$work/rubble_$form" 1 "$form"
  sed -i 's/^DURATION_RUN .*/DURATION_RUN 0.05 hrs/' channel.zfcards
  case_zefrin channel.zfcards "rubble_$form" || continue
  n=1; base="      Base depth: none given (the mound cells keep their bed)"
  [ "$form" = block ] && n=15 && base="      Base depth 2.00 m (the bed of the mound cells)"
  case_lines console.txt "  Structures:                   ON" "    Number of Rubble Mounds: $(printf '%8d' $n)" \
    "      Cells 19-23 59-63 99-103" "      Rock diameter 0.500 m, porosity 0.400" "$base"
  grep -qE '^      Forchheimer coefficients: Kadlec; a 0\.00[0-9]{3} s/m, b [0-9]+\.[0-9]{4} s\^2/m\^2$' console.txt ||
    { echo "rubble_$form: no Forchheimer line"; grep -A8 "Structures:" console.txt; status=1; }
done
# A tide gate (single-line cards) with its cells, sides and schedule.
make="$here/../gate_bay/make_inputs.py"
case_inputs "$work/gate" 1 100 ebb
sed -i 's/^DURATION_RUN .*/DURATION_RUN 0.05 hrs/' bay.zfcards
case_zefrin bay.zfcards gate && case_lines console.txt "    Number of Tidal Gates:        1" "      Gate 1: cells 35" \
  "        Sea side south, bay side north, method 1 (cells out of the flow)" \
  "        Bottom -3.00 m, opening height 0.10 m, flow coefficients 0.600 (to sea) 0.600 (to bay)" \
  "        Operation: ebb"
# A weir and a culvert (blocks and cards of the reservoir example).
mkdir -p "$work/reservoir" && cd "$work/reservoir" && cp "$examples/reservoir/"* .
sed -i 's/^DURATION_RUN .*/DURATION_RUN 0.05 hrs/' reservoir.zfcards
case_zefrin reservoir.zfcards reservoir && case_lines console.txt "    Number of Weirs:        1" \
  "      Weir 1: cells 35" "        Sea side south, bay side north, method 1 (cells out of the flow)" \
  "        Crest 0.00 m, flow coefficients 0.544 (to sea) 0.544 (to bay)" "    Number of Culverts:            1" \
  "      Culvert 1: bay cell 42, sea cell 22"
# Dredge and wind blocks whose dataset or file card is misspelt would have no area or no wind: set-up stops
# at the block's end, naming the word.
mkdir -p "$work/dredge_lost" && cd "$work/dredge_lost" && cp "$examples/dredge/"* .
sed '0,/^ *DEPTH_DATASET /s/DEPTH_DATASET /DEPTH_DATASE  /' channel.zfcards > dredge_lost.zfcards
case_fails dredge_lost.zfcards "ERROR: Dredge block gives no DEPTH_DATASET: its dredge area would be lost" \
  "  Card DEPTH_DATASE not found in block DREDGE_BEGIN, line 24; did you mean DEPTH_DATASET?" \
  "  Block ending at line 29 of dredge_lost.zfcards"
cd "$work"
case_hour wind_lost "WIND_CURVE_BEGIN\n  WIND_FIL \"speed.xys\"\nWIND_CURVE_END\n"
case_fails wind_lost.zfcards "ERROR: Wind curve block gives no WIND_FILE or STATION_NAME: its wind would be lost" \
  "  Card WIND_FIL not found in block WIND_CURVE_BEGIN, line 5; did you mean WIND_FILE?" \
  "  Block ending at line 6 of wind_lost.zfcards"
case_hour point_lost "SAVE_POINT_BEGIN\n  NAME P1\n  COORDINATE 250.0 250.0\n  GROUPS HYDRO\nSAVE_POINT_END\n"
case_fails point_lost.zfcards "ERROR: Save point block gives no COORDINATES: its point would be taken at (0, 0)" \
  "  Card COORDINATE not found in block SAVE_POINT_BEGIN, line 6; did you mean COORDINATES?" \
  "  Block ending at line 8 of point_lost.zfcards"
[ ! -e point_lost_eta.sp ] || { echo "point_lost: a save-point file was written"; status=1; }
case_end
