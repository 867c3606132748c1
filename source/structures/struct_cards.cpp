// The structure cards of the card loop and the single-line cards, each of which describes a whole kind on
// one line: the count, then the tables it sizes, structure by structure. Every value must stand on the
// card's own line.
#include <string>

#include "flow/flow_def.h"
#include "input/card_values.h"
#include "structures/struct_def.h"
#include "structures/struct_lib.h"
#include "structures/struct_read.h"
#include "structures/structures.h"
#include "utilities/math_const.h"

namespace zefrin {

namespace {

using namespace struct_read;

// Count, cell positions, cells and distribution coefficients of "TIDE_GATE" and "WEIR"; then, structure by
// structure, the six values read by `each`. A count below 1 creates nothing.
template <class Each>
void read_sided_card(card_file& f, const std::string& kw, sided_kind k, Each each) {
  card_values v(f, kw);
  int n = 0;
  v.integer(n, "count");
  if (n < 1) return;
  count_fits(f, n);
  if (k.ptr.allocated()) twice_error(f, k.plural);
  alloc_structures(k, n);
  read_pointers(v, f, k.ptr, n);
  alloc_cells(k, k.ptr(n));
  for (int c = 1; c <= k.ptr(n); ++c) v.integer(k.cell(c), "cells");
  for (int c = 1; c <= k.ptr(n); ++c) v.real(k.dist(c), "distribution coefficients");
  for (int i = 1; i <= n; ++i) {
    read_orientation(v, f, k, i);
    each(v, i);
  }
  derive_sides(k);
}

void tide_gate_card(card_file& f, const std::string& kw) {
  struct_def_t& s = struct_def;
  read_sided_card(f, kw, tide_gates(), [&s](card_values& v, int i) {
    v.real(s.tgcoef(i, 1), "flow coefficients").real(s.tgcoef(i, 2), "flow coefficients");
    v.real(s.tgopenh(i), "open heights").real(s.tgbotelev(i), "bottom elevations").integer(s.tgmeth(i));
  });
}

void weir_card(card_file& f, const std::string& kw) {
  struct_def_t& s = struct_def;
  read_sided_card(f, kw, weirs(), [&s](card_values& v, int i) {
    v.integer(s.wrtype(i)).real(s.wrcoef(i, 1), "flow coefficients").real(s.wrcoef(i, 2), "flow coefficients");
    v.real(s.wrcrest(i), "crest elevations").integer(s.wrmeth(i));
  });
}

// Operation types and schedule values of the gates defined so far (none when the gates come later).
void schedule_card(card_file& f, const std::string& kw) {
  struct_def_t& s = struct_def;
  if (s.tgoptype.allocated()) twice_error(f, "Tide gate operation schedule");
  const int n = s.ntidegate;
  s.tgoptype.allocate(n);
  s.tgschedptr.allocate(bounds(0, n));
  card_values v(f, kw);
  for (int i = 1; i <= n; ++i) v.integer(s.tgoptype(i));
  read_pointers(v, f, s.tgschedptr, n);
  s.tgsched.allocate(s.tgschedptr(n));
  for (int j = 1; j <= s.tgschedptr(n); ++j) v.real(s.tgsched(j));
}

void culvert_card(card_file& f, const std::string& kw) {
  struct_def_t& s = struct_def;
  card_values v(f, kw);
  int n = 0;
  v.integer(n);
  if (n < 1) return;
  count_fits(f, n);
  if (s.cvcell.allocated()) twice_error(f, "Culverts");
  alloc_culverts(n);
  for (int i = 1; i <= n; ++i) {
    v.integer(s.cvcell(i, 1), "cells").integer(s.cvcell(i, 2), "cells").integer(s.cvtype(i)).integer(s.cvflap(i));
    v.real(s.cvwidth(i), "widths").real(s.cvheight(i), "heights");
    v.real(s.cvinvertbay(i), "inverts").real(s.cvinvertsea(i), "inverts").real(s.cvlength(i), "lengths");
    v.real(s.cventrybay(i), "losses").real(s.cvexitbay(i), "losses").real(s.cventrysea(i), "losses");
    v.real(s.cvexitsea(i), "losses");
    v.real(s.cvdarcy(i), "friction").real(s.cvmanning(i), "friction");
    v.real(s.cvanglebay(i), "angles").real(s.cvanglesea(i), "angles");
    s.cvradius(i) = 0.5f * s.cvwidth(i);
    s.cvanglebay(i) = s.cvanglebay(i) * pi_f / 180.0f;
    s.cvanglesea(i) = s.cvanglesea(i) * pi_f / 180.0f;
  }
  check_circular_culverts(f, 0);
  check_culvert_values(f, 0);
}

// The coefficients take the viscosity and gravity as they stand now: later cards do not reach them. Each
// value is checked against its item's row of the bounds table.
void rubble_card(card_file& f, const std::string& kw) {
  struct_def_t& s = struct_def;
  card_values v(f, kw);
  int n = 0;
  v.integer(n, "count");
  if (n < 1) return;
  count_fits(f, n);
  if (s.rubbleblock == 1 || s.rmptr.allocated()) twice_error(f, "Rubble mounds");
  s.nrubble = n;
  s.rmptr.allocate(bounds(0, n));
  for (array1<float>* a : {&s.rmdiam, &s.rmporo, &s.rmforcha, &s.rmforchb, &s.rmmethod}) a->allocate(n);
  read_pointers(v, f, s.rmptr, n);
  s.rmcell.allocate(s.rmptr(n));
  for (int c = 1; c <= s.rmptr(n); ++c) v.integer(s.rmcell(c), "cells");
  for (int i = 1; i <= n; ++i) {
    v.real(s.rmdiam(i), "diameters").real(s.rmporo(i), "porosities").real(s.rmmethod(i), "methods");
    if (!struct_lib::rubble_card_coef_k(s.rmmethod(i), flow_def.viskin, flow_def.grav, s.rmdiam(i), s.rmporo(i),
                                        s.rmforcha(i), s.rmforchb(i)))
      card_error(f, "Forchheimer method of rubble mound " + std::to_string(i) + " must be 1, 2, 3 or 4");
  }
}

}  // namespace

void struct_default() {
  struct_def_t& s = struct_def;
  s.ntidegate = 0;
  s.nweir = 0;
  s.nculvert = 0;
  s.nrubble = 0;
  s.rmcellflag.clear();
  s.tgqmoved.clear();
  s.wrqmoved.clear();
  s.cvqmoved.clear();
  s.cvblock_missing.clear();
}

void struct_cards(card_file& ctl, const std::string& card, bool& found) {
  found = true;
  if (card == "TIDE_GATE")
    tide_gate_card(ctl, card);
  else if (card == "TIDE_GATE_OPERATION_SCHEDULE")
    schedule_card(ctl, card);
  else if (card == "TIDE_GATE_BEGIN")
    tide_gate_block(ctl);
  else if (card == "WEIR")
    weir_card(ctl, card);
  else if (card == "WEIR_BEGIN")
    weir_block(ctl);
  else if (card == "CULVERT")
    culvert_card(ctl, card);
  else if (card == "CULVERT_BEGIN")
    culvert_block(ctl);
  else if (card == "RUBBLE_MOUND")
    rubble_card(ctl, card);
  else if (card == "RUBBLE_MOUND_BEGIN")
    read_rubble_mound(ctl, found);
  else
    found = false;
}

bool struct_defined() {
  const struct_def_t& s = struct_def;
  return s.ntidegate + s.nweir + s.nculvert + s.nrubble > 0;
}

}  // namespace zefrin
