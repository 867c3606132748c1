#!/usr/bin/env bash
# A control file that does not exist stops the run with exit status 1, and is not created.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
"$zefrin" nowhere.zfcards > console.txt 2>&1 <&-
status=$?
[ $status -eq 1 ] || { echo "exit status $status"; cat console.txt; exit 1; }
grep -qxF "ERROR: nowhere.zfcards does not exist" console.txt || { cat console.txt; exit 1; }
grep -qxF "Press any key to continue." console.txt || exit 1
[ ! -e nowhere.zfcards ] || { echo "the control file was created"; exit 1; }
"$zefrin" CASE.ZFCARDS > console2.txt 2>&1 <&-
[ $? -eq 1 ] && grep -qxF "File not found: CASE.ZFCARDS" console2.txt || { cat console2.txt; exit 1; }
# A ".flp" input names the case but no control file: the flow road says so.
touch case.flp
"$zefrin" case.flp > console3.txt 2>&1 <&-
[ $? -eq 1 ] && grep -qxF "ERROR: no control file" console3.txt || { cat console3.txt; exit 1; }
echo "missing_control_file: ok"
