// Open boundaries of the explicit solver on a telescoping grid: the flux strings' sides and boundary faces,
// their unit discharges each step, the level-string boundary faces whose discharge is copied from the
// opposite face of their cell, and the along-string channels of the adjusted level strings. A side of a
// boundary cell is its first slot: a cell with two ghost neighbours on a side has its face in the first.
// The lists are short: everything runs on the calling thread.
#include <string>
#include <utility>

#include "boundaries/bnd_def.h"
#include "explicit/boundaries/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/exp_tel.h"
#include "explicit/telescoping/exp_tel_def.h"
#include "explicit/explicit.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {

// First slot of each side: 1 north, 3 east, 5 south, 7 west.
constexpr int first_slot[5] = {0, 1, 3, 5, 7};

}  // namespace

void initialize_bc_tel() {
  const exp_tel_def_t& t = exp_tel_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  exp_initialize_flux_strings(
      [&](int c, int side) {
        const int s = first_slot[side];
        return t.telcellid(s, c) > nc ? t.telfaceid(s, c) : 0;
      },
      t.dx, t.dy);
  // A side half open (half its length against an inactive cell, the other half against an active finer
  // one) has a ghost of half the side: its face would take the whole side as its length and the string
  // would not pass what it is given there. Such a string stops the set-up.
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const bnd_def_t& b = bnd_def;
  for (int k = 1; k <= x.nflux; ++k) {
    const exp_fluxdir_type& d = x.fluxdir(k);
    const int side = d.ydir ? (d.sgn == -1 ? 1 : 3) : (d.sgn == -1 ? 2 : 4);
    const flux_bnd_type& r = b.fluxbnd(k);
    for (int j = 1; j <= r.ncells; ++j) {
      const int c = r.cells(j);
      for (int s : {first_slot[side], first_slot[side] + 1}) {
        const int gh = t.telcellid(s, c);
        if (gh <= nc) continue;
        const bool half = d.ydir ? g.dx(gh) < 0.75f * t.dx(c) : g.dy(gh) < 0.75f * t.dy(c);
        if (!half) continue;
        static const char* const names[5] = {"", "north", "east", "south", "west"};
        diag_lib::diag_print_error(
            "Flux string along a cell side that is only partly open (telescoping grid)",
            "  String: " + std::to_string(k) + " (cell string " + std::to_string(r.idnum) + " of " + r.bidfile + ")",
            "  Cell: " + std::to_string(g.active2full(c)) + ", its " + names[side] +
                " side half against an inactive cell, half against a finer active one",
            "  Give the string cells whose whole side lies on the boundary");
      }
    }
  }
}

void update_q_bc_tel() {
  exp_tel_def_t& t = exp_tel_def;
  update_q_bc_on(t.fxq, t.fyq, t.fxqnew, t.fyqnew);
}

void exp_keep_flux_inflow_tel() {
  exp_tel_def_t& t = exp_tel_def;
  exp_keep_flux_inflow_on(t.fxq, t.fyq, t.fxqnew, t.fyqnew);
}

void initialize_extrapolations_cwr_tel() {
  const exp_tel_def_t& t = exp_tel_def;
  exp_bndcond_def_t& x = exp_bndcond_def;
  const int nc = geo_def.ncells;
  // Per side the boundary face of the first slot and, as donor, the first-slot face across the cell.
  auto side = [&](array2<int>& rows, int& count, int slot, int opposite) {
    exp_extrapolation_rows(rows, count, [&](int k) {
      return t.telcellid(slot, k) > nc ? std::pair{t.telfaceid(slot, k), t.telfaceid(opposite, k)} : std::pair{0, 0};
    });
  };
  side(x.extn, x.nextn, 1, 5);
  side(x.exte, x.nexte, 3, 7);
  side(x.exts, x.nexts, 5, 1);
  side(x.extw, x.nextw, 7, 3);
  diag_lib::diag_console_line(" ext n = " + std::to_string(x.nextn));
  diag_lib::diag_console_line(" ext e = " + std::to_string(x.nexte));
  diag_lib::diag_console_line(" ext s = " + std::to_string(x.nexts));
  diag_lib::diag_console_line(" ext w = " + std::to_string(x.nextw));
}

void update_q_and_u_extrapolations_tel() {
  const exp_bndcond_def_t& x = exp_bndcond_def;
  exp_tel_def_t& t = exp_tel_def;
  // As on the Cartesian grid the coefficient scales inflow, whatever the side.
  exp_extrapolate(x.nextn, x.extn, t.fyq, t.fyv, t.fyqnew, false);
  exp_extrapolate(x.nexts, x.exts, t.fyq, t.fyv, t.fyqnew, true);
  exp_extrapolate(x.nextw, x.extw, t.fxq, t.fxu, t.fxqnew, true);
  exp_extrapolate(x.nexte, x.exte, t.fxq, t.fxu, t.fxqnew, false);
}

namespace {

// Pairs of consecutive string cells by where the next cell lies (either slot of a side); the width of the
// face between them is the smaller of the two cells' sizes across the pair.
void build_tel(exp_wabc_type& w, const std::string& label, int n, const array1<int>& cells, bool print) {
  const exp_tel_def_t& t = exp_tel_def;
  const int nc = geo_def.ncells;
  w.label = label;
  for (array1<float>* a : {&w.qalong, &w.wsetup, &w.del, &w.width, &w.qalongnew}) a->allocate(n);
  for (array1<int>* a : {&w.sgn, &w.cell, &w.rad}) a->allocate(n);
  auto in = [&](int k, int s1, int m) { return k <= nc && (t.telcellid(s1, k) == m || t.telcellid(s1 + 1, k) == m); };
  bool apart = false;
  for (int j = 1; j < n; ++j) {
    const int k = cells(j), m = cells(j + 1);
    if (k == m) continue;
    if (in(k, 5, m) || in(k, 1, m)) {
      const bool south = in(k, 5, m);
      w.sgn(j) = south ? 1 : -1;
      w.rad(j) = 2;
      w.cell(j) = south ? k : m;
      w.del(j) = 0.5f * (t.dy(k) + t.dy(m));
      w.width(j) = std::min(t.dx(k), t.dx(m));
    } else if (in(k, 7, m) || in(k, 3, m)) {
      const bool west = in(k, 7, m);
      w.sgn(j) = west ? 1 : -1;
      w.rad(j) = 1;
      w.cell(j) = west ? k : m;
      w.del(j) = 0.5f * (t.dx(k) + t.dx(m));
      w.width(j) = std::min(t.dy(k), t.dy(m));
    } else {
      apart = true;
    }
    if (print)
      for (const std::string& l : {std::string("---------------------------------------"),
                                   "j,id1,id2  " + std::to_string(j) + " " + std::to_string(k) + " " + std::to_string(m),
                                   "sgn  " + std::to_string(w.sgn(j)), "rad  " + std::to_string(w.rad(j)),
                                   "cell  " + std::to_string(w.cell(j)), "del " + std::to_string(w.del(j)),
                                   "width  " + std::to_string(w.width(j))})
        diag_lib::diag_console_line(" " + l);
  }
  if (apart)
    diag_lib::diag_print_warning("Water-level string with cells that are not face neighbours: " + label,
                                 "  No along-string set-up flows between those cells");
}

}  // namespace

void initialize_wabc_tel() { initialize_wabc_strings(build_tel); }

}  // namespace zefrin
