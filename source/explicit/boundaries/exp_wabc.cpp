// Wave- and wind-adjusted water-level boundaries of the explicit solver: each water-level string is a
// one-dimensional channel along its cells. A discharge between consecutive cells, driven by the
// along-string level difference and the wave forcing and held back by friction, moves water from cell to
// cell; the accumulated set-up of each boundary cell is added to its imposed level. The set-up is
// conservative along each string. The strings are walked on the calling thread.
#include <cmath>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "explicit/boundaries/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/explicit.h"
#include "explicit/telescoping/exp_tel_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/card_places.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {

void build(exp_wabc_type& w, const std::string& label, int n, const array1<int>& cells) {
  const geo_def_t& g = geo_def;
  w.label = label;
  for (array1<float>* a : {&w.qalong, &w.wsetup, &w.del, &w.width, &w.qalongnew}) {
    a->allocate(n);
    a->fill(0.0f);
  }
  for (array1<int>* a : {&w.sgn, &w.cell, &w.rad}) {
    a->allocate(n);
    a->fill(0);
  }
  bool apart = false;
  for (int j = 1; j < n; ++j) {
    const int k = cells(j), m = cells(j + 1);
    if (k == m) continue;  // a corner cell listed once per open face: no pair
    if (g.cell2cell(3, k) == m || g.cell2cell(1, k) == m) {
      const bool south = g.cell2cell(3, k) == m;
      w.sgn(j) = south ? 1 : -1;
      w.rad(j) = 2;
      w.cell(j) = south ? k : m;
      w.del(j) = 0.5f * (g.dy(k) + g.dy(m));
      w.width(j) = g.dx(k);
    } else if (g.cell2cell(4, k) == m || g.cell2cell(2, k) == m) {
      const bool west = g.cell2cell(4, k) == m;
      w.sgn(j) = west ? 1 : -1;
      w.rad(j) = 1;
      w.cell(j) = west ? k : m;
      w.del(j) = 0.5f * (g.dx(k) + g.dx(m));
      w.width(j) = g.dy(k);
    } else {
      apart = true;  // carries no flow
    }
  }
  if (apart)
    diag_lib::diag_print_warning("Water-level string with cells that are not face neighbours: " + label,
                                 "  No along-string set-up flows between those cells");
}

// One string's pairs. With levels true the depths are the cells' own (single and tidal strings); for
// multiple strings the flow is driven by differences of the set-up alone.
void advance(exp_wabc_type& w, int n, const array1<int>& cells, bool levels) {
  const exp_global_def_t& e = exp_global_def;
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  const wave_flowgrid_def_t& wv = wave_flowgrid_def;
  const bool waves = wv.wavestrx.allocated() && wv.wavestry.allocated();
  const float dt = e.dt, drydep = e.drydep, grav = f.grav;
  for (int j = 1; j < n; ++j) {
    if (w.rad(j) == 0) continue;
    const int k = cells(j), m = cells(j + 1);
    const float h1 = f.eta(k) - g.zb(k), h2 = f.eta(m) - g.zb(m);
    float hb, p, force = 0.0f;
    if (levels) {
      hb = 0.5f * (h1 + h2);
      p = -0.5f * grav * ((h1 * h1 - h2 * h2) - (h1 + h2) * (g.zb(m) - g.zb(k))) / w.del(j);
      if (waves) {
        const int c = w.cell(j);
        force = static_cast<float>(w.sgn(j)) * (w.rad(j) == 1 ? wv.wavestrx(c) : wv.wavestry(c));
      }
    } else {
      const float a = 0.5f * ((h1 - w.wsetup(j)) + (h2 - w.wsetup(j + 1)));
      const float h1s = a + w.wsetup(j), h2s = a + w.wsetup(j + 1);
      hb = 0.5f * (h1s + h2s);
      p = -0.5f * grav * (h1s * h1s - h2s * h2s) / w.del(j);
    }
    float q = 0.0f;
    if (h1 > drydep || h2 > drydep) {
      q = (w.qalong(j) + dt * (p + force)) / (1.0f + 0.02f * dt * std::fabs(w.qalong(j)) / (hb * hb));
      // No flow out of a dry cell.
      if ((h1 > drydep && h2 <= drydep && q > 0.0f) || (h1 <= drydep && h2 > drydep && q < 0.0f)) q = 0.0f;
    }
    w.qalongnew(j) = q;
    w.qalong(j) = q;
    const float v = q * dt * w.width(j);
    w.wsetup(j) += v / (g.dx(k) * g.dy(k));
    w.wsetup(j + 1) -= v / (g.dx(m) * g.dy(m));
  }
}

// The strings that carry an along-string set-up (the single water-level strings and the first tidal one),
// when waves force them: where two of them meet (a cell in both, or cells that are face neighbours) each
// has a set-up of mean zero of its own, so that their levels differ side by side and drive a current
// between the strings. Warned once, naming the two strings and the cell.
void warn_meeting_strings() {
  const bnd_def_t& b = bnd_def;
  const geo_def_t& g = geo_def;
  const bool tel = g.igridtype == gridtype_tel;
  struct str {
    const std::string* bidfile;
    int idnum;
    int n;
    const array1<int>* cells;
  };
  std::vector<str> list;
  for (int s = 1; s <= b.nsinglewse; ++s)
    list.push_back({&b.singlewsebnd(s).bidfile, b.singlewsebnd(s).idnum, b.singlewsebnd(s).ncells, &b.singlewsebnd(s).cells});
  if (b.ntidal > 0) list.push_back({&b.tidalbnd(1).bidfile, b.tidalbnd(1).idnum, b.tidalbnd(1).ncells, &b.tidalbnd(1).cells});
  if (list.size() < 2) return;
  std::vector<int> owner(static_cast<std::size_t>(g.ncellsD) + 1, -1);
  int a = -1, c = -1, at = 0;
  auto meet = [&](int cell, int s) {
    const int o = owner[static_cast<std::size_t>(cell)];
    if (o >= 0 && o != s && a < 0) {
      a = o;
      c = s;
      at = cell;
    }
  };
  for (std::size_t s = 0; s < list.size(); ++s)
    for (int j = 1; j <= list[s].n; ++j) {
      const int cell = (*list[s].cells)(j);
      meet(cell, static_cast<int>(s));
      owner[static_cast<std::size_t>(cell)] = static_cast<int>(s);
    }
  const int slots = tel ? 8 : 4;
  for (std::size_t s = 0; s < list.size() && a < 0; ++s)
    for (int j = 1; j <= list[s].n && a < 0; ++j) {
      const int cell = (*list[s].cells)(j);
      for (int k = 1; k <= slots; ++k) {
        const int nb = tel ? exp_tel_def.telcellid(k, cell) : g.cell2cell(k, cell);
        if (nb >= 1 && nb <= g.ncells) meet(nb, static_cast<int>(s));
      }
    }
  if (a < 0) return;
  auto name = [&](int s) {
    return "  Boundary ID file: " + *list[static_cast<std::size_t>(s)].bidfile + ", string " +
           std::to_string(list[static_cast<std::size_t>(s)].idnum);
  };
  diag_lib::diag_print_warning(
      "Water-level strings that the waves set up along their cells meet: their levels differ where they meet",
      name(a), name(c), "  Cell: " + std::to_string(g.active2full.allocated() ? g.active2full(at) : at),
      "  Each string's set-up has a mean of zero of its own; lay one string along all the open sides of a",
      "  coupled beach, its cells in order, each the face neighbour of the one before");
}

}  // namespace

void initialize_wabc_strings(const exp_wabc_builder& make) {
  exp_bndcond_def_t& x = exp_bndcond_def;
  const bnd_def_t& b = bnd_def;
  // Waves that force the flow (inline or from datasets) set the strings up along their cells.
  if (zefrin_def.noptset == optset_inline_waves || zefrin_def.noptset == optset_dataset_waves) x.wabc = true;
  diag_lib::diag_console_line(std::string(" WABC = ") + (x.wabc ? "T" : "F"));
  diag_lib::diag_console_line(" noptset = " + std::to_string(zefrin_def.noptset));
  x.wabcactive = x.wabc || met_def.windfield || met_def.windcurve;
  if (!x.wabcactive) return;
  if (x.wabc) warn_meeting_strings();
  // A message of a string's set-up names the card of its cell string.
  if (b.nsinglewse > 0) x.swabc.allocate(b.nsinglewse);
  for (int s = 1; s <= b.nsinglewse; ++s) {
    const diag_lib::where named = card_naming(b.singlewsebnd(s).bidfile, b.singlewsebnd(s).bidpath);
    make(x.swabc(s), "SWABC_" + std::to_string(s), b.singlewsebnd(s).ncells, b.singlewsebnd(s).cells, true);
  }
  if (b.ntidal > 0) {
    x.twabc.allocate(1);
    const diag_lib::where named = card_naming(b.tidalbnd(1).bidfile, b.tidalbnd(1).bidpath);
    make(x.twabc(1), "TWABC_1", b.tidalbnd(1).ncells, b.tidalbnd(1).cells, false);
  }
  if (b.nmultiwse > 0) x.mwabc.allocate(b.nmultiwse);
  for (int s = 1; s <= b.nmultiwse; ++s) {
    const diag_lib::where named = card_naming(b.multiwsebnd(s).bidfile, b.multiwsebnd(s).bidpath);
    make(x.mwabc(s), "MWABC_" + std::to_string(s), b.multiwsebnd(s).ncells, b.multiwsebnd(s).cells, false);
  }
}

void initialize_wabc() {
  initialize_wabc_strings([](exp_wabc_type& w, const std::string& label, int n, const array1<int>& cells, bool) {
    build(w, label, n, cells);
  });
}

void update_wabc() {
  exp_bndcond_def_t& x = exp_bndcond_def;
  const bnd_def_t& b = bnd_def;
  if (!x.wabcactive) return;
  for (int s = 1; s <= b.nsinglewse; ++s) advance(x.swabc(s), b.singlewsebnd(s).ncells, b.singlewsebnd(s).cells, true);
  if (b.ntidal > 0) advance(x.twabc(1), b.tidalbnd(1).ncells, b.tidalbnd(1).cells, true);
  for (int s = 1; s <= b.nmultiwse; ++s) advance(x.mwabc(s), b.multiwsebnd(s).ncells, b.multiwsebnd(s).cells, false);
}

void exp_add_wabc_setup() {
  exp_bndcond_def_t& x = exp_bndcond_def;
  const bnd_def_t& b = bnd_def;
  if (!x.wabcactive) return;
  flow_def_t& f = flow_def;
  exp_global_def_t& e = exp_global_def;
  auto add = [&](const exp_wabc_type& w, int n, const array1<int>& cells) {
    for (int j = 1; j <= n; ++j) {
      f.eta(cells(j)) += w.wsetup(j);
      e.etanew(cells(j)) += w.wsetup(j);
    }
  };
  for (int s = 1; s <= b.nsinglewse; ++s) add(x.swabc(s), b.singlewsebnd(s).ncells, b.singlewsebnd(s).cells);
  if (b.ntidal > 0) add(x.twabc(1), b.tidalbnd(1).ncells, b.tidalbnd(1).cells);
  for (int s = 1; s <= b.nmultiwse; ++s) add(x.mwabc(s), b.multiwsebnd(s).ncells, b.multiwsebnd(s).cells);
}

}  // namespace zefrin
