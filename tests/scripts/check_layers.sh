#!/usr/bin/env bash
# The layer check on a small tree: an upward include, a model header in the ORVID library, a folder in
# no layer and a routine declared in a data-block header (a *_def.h or the pending blocks) are each
# reported and fail the check; data-block reads and downward includes pass.
set -euo pipefail
check="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/source/utilities" "$work/source/flow" "$work/source/stacking" "$work/external_libraries/ORVID"
printf '#include "utilities/arrays.h"\n#include "flow/flow_state.h"\n' >"$work/source/stacking/ok.cpp"
printf '#include "flow/flow_lib.h"\n#include "main/zefrin_def.h"\n' >"$work/source/flow/ok.cpp"
printf '#include <vector>\n#include "orvid.h"\n' >"$work/source/utilities/ok.h"
printf '#include "orvid_defs.h"\n' >"$work/external_libraries/ORVID/ok.cpp"
if ! "$check" "$work"; then echo "a clean tree failed the check"; exit 1; fi

printf '#include "utilities/arrays.h"\n#include "input/card_file.h"\n' >"$work/source/utilities/up.cpp"
printf '#include "flow/flow_def.h"\n' >"$work/external_libraries/ORVID/up.cpp"
mkdir -p "$work/source/newfolder" && touch "$work/source/newfolder/a.h"
mkdir -p "$work/source/boundaries" && printf 'struct bnd_def_t {\n  int n = 0;\n};\nvoid bndflux();\n' >"$work/source/boundaries/bnd_def.h"
printf 'struct sal_def_t {\n  bool calcsal = false;\n};\nbool waves_on_flow_grid();\n' >"$work/source/flow/flow_pending_blocks.h"
set +e
"$check" "$work" 2>"$work/out.txt"
rc=$?
set -e
expected="external_libraries/ORVID/up.cpp:1: includes flow/flow_def.h (layer flow), above its own layer (ORVID)
source/boundaries/bnd_def.h:4: declares the routine bndflux() in a data block, which any layer may include; declare it in a header of its own layer
source/flow/flow_pending_blocks.h:4: declares the routine waves_on_flow_grid() in a data block, which any layer may include; declare it in a header of its own layer
source/newfolder/a.h: folder source/newfolder is in no layer; add it to scripts/check-layers and docs/ARCHITECTURE.md
source/utilities/up.cpp:2: includes input/card_file.h (layer input), above its own layer (utilities)
check-layers: 5 problem(s) with the layer order"
got="$(sort "$work/out.txt")"
want="$(printf '%s\n' "$expected" | sort)"
if [[ $rc -ne 1 || "$got" != "$want" ]]; then
  echo "exit status $rc, output:"; cat "$work/out.txt"; exit 1
fi
