#!/usr/bin/env bash
# The clean-up of the temporaries that a run killed while replacing its hot-start or statistics file left
# beside it removes only names of the form this program gives them ("<file>.zefrin-partial-" and six
# letters or digits): a user's files of any other name beside the file stay byte for byte, those named
# "<file>." and six letters or digits among them. A temporary of the program's form that the user made
# read-only stays too.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/basin/basin.cart" .
case_hour basin "HOT_START_TIME 1.0 hrs\nGLOBAL_STATISTICS 0 1 0.5 hrs\n"
user=(Hot_Start.h5.backup Hot_Start.h5.old123 Hot_Start.h5.bak Hot_Start.h5.zefrin-partial-abc
      basin_stat.h5.backup basin_stat.h5.xyz789 Hot_Start.h5.zefrin-partial-rdonly)
for f in "${user[@]}"; do echo "a user's file: $f" > "$f"; done
chmod a-w Hot_Start.h5.zefrin-partial-rdonly
stale=(Hot_Start.h5.zefrin-partial-a1B2c3 Hot_Start.h5.zefrin-partial-000000 basin_stat.h5.zefrin-partial-Zz9Zz9)
for f in "${stale[@]}"; do echo "left by a killed run" > "$f"; done
sums="$(md5sum "${user[@]}")"
"$zefrin" basin.zfcards > console.txt 2>&1 <&-
rc=$?
[ $rc -eq 0 ] || { echo "exit status $rc"; tail -n 20 console.txt; status=1; }
case_lines console.txt "Removed 2 stale temporary files of the hot start file Hot_Start.h5" \
  "Removed 1 stale temporary file of the statistics file basin_stat.h5"
[ "$(md5sum "${user[@]}")" = "$sums" ] || { echo "a user's file was changed or removed"; md5sum -c <<<"$sums"; status=1; }
for f in "${stale[@]}"; do [ ! -e "$f" ] || { echo "stale temporary left: $f"; status=1; }; done
[ -s Hot_Start.h5 ] && [ -s basin_stat.h5 ] || { echo "no hot start or statistics file"; ls; status=1; }
# The run leaves no temporary of its own.
left="$(ls | grep -F '.zefrin-partial-' | grep -vxF -e Hot_Start.h5.zefrin-partial-abc -e Hot_Start.h5.zefrin-partial-rdonly)"
[ -z "$left" ] || { echo "temporaries left: $left"; status=1; }
chmod u+w Hot_Start.h5.zefrin-partial-rdonly
case_end
