#!/usr/bin/env bash
# The layer check on a small tree: an upward include, a model header in the ORVID library, a folder in
# no layer, a routine declared in a data-block header (a *_def.h), a data block read by the folder of pure
# formulas and a write to a block from a folder its owner table does not list are each reported and fail the
# check; data-block reads, listed writers and downward includes pass. The published copy of a kept field is
# written by its owners alone: a write from another folder, even one the block's owner table lists, fails;
# its set() and const views pass.
set -euo pipefail
check="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/source/utilities" "$work/source/flow" "$work/source/stacking" "$work/external_libraries/ORVID"
printf '#include "utilities/arrays.h"\n#include "flow/flow_state.h"\n' >"$work/source/stacking/ok.cpp"
printf '#include "flow/flow_lib.h"\n#include "main/zefrin_def.h"\n' >"$work/source/flow/ok.cpp"
printf '#include <vector>\n#include "orvid.h"\n' >"$work/source/utilities/ok.h"
printf '#include "orvid_defs.h"\n' >"$work/external_libraries/ORVID/ok.cpp"
mkdir -p "$work/source/formulas" && printf '#include "utilities/math_const.h"\n' >"$work/source/formulas/ok.cpp"
# The owner table: flow_def is written by flow/ and stacking/. Reads, const references and comparisons pass.
mkdir -p "$work/docs"
printf '%s\n' '# Design' '' '| Block | Header | Owner: every folder that writes it | Holds |' '|---|---|---|---|' \
  '| `flow_def` | `flow/flow_def.h` | `flow/` (cards); `stacking/` (time levels) | state |' '' \
  '| Published copy | Kept in 8 bytes as | Owner |' '|---|---|---|' '| `flow_def.p` | `flow_def.pd` | `flow/` |' '' \
  >"$work/docs/ARCHITECTURE.md"
# The owner writes the copy; another folder sets the field and reads the copy.
printf 'void own(flow_def_t& f) {\n  flow_def.p(1) = 1.0f;\n  f.p.fill(0.0f);\n}\n' >"$work/source/flow/own.cpp"
printf 'void set() {\n  flow_p().set(1, 2.0);\n  const auto v = std::as_const(flow_def.p).view();\n  x = flow_def.p(1) == 2.0f;\n}\n' \
  >"$work/source/stacking/sets.cpp"
printf 'void step() {\n  flow_def.u(1) = 0.0f;\n  flow_def_t& f = flow_def;\n}\n' >"$work/source/stacking/writes.cpp"
printf 'void r() {\n  const flow_def_t& f = flow_def;\n  if (flow_def.n == 1) x = flow_def.u(1);\n  s = "flow_def.n = 1";\n}\n' \
  >"$work/source/utilities/reads.cpp"
if ! "$check" "$work"; then echo "a clean tree failed the check"; exit 1; fi

printf '#include "utilities/arrays.h"\n#include "input/card_file.h"\n' >"$work/source/utilities/up.cpp"
printf '#include "flow/flow_def.h"\n' >"$work/external_libraries/ORVID/up.cpp"
mkdir -p "$work/source/newfolder" && touch "$work/source/newfolder/a.h"
printf '#include "formulas/ok.h"\n#include "friction/fric_def.h"\n' >"$work/source/formulas/reads.cpp"
mkdir -p "$work/source/boundaries" && printf 'struct bnd_def_t {\n  int n = 0;\n};\nvoid bndflux();\n' >"$work/source/boundaries/bnd_def.h"
# A listed writer of the block writing the kept copy: through an alias, and a writable view.
printf 'void k() {\n  flow_def_t& fw = flow_def;\n  fw.p(2) -= 1.0f;\n  auto v = flow_def.p.view();\n}\n' >"$work/source/stacking/copy.cpp"
# Writes from a folder the owner table does not list: an assignment, a compound one, non-const references.
printf 'void w() {\n  flow_def.n = 2;\n  flow_def.h(i) += 1.0f;\n  auto& f = flow_def;\n  int& n = flow_def.n;\n}\n' \
  >"$work/source/utilities/writes.cpp"
set +e
"$check" "$work" 2>"$work/out.txt"
rc=$?
set -e
expected="external_libraries/ORVID/up.cpp:1: includes flow/flow_def.h (layer flow), above its own layer (ORVID)
source/formulas/reads.cpp:2: includes the data block friction/fric_def.h in formulas/, whose formulas take their settings as arguments
source/boundaries/bnd_def.h:4: declares the routine bndflux() in a data block, which any layer may include; declare it in a header of its own layer
source/newfolder/a.h: folder source/newfolder is in no layer; add it to scripts/check-layers and docs/ARCHITECTURE.md
source/stacking/copy.cpp:3: writes flow_def.p, the published copy of a kept field, from stacking/; only flow/ write it, every other writer calls its set()
source/stacking/copy.cpp:4: writes flow_def.p, the published copy of a kept field, from stacking/; only flow/ write it, every other writer calls its set()
source/utilities/up.cpp:2: includes input/card_file.h (layer input), above its own layer (utilities)
source/utilities/writes.cpp:2: writes flow_def from utilities/, which the owner table of docs/ARCHITECTURE.md does not list for flow_def
source/utilities/writes.cpp:3: writes flow_def from utilities/, which the owner table of docs/ARCHITECTURE.md does not list for flow_def
source/utilities/writes.cpp:4: holds a non-const reference to flow_def from utilities/, which the owner table of docs/ARCHITECTURE.md does not list for flow_def
source/utilities/writes.cpp:5: holds a non-const reference to flow_def from utilities/, which the owner table of docs/ARCHITECTURE.md does not list for flow_def
check-layers: 11 problem(s) with the layer order or the block owners"
got="$(sort "$work/out.txt")"
want="$(printf '%s\n' "$expected" | sort)"
if [[ $rc -ne 1 || "$got" != "$want" ]]; then
  echo "exit status $rc, output:"; cat "$work/out.txt"; exit 1
fi
