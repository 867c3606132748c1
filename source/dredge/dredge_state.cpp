// The running state of the dredge operations as two flat lists, for the hot-start file: a restart goes on
// with each campaign where it stood (active or resting, the CELL positions of the source and the areas, the
// totals, and the clock towards the next event) instead of beginning it again over the dredged bed.
#include <cstddef>
#include <vector>

#include "dredge/dredge.h"
#include "dredge/dredge_def.h"

namespace zefrin {

// Layout. Integers: the operation count, then per operation active (0/1), curcell, nplace and
// placecurcell(1..nplace). Reals: the clock (s), then per operation totdredged, totplaced, totexcess and
// totplacedvol(1..nplace).
dredge_saved_state dredge_state_pack() {
  const dredge_def_t& d = dredge_def;
  dredge_saved_state s;
  s.ints.push_back(d.ndredge_operations);
  s.reals.push_back(static_cast<double>(d.dredge_elapsed));
  for (int op = 1; op <= d.ndredge_operations; ++op) {
    const dredge_operation_type& o = d.dredge_operations(op);
    s.ints.push_back(o.active ? 1 : 0);
    s.ints.push_back(o.curcell);
    s.ints.push_back(o.nplace);
    for (int a = 1; a <= o.nplace; ++a) s.ints.push_back(o.placecurcell.allocated() ? o.placecurcell(a) : 1);
    s.reals.push_back(o.totdredged);
    s.reals.push_back(o.totplaced);
    s.reals.push_back(o.totexcess);
    for (int a = 1; a <= o.nplace; ++a) s.reals.push_back(o.totplacedvol.allocated() ? o.totplacedvol(a) : 0.0);
  }
  return s;
}

bool dredge_state_unpack(const dredge_saved_state& s) {
  dredge_def_t& d = dredge_def;
  // Checked whole before anything is set: a state of other operations changes nothing.
  std::size_t i = 0, r = 1;
  if (s.ints.empty() || s.reals.empty() || s.ints[0] != d.ndredge_operations) return false;
  i = 1;
  for (int op = 1; op <= d.ndredge_operations; ++op) {
    const dredge_operation_type& o = d.dredge_operations(op);
    if (i + 3 > s.ints.size() || s.ints[i + 2] != o.nplace) return false;
    const int nsrc = o.nsrccells;
    if (s.ints[i + 1] < 0 || s.ints[i + 1] > nsrc + 1) return false;
    i += 3;
    for (int a = 1; a <= o.nplace; ++a, ++i) {
      const int n = o.nplacecells.allocated() ? o.nplacecells(a) : 0;
      if (i >= s.ints.size() || s.ints[i] < 0 || s.ints[i] > n + 1) return false;
    }
    r += 3 + static_cast<std::size_t>(o.nplace);
  }
  if (i != s.ints.size() || r != s.reals.size()) return false;

  i = 1;
  r = 1;
  d.dredge_elapsed = static_cast<float>(s.reals[0]);
  for (int op = 1; op <= d.ndredge_operations; ++op) {
    dredge_operation_type& o = d.dredge_operations(op);
    o.active = s.ints[i] != 0;
    o.curcell = s.ints[i + 1];
    i += 3;
    for (int a = 1; a <= o.nplace; ++a, ++i)
      if (o.placecurcell.allocated()) o.placecurcell(a) = s.ints[i];
    o.totdredged = s.reals[r];
    o.totplaced = s.reals[r + 1];
    o.totexcess = s.reals[r + 2];
    r += 3;
    for (int a = 1; a <= o.nplace; ++a, ++r)
      if (o.totplacedvol.allocated()) o.totplacedvol(a) = s.reals[r];
  }
  return true;
}

}  // namespace zefrin
