#!/usr/bin/env bash
# The wave model's inputs, one broken thing a row: each stops with exit status 1 and an error naming the file
# and the line (or, for a file not found, the line or the card that named it), on the console and in the
# diagnostic log (a result file the disk refuses is named too); the rows at the end are valid inputs laid out
# otherwise, which run as the original does.
# Every row is an example copied into a folder of its own and one edit made there.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"

# seed NAME EXAMPLE: a fresh folder NAME, made current, holding the files of examples/EXAMPLE.
seed() {
  cd "$work" && rm -rf "$1" && mkdir "$1" && cd "$1" && cp "$examples/$2"/* . || exit 1
}
# row NAME EXAMPLE INPUT EDIT LINE...: EDIT (a shell command) run on a copy of EXAMPLE, then INPUT must stop
# with exit status 1 and show each LINE whole on the console and in ZEFRIN_DIAG.txt.
row() {
  local name="$1" example="$2" input="$3" edit="$4" rc line; shift 4
  seed "$name" "$example"
  eval "$edit" || { echo "$name: the edit failed"; status=1; return; }
  timeout 120 "$zefrin" "$input" > console.txt 2>&1 <&-
  rc=$?
  [ $rc -eq 1 ] || { echo "$name: exit status $rc, expected 1"; tail -n 20 console.txt; status=1; return; }
  for line in "$@"; do
    grep -qxF -- "$line" console.txt || { echo "$name: not on the console: $line"; tail -n 12 console.txt; status=1; return; }
    grep -qxF -- "$line" ZEFRIN_DIAG.txt || { echo "$name: not in the log: $line"; status=1; return; }
  done
}

# Spectrum file: records that do not fill their lines, headers and frequencies that mean nothing.
row record_short coupled beach.zfcards 'sed -i 27d beach.spc' \
  "ERROR: A spectrum record (30 x 35 densities) does not fill whole lines" \
  "  Its 1050 values, from line 4, end inside line 34 (5 values left over)" \
  "  A line is missing, or one too many" "  File: beach.spc, line 34"
row record_long waves beach.sim 'sed -i "10p" beach.spc' \
  "ERROR: A spectrum record (30 x 35 densities) does not fill whole lines" \
  "  Its 1050 values, from line 35, end inside line 65 (5 values left over)" \
  "  A line is missing, or one too many" "  File: beach.spc, line 65"
row record_cut waves beach.sim 'sed -i "\$d" beach.spc' \
  "ERROR: The spectrum input ends inside a record" "  File: beach.spc, line 63"
row no_record waves beach.sim 'sed -i "3,\$d" beach.spc' \
  "ERROR: The spectrum input holds no spectrum record" "  File: beach.spc, line 2"
row frequency_inf waves beach.sim 'sed -i "2s/0\.200/-inf/" beach.spc' \
  "ERROR: Wave input value is not a finite number: frequency 17" "  Value: -inf" "  File: beach.spc, line 2"
row frequency_falls waves beach.sim 'sed -i "2s/0\.200/0.150/" beach.spc' \
  "ERROR: The frequencies of the spectrum input must rise: frequency 17" "  Value: 0.15 after 0.19" \
  "  File: beach.spc, line 2"
row frequency_count waves beach.sim 'sed -i "1s/^30 /29 /" beach.spc' \
  "ERROR: The frequency list does not fill whole lines" \
  "  Its 29 values, from line 2, end inside line 2 (1 value left over)" "  File: beach.spc, line 2"
row peak_nan waves beach.sim 'sed -i "3s/.*/1 0.0 0.0 nan 0.0/" beach.spc' \
  "ERROR: Wave input value is not a finite number: peak frequency" "  Value: nan" "  File: beach.spc, line 3"
row header_short waves beach.sim 'sed -i "34s/.*/2 0.0 0.0 0.1/" beach.spc' \
  "ERROR: A spectrum record header holds 4 of its 5 values" "  File: beach.spc, line 34"
row stamp_negative waves beach.sim 'sed -i "34s/^2 /-2 /" beach.spc' \
  "ERROR: Wave input value out of range: time stamp" "  Value: -2" "  File: beach.spc, line 34"
row wind_negative waves beach.sim 'sed -i "3s/.*/1 -5.0 0.0 0.1 0.0/" beach.spc' \
  "ERROR: Wave input value must not be negative: wind speed" "  File: beach.spc, line 3"
row frequencies_51 waves beach.sim 'sed -i "1s/^30 /51 /" beach.spc' \
  "ERROR: Number of input frequencies 51" "  File: beach.spc, line 1"
# The second spectrum file of the two-sided view is checked with the spectrum file's counts.
row second_cut waves beach.sim 'printf "2 !iview\n" >> beach.opt; head -n 30 beach.spc > wave.spc' \
  "ERROR: The spectrum input ends inside a record" "  File: wave.spc, line 30"

# Simulation file: every file it leads to named with the line (or the default) that gave its name.
row sim_missing coupled beach.zfcards 'sed -i "s/^WAVE_SIM_FILE.*/WAVE_SIM_FILE \"none.sim\"/" beach.zfcards' \
  "ERROR: Could not find file: none.sim" "  Card: WAVE_SIM_FILE, File: beach.zfcards"
row sim_no_opts waves beach.sim 'sed -i "/^OPTS/d" beach.sim' \
  "ERROR: Could not find file: options.std" "  Default name: beach.sim has no OPTS line"
row sim_named_missing waves beach.sim 'sed -i "s/^DEP   beach.dep/DEP   absent.dep/" beach.sim' \
  "ERROR: Could not find file: absent.dep" "  Named in: beach.sim, line 3"
row sim_origin waves beach.sim 'sed -i "1s/0\.0 0\.0 0\.0/0.0 x 0.0/" beach.sim' \
  "ERROR: Could not read wave input value: grid origin x, y and azimuth" "  File: beach.sim, line 1"
row sim_empty waves beach.sim ': > beach.sim' "ERROR: The wave simulation file is empty" "  File: beach.sim"
row sim_word waves beach.sim 'sed -i "1s/^ZEFRIN/ZEFRIM/" beach.sim' \
  "WARNING: The header word of the wave simulation file is not ZEFRIN, PELKIN or TIRMO: ZEFRIM" \
  "ERROR: Could not find file: options.std" \
  "  Default name: the header word of beach.sim is not ZEFRIN, PELKIN or TIRMO, so no line names it"

# Options: choices that mean nothing, and the override file.
row option_output waves beach.sim 'printf -- "-1 !iorvid\n" >> beach.opt' \
  "ERROR: Wave option iorvid = -1 selects no output" "  File: beach.opt, line 6"
row option_negative waves beach.sim 'printf -- "-0.5 !akap\n" >> beach.opt' \
  "ERROR: Wave option akap must not be negative: -0.5" "  File: beach.opt, line 6"
row option_override waves beach.sim 'printf "1 0 0 0 0 0 0 0 0 0 nan\n" > std.dat' \
  "ERROR: Wave input value is not a finite number: std.dat position 11 (akap)" "  File: std.dat, line 1"

# Outputs: a disk that refuses a result file stops the run naming it, at the first block it cannot take.
if [ -w /dev/full ]; then
  row output_full waves beach.sim 'ln -s /dev/full beach_height.wav' \
    "ERROR: Could not write wave output file: beach_height.wav"
fi

# A run that stops at its set-up (a spectrum record one line short) changes no file of the run before it in
# the folder: the wave model opens its results once every input has passed, alone and inline, text results
# (wave field, breaking, radiation stress, swell and sea) and the ORVID file alike.
kept() {  # NAME EXAMPLE INPUT OPTIONS: a run of EXAMPLE with the options file OPTIONS, then the broken rerun
  local sums changed
  seed "$1" "$2"
  printf "$4" > beach.opt
  case_zefrin "$3" "$1 first run" || return
  sums="$(md5sum $(ls | grep -v -e '^console.txt$' -e '^ZEFRIN_DIAG.txt$'))"
  sed -i 27d beach.spc
  timeout 120 "$zefrin" "$3" > console.txt 2>&1 <&-
  [ $? -eq 1 ] || { echo "$1: the rerun did not stop"; status=1; return; }
  changed="$(md5sum --quiet -c <<<"$sums" 2>/dev/null | grep -v '^beach.spc:')"
  [ -z "$changed" ] || { echo "$1: the stopped rerun changed the files:"; echo "$changed"; status=1; }
}
kept kept_alone waves beach.sim '1 !iprp\n1 !ibre\n1 !irs\n-3 !iwet\n'
kept kept_inline coupled beach.zfcards '1 !iprp\n1 !ibre\n1 !irs\n-3 !iwet\n0 !iorvid\n'
kept kept_orvid coupled beach.zfcards '1 !iprp\n2 !ibre\n1 !irs\n0 !iwet\n1 !iorvid\n'

# Valid layouts: a frequency's densities over two lines with blank lines between the records, record
# headers with more values than they need (the others are ignored), and a simulation file that happens to be
# called none.sim, give the example's own results.
seed reference waves
case_zefrin beach.sim reference || case_end
row_same() {  # NAME INPUT: INPUT runs to its end and writes the reference's wave field file
  case_zefrin "$2" "$1" && cmp -s beach_height.wav "$work/reference/beach_height.wav" ||
    { echo "$1: not the reference's wave field"; status=1; }
}
seed split_lines waves
/usr/bin/python3 - <<'PY' || exit 1
lines = open("beach.spc").read().split("\n")
out = lines[:2]
for l in lines[2:]:
    v = l.split()
    if len(v) == 35:
        out += [" ".join(v[:17]), " ".join(v[17:])]
    elif v:
        out += ["", l]
open("beach.spc", "w").write("\n".join(out) + "\n")
PY
row_same split_lines beach.sim
seed header_long waves
sed -i "3s/\$/ 7.5 -3 1e30 42 0 0/; 34s/\$/ 9 9 9 9/" beach.spc
row_same header_long beach.sim
seed none_sim waves
mv beach.sim none.sim
row_same none_sim none.sim

# Nested input: any nested-input choice but 0 reads the nested layout; 3 combines the locations as 1 does
# (only 2 turns the rows), and a choice below 0 reads the layout and combines nothing.
nest="$here/../wave_nest_parent_child/make_inputs.py"
mkdir -p "$work/nest_parent" && cd "$work/nest_parent" && /usr/bin/python3 "$nest" parent 1 || exit 1
case_zefrin parent.sim nest_parent || case_end
for ibnd in 1 3 -1; do
  mkdir -p "$work/nest_$ibnd" && cd "$work/nest_$ibnd" && /usr/bin/python3 "$nest" child 1 "$ibnd" || exit 1
  cp "$work/nest_parent/nest.out" nest.dat
  case_zefrin child.sim "nest_$ibnd" || continue
  grep -qF " *** nest.dat FILE FOUND ***" console.txt || { echo "nest_$ibnd: nest.dat not read"; status=1; }
done
cmp -s "$work/nest_1/field.wav" "$work/nest_3/field.wav" || { echo "ibnd 3: not the results of ibnd 1"; status=1; }
case_end
