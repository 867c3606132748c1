// Backward reflection of a pass: the forward march saves the spectrum that reaches each backward-reflection
// cell (a wet cell with land right behind it); after the forward march the grid is mirrored along the march,
// the saved spectra are sent back with the cell's coefficient and orientation, and the column solver carries
// them back to the offshore boundary. The reflected waves fill the pass's second wave field and add their
// radiation stresses to the forward ones.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "utilities/math_const.h"
#include "waves/wave_column.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

std::size_t spec_at(int n, int f, int d) {
  return (static_cast<std::size_t>(n - 1) * wave_limits::mfreq + static_cast<std::size_t>(f - 1)) * wave_limits::mdir +
         static_cast<std::size_t>(d - 1);
}

int code_on_entry(int i, int j) {
  const wave_def_t& w = wave_def;
  return w.bref_codes[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(w.nmax)];
}

bool is_bref_cell(int i, int j) {
  const wave_def_t& w = wave_def;
  if (i < 1 || i >= static_cast<int>(w.bref_first.size())) return false;
  for (const auto& c : w.bref_first[static_cast<std::size_t>(i)])
    if (c.first == j) return true;
  return false;
}

// The code a cell takes when the march direction is reversed. The starred kinds (the ones that depend on
// what lies ahead along the march) turn only where the cell is no reflection cell and the cell ahead of it
// is no open or side cell.
int mirrored_code(int code, bool turn_starred) {
  using namespace wave_cell;
  switch (code) {
    case open: return turn_starred ? lee : open;
    case edge_open: return edge_closed;
    case edge_closed: return turn_starred ? edge_lee : edge_closed;
    case wall_below: return turn_starred ? wall_below_lee : wall_below;
    case wall_above: return turn_starred ? wall_above_lee : wall_above;
    case wall_below_lee: return wall_below;
    case wall_above_lee: return wall_above;
    case lee: return open;
    case edge_lee: return edge_closed;
    default: return code;
  }
}

template <class A>
void swap_columns(A& a, int i1, int i2, int jlast) {
  for (int j = 1; j <= jlast; ++j) std::swap(a(i1, j), a(i2, j));
}

void reverse_widths() {
  wave_def_t& w = wave_def;
  for (int a = 1, b = w.imax; a < b; ++a, --b) std::swap(w.dx_loc(a), w.dx_loc(b));
}

}  // namespace

void backward_inject(int j, int n) {
  wave_def_t& w = wave_def;
  const float ang = w.bref_ang[static_cast<std::size_t>(n - 1)];
  const float coef = w.bref_coef(n);
  // The bins turn by twice the wall's orientation, rounded up from a remainder of half a radian.
  const float a = 2.0f * ang * deg2rad_f;
  int s = static_cast<int>(a / w.dtheta);
  if (a - static_cast<float>(s) * w.dtheta >= 0.5f) s += 1;
  const float c2 = coef * coef;
  for (int d = 1; d <= w.ndir; ++d) {
    const int dt = d - s;
    if (dt < 1 || dt > w.ndir) continue;
    for (int f = 1; f <= w.nfreq; ++f) w.ecol(j, f, dt) = c2 * w.spec_bref[spec_at(n, f, d)];
  }
}

void backward_rows(int ib, int i) {
  wave_def_t& w = wave_def;
  for (int j = 1; j <= w.jmax; ++j) {
    // dtot is mirrored here: dtot(ib, j) is the depth of the cell itself, forward column i.
    const float dep = w.dtot(ib, j), hf = w.hgt_pass(i, j);
    const float emax = std::max(0.0f, (dep * dep - hf * hf) / 16.0f);
    if (w.etot(j) > emax) {
      if (w.etot(j) > 1.0e-15f) {
        const float f = emax / w.etot(j);
        for (int d = w.idir1; d <= w.ndir; ++d)
          for (int n = 1; n <= w.nfreq; ++n) w.ecol(j, n, d) *= f;
      }
      w.etot(j) = emax;
    }
    std::swap(w.ibr_wav(ib, j), w.ibr_wav(i, j));
    std::swap(w.diss_wav(ib, j), w.diss_wav(i, j));
    if (w.etot(j) < 1.0e-15f) continue;
    w.hgt_second(i, j) = 4.0f * std::sqrt(w.etot(j));
    w.per_second(i, j) = 1.0f / w.fpeak(j);
    float ss = 0.0f, cc = 0.0f;
    for (int d = w.idir1; d <= w.ndir; ++d) {
      float e = 0.0f;
      for (int n = 1; n <= w.nfreq; ++n) e += w.ecol(j, n, d);
      ss += e * w.sin_theta(d);
      cc += e * w.cos_theta(d);
    }
    const float th = std::atan2(ss, cc) / deg2rad_f;
    w.dir_second(i, j) = th >= 0.0f ? 180.0f - th : -180.0f - th;
  }
}

void backward_begin() {
  wave_def_t& w = wave_def;
  w.backward_done = 0;
  const int nb = static_cast<int>(w.bref_i.size());
  w.bref_first.clear();
  if (w.iarkr_on != 1 || nb == 0) return;
  const int m = w.nmax;
  w.bref_codes.assign(static_cast<std::size_t>(m) * static_cast<std::size_t>(m), 0);
  for (int j = 1; j <= m; ++j)
    for (int i = 1; i <= m; ++i)
      w.bref_codes[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(m)] =
          w.iactive(i, j);
  w.bref_first.assign(static_cast<std::size_t>(w.imax) + 2, {});
  for (int n = 1; n <= nb; ++n) {
    const int i = w.bref_i[static_cast<std::size_t>(n - 1)], j = w.bref_j[static_cast<std::size_t>(n - 1)];
    if (i < 1 || i > w.imax || is_bref_cell(i, j)) continue;
    w.bref_first[static_cast<std::size_t>(i)].emplace_back(j, n);
  }
  // A cell the march does not reach sends nothing back, not the spectrum of an earlier pass.
  w.spec_bref.assign(static_cast<std::size_t>(nb) * wave_limits::mfreq * wave_limits::mdir, 0.0f);
}

void backward_save(int ii) {
  wave_def_t& w = wave_def;
  if (w.iarkr_on != 1 || ii < 1 || ii >= static_cast<int>(w.bref_first.size())) return;
  for (const auto& [j, n] : w.bref_first[static_cast<std::size_t>(ii)])
    for (int d = 1; d <= w.ndir; ++d)
      for (int f = 1; f <= w.nfreq; ++f) w.spec_bref[spec_at(n, f, d)] = w.ecol(j, f, d);
}

void backward_march() {
  wave_def_t& w = wave_def;
  if (w.iarkr_on != 1 || w.bref_first.empty()) return;
  const int im = w.imax, jm = w.jmax, i0 = im + 1;
  w.backward_done = 1;
  w.backward_on = 1;
  console_line(" ");
  console_line("*** Backward Reflection Calculation ***");
  console_line(" ");

  // The grid mirrored along the march; the current along the march turns round with it.
  reverse_widths();
  for (int ib = 1; ib <= im / 2; ++ib) {
    for (array2<float>* a : {&w.dtot, &w.dtot2, &w.ucur_loc, &w.vcur_loc, &w.ucur_cor, &w.vcur_cor})
      swap_columns(*a, ib, i0 - ib, jm + 1);
  }
  for (int j = 1; j <= jm + 1; ++j) {
    for (int i = 1; i <= im; ++i) w.ucur_loc(i, j) = -w.ucur_loc(i, j);
    for (int i = 1; i <= im + 1; ++i) w.ucur_cor(i, j) = -w.ucur_cor(i, j);
  }
  for (int ib = 1; ib <= im; ++ib) {
    for (int j = 1; j <= jm + 1; ++j) {
      const int ahead = code_on_entry(ib + 1, j);
      const bool turn = !is_bref_cell(ib, j) && !(ahead >= wave_cell::open && ahead <= wave_cell::wall_above);
      w.iactive(i0 - ib, j) = mirrored_code(code_on_entry(ib, j), turn);
    }
  }
  for (int j = 1; j <= jm; ++j) w.hcol(j) = w.hgt_second(1, j);
  for (int i = 1; i <= im; ++i) {
    if (w.iactive(i, 1) == wave_cell::edge_closed) w.iactive(i, 1) = wave_cell::edge_open;
    if (w.iactive(i, jm) == wave_cell::edge_closed) w.iactive(i, jm) = wave_cell::edge_open;
  }
  for (int j = 1; j <= jm + 1; ++j) w.dtot2(im + 1, j) = w.dtot2(im, j);
  if (w.iark_on == 1) {
    for (std::size_t k = 0; k < w.fref_i.size(); ++k) {
      w.fref_i[k] = i0 - w.fref_i[k];
      w.fref_ang[k] = -w.fref_ang[k];
    }
  }
  w.ecol.fill(0.0f);
  w.iarkr_on = 0;

  // The march back; it starts at the first (mirrored) column that holds a reflection cell.
  int ib_first = 0;
  for (int ib = 1; ib <= im; ++ib) {
    if ((ib - 1) % 25 == 0) console_line("Calc. Backward Reflection at " + list_text(ib));
    const int i = i0 - ib;
    const auto& cells = w.bref_first[static_cast<std::size_t>(i)];
    if (ib_first == 0 && cells.empty()) continue;
    if (ib_first == 0) ib_first = ib;
    for (const auto& [j, n] : cells) backward_inject(j, n);
    // One column a step, each over the width behind it as in the forward march's single steps (the
    // forward march may have left the length of a step over many deep columns).
    w.march_dist = w.dx_loc(std::max(ib - 1, 1));
    calc(ib, w.ideep);
    march_wind(ib);
    ++w.march_columns;
    w.march_updates += static_cast<long long>(jm) * w.nfreq * (w.ndir - w.idir1 + 1);
    backward_rows(ib, i);
    if (w.irs >= 1) sxycalc(i);
  }

  w.iarkr_on = 1;
  w.backward_on = 0;
  reverse_widths();
  // The depths back as the rest of the pass reads them (the padding row beyond the last one included).
  for (int ib = 1; ib <= im / 2; ++ib) swap_columns(w.dtot, ib, i0 - ib, jm + 1);
  // Every computed column exchanged its breaking flags and dissipations with its mirror column; where the
  // mirror column was skipped the pair was exchanged only once, so it is exchanged back: the outputs keep
  // the forward march's breaking.
  if (ib_first > 0) {
    for (int ib = ib_first; ib <= im; ++ib) {
      const int i = i0 - ib;
      if (i >= ib_first || i == ib) continue;
      swap_columns(w.ibr_wav, ib, i, jm);
      swap_columns(w.diss_wav, ib, i, jm);
    }
  }
}

}  // namespace zefrin::wave_lib
