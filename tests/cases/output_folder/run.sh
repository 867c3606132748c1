#!/usr/bin/env bash
# OUTPUT_PATH names a folder, with or without its final separator, absolute or relative to the control
# file's folder (wherever the program is started from); the solution files go into it and nowhere else. A
# missing folder, or a file where the folder should be, stops the run at set-up with exit status 1,
# naming the card, its line and the folder, and changes no file.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
mkdir -p case/results case/abs elsewhere
cp "$examples/basin/basin.cart" case/
cards='ZEFRIN_VERSION 5.0\nTIME_LIST_1 1 0 1 0.5\nWSE_OUT_TIMES_LIST 1\n'
# run_into FOLDER CARD-VALUE: the run, started from elsewhere/, writes case_wse.h5 into FOLDER alone.
run_into() {
  local folder="$1" value="$2"
  cd "$work/case" && case_hour case "OUTPUT_PATH \"$value\"\n$cards" && cd "$work/elsewhere"
  "$zefrin" ../case/case.zfcards > console.txt 2>&1 <&- || { echo "$value: the run failed"; tail console.txt; status=1; return; }
  [ -s "$folder/case_wse.h5" ] || { echo "$value: no $folder/case_wse.h5"; status=1; }
  local stray
  stray="$(cd "$work" && find . -name '*_wse.h5' ! -path "./${folder#$work/}/case_wse.h5")"
  [ -z "$stray" ] || { echo "$value: solution files elsewhere: $stray"; status=1; }
  rm -f "$folder/case_wse.h5"
}
run_into "$work/case/results" "results"
run_into "$work/case/results" "results/"
run_into "$work/case/abs" "$work/case/abs"

# A missing folder, one through a file, a file: refused at set-up, nothing in the folder changed.
cd "$work/case"
echo "a user's file" > plain
# Every name below the case folder and every file's checksum, but the log the failing runs write.
snapshot() {
  find . ! -name ZEFRIN_DIAG.txt ! -name bad.txt | sort
  find . -type f ! -name ZEFRIN_DIAG.txt ! -name bad.txt -exec md5sum {} + | sort
}
for value in "missing" "plain/results" "plain"; do
  case_hour bad "OUTPUT_PATH \"$value\"\n$cards"
  before="$(snapshot)"
  case "$value" in
    plain) why="is a file, not a folder" ;;
    *) why="is missing" ;;
  esac
  case_fails bad.zfcards "ERROR: Output folder of OUTPUT_PATH $why: $value/" "  Line 4: OUTPUT_PATH \"$value\"" \
    "  File: bad.zfcards" || echo "  ($value)"
  ! grep -q "START OF SIMULATION" bad.txt || { echo "$value: the time loop started"; status=1; }
  rm bad.txt
  [ "$(snapshot)" = "$before" ] ||
    { echo "$value: a file of the case folder changed"; status=1; }
done

# A folder the run may not write in: refused at set-up too. Permissions are the user's own, and root may
# write anywhere, so as root the run is made as the unprivileged user nobody, in a case folder of its own.
mkdir -p "$work/user/locked" && cp "$work/case/basin.cart" "$work/user/" && cd "$work/user"
case_hour bad "OUTPUT_PATH \"locked\"\n$cards"
as=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$work/user" && chown 0:0 locked
  as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
chmod 555 locked
"${as[@]}" "$zefrin" bad.zfcards > bad.txt 2>&1 <&-
rc=$?
[ $rc -eq 1 ] || { echo "locked: exit status $rc, expected 1"; tail bad.txt; status=1; }
case_lines bad.txt "ERROR: Output folder of OUTPUT_PATH may not be written: locked/" "  Line 4: OUTPUT_PATH \"locked\"" \
  "  File: bad.zfcards" || echo "  (locked)"
[ -z "$(ls -A locked)" ] || { echo "locked: a file was written in the folder"; status=1; }
chmod 755 locked
case_end
