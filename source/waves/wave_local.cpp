// The local frame of a pass: the origin corner, the turned depth and cell widths with their clean-up,
// the friction and mud fields in that frame, and the cell codes, corner depths and column limits that
// the march reads.
#include <algorithm>
#include <cmath>
#include <utility>

#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

// Grid sizes in grid orientation while the grid may be turned.
void grid_sizes(int& ni, int& nj) {
  // NI and NJ hold the local sizes once rotate_grid has swapped them, so a turned grid of 80 by 50
  // local cells gives ni = 50 and nj = 80 here.
  const wave_def_t& w = wave_def;
  ni = w.turned ? w.NJ : w.NI;
  nj = w.turned ? w.NI : w.NJ;
}

// Averages the still-water depths above zero in one grid column, or in one grid row when column is
// false. A line with no such cell counts as 10 m deep, which keeps the depth ratios in
// choose_corner finite.
float mean_positive(bool column, int index) {
  const wave_def_t& w = wave_def;
  int ni = 0, nj = 0;
  grid_sizes(ni, nj);
  double s = 0.0;
  int n = 0;
  const int len = column ? nj : ni;
  for (int k = 1; k <= len; ++k) {
    const float d = column ? w.dep_in(index, k) : w.dep_in(k, index);
    if (d > 0.0f) {
      s += static_cast<double>(d);
      ++n;
    }
  }
  return n > 0 ? static_cast<float>(s / n) : 10.0f;
}

// Sums density times bin width over frequency, then multiplies by the constant direction step. A
// total energy of 0.25 m2 gives 4 * 0.5 = 2 m.
float incident_height() {
  const wave_def_t& w = wave_def;
  double e = 0.0;
  for (int d = w.idir1; d <= w.ndir; ++d)
    for (int k = 1; k <= w.nfreq; ++k) e += static_cast<double>(w.spec(k, d)) * static_cast<double>(w.dfreq(k));
  return 4.0f * std::sqrt(static_cast<float>(e) * w.dtheta);
}

// Reads a coefficient field (header of two integers, then rows from the top) into the local frame; false
// when a value cannot be read.
bool read_field_local(const std::string& name, array2<float>& target) {
  const wave_def_t& w = wave_def;
  int ni = 0, nj = 0;
  grid_sizes(ni, nj);
  card_file f;
  if (!f.open(rtrim_blanks(name))) return false;
  int a = 0, b = 0;
  if (list_read(f, a, b) != io_ok) return false;
  // The first data row is the top grid row, so j runs downwards, and each row starts its own
  // reader. On a failure the rows already stored stay in target; the caller has to refill or
  // abandon the field.
  for (int j = nj; j >= 1; --j) {
    list_reader r(f);
    for (int i = 1; i <= ni; ++i) {
      float v = 0.0f;
      r.read(v);
      if (!r.ok() || r.last_null()) return false;
      int il = 0, jl = 0;
      local_of(w.imod, ni, nj, i, j, il, jl);
      target(il, jl) = v;
    }
  }
  return true;
}

}  // namespace

// ni and nj are grid sizes, also when the grid is turned. With imod 1 on a 5 by 3 grid, cell (5,
// 1) becomes local (1, 1) and cell (5, 2) becomes local (2, 1): the march runs up the grid's rows.
void local_of(int imod, int ni, int nj, int i, int j, int& il, int& jl) {
  switch (imod) {
    case 1: il = j; jl = ni + 1 - i; break;
    case 2: il = ni + 1 - i; jl = nj + 1 - j; break;
    case 3: il = nj + 1 - j; jl = i; break;
    default: il = i; jl = j; break;
  }
}

// Exact inverse of local_of, so the two switches must change together. With imod 1 on the same 5
// by 3 grid, local (2, 1) gives i = 5 + 1 - 1 = 5 and j = 2.
void grid_of(int imod, int ni, int nj, int il, int jl, int& i, int& j) {
  switch (imod) {
    case 1: i = ni + 1 - jl; j = il; break;
    case 2: i = ni + 1 - il; j = nj + 1 - jl; break;
    case 3: i = jl; j = nj + 1 - il; break;
    default: i = il; j = jl; break;
  }
}

// Restores only the sizes; the local fields and imod keep their values. A turned grid has to pass
// through here before rotate_grid runs again, because that takes NI and NJ as grid sizes.
void turn_back() {
  wave_def_t& w = wave_def;
  if (!w.turned) return;
  std::swap(w.NI, w.NJ);
  w.turned = false;
}

// A first view keeps the corner already set and a second view takes the opposite one. Any other
// pass may turn to the side the wind blows from; wind_dir, the spectrum and hs_in are then
// rewritten for the new frame, so this has to run before rotate_grid.
void choose_corner() {
  wave_def_t& w = wave_def;
  if (w.iview_pass == view_pass_first) return;
  if (w.iview_pass == view_pass_second) {
    console_line(" ");
    console_line("*** Set Local Upper-Right Corner as Origin");
    w.imod = 2;
    return;
  }
  // This comes before the next test on purpose: the raised height of 0.02 m keeps such a nested
  // run from being switched to iprp_run 2 for lack of waves.
  if (w.ibnd >= nest_factors && w.hs_in < 0.01f) w.hs_in = 0.02f;
  if (w.wind_speed >= 0.1f && w.hs_in < 0.01f) w.iprp_run = 2;
  if (w.wind_speed >= 0.1f && w.iprp_run == 2) {
    while (w.wind_dir > 180.0f) w.wind_dir -= 360.0f;
    while (w.wind_dir < -180.0f) w.wind_dir += 360.0f;
    // Mean depth of the first grid column, the reference for the depth ratios below.
    const float h0 = mean_positive(true, 1);
    // Half the direction range in bins: 18 for both 35 and 36 bins. With 35, bin 18 is the middle
    // one; with 36, it is the last bin of the lower half.
    const int m = (w.ndir + 1) / 2;
    const bool odd = w.ndir % 2 == 1;
    if (std::fabs(w.wind_dir) <= 45.0f) {
      console_line("*** Set Local Lower-Left Corner as Origin");
      w.imod = 0;
    } else if (std::fabs(w.wind_dir - 90.0f) < 45.0f) {
      console_line("*** Set Local Lower-Right Corner as Origin");
      w.imod = 1;
      // The wind turns with the frame: 100 degrees becomes 10 degrees from the new march axis.
      w.wind_dir -= 90.0f;
      // Grid row 1 becomes the first local column, so its depth is compared with that of the old
      // one. The factor scales energy, not height: 4 m against 16 m gives 0.5, which lowers the
      // height by about 0.71. It never exceeds 1.
      const float rho = std::min(1.0f, std::sqrt(mean_positive(false, 1) / h0));
      // A turn by -90 degrees: m bins towards the start.
      for (int k = 1; k <= w.nfreq; ++k) {
        for (int b = 1; b <= m - 1; ++b) {
          w.spec(k, b) = rho * w.spec(k, b + m);
          w.spec(k, b + m) = 0.0f;
        }
        // With an odd count the middle bin has no source m bins further on and is emptied. With an
        // even count it takes the last bin, which the loop above does not reach.
        if (odd) {
          w.spec(k, m) = 0.0f;
        } else {
          w.spec(k, m) = rho * w.spec(k, w.ndir);
          w.spec(k, w.ndir) = 0.0f;
        }
      }
      // Recomputed from the shifted spectrum, since half of the directions have dropped out and
      // rotate_grid and fric_mud test this height.
      w.hs_in = incident_height();
      console_line("Original 4*sqrt(E) = " + ffmt::f(w.hs_in, 10, 4) + " m");
    } else if (std::fabs(w.wind_dir + 90.0f) < 45.0f) {
      console_line("*** Set Local Upper-Left Corner as Origin");
      w.imod = 3;
      w.wind_dir += 90.0f;
      int ni = 0, nj = 0;
      grid_sizes(ni, nj);
      const float rho = std::min(1.0f, std::sqrt(mean_positive(false, nj) / h0));
      // The mirror case of the shift above: the lower half moves up by m bins and replaces the
      // upper half, whose energy is dropped.
      for (int k = 1; k <= w.nfreq; ++k) {
        for (int b = 1; b <= m - 1; ++b) {
          w.spec(k, b + m) = rho * w.spec(k, b);
          w.spec(k, b) = 0.0f;
        }
        if (odd) {
          w.spec(k, m) = 0.0f;
        } else {
          w.spec(k, w.ndir) = rho * w.spec(k, m);
          w.spec(k, m) = 0.0f;
        }
      }
      w.hs_in = incident_height();
      console_line("Original 4*sqrt(E) = " + ffmt::f(w.hs_in, 10, 4) + " m");
    } else {
      console_line("*** Set Local Upper-Right Corner as Origin");
      w.imod = 2;
      // Going through 0 to 360 first keeps the result within 45 degrees of the new axis: -170
      // becomes 190 and then 10, while 150 becomes -30.
      if (w.wind_dir < 0.0f) w.wind_dir += 360.0f;
      w.wind_dir -= 180.0f;
      // The incident waves travel away from this corner, so the pass starts from wind alone.
      w.spec.fill(0.0f);
      w.hs_in = 0.0f;
      console_line("Original 4*sqrt(E) = " + ffmt::f(w.hs_in, 10, 4) + " m");
    }
  }
  console_line(" ");
}

// Builds the local depth, including the water level eta_in, and the local cell widths from the
// grid fields. The depth clean-up that follows depends on its order, as later steps read what
// earlier ones have closed.
void rotate_grid() {
  wave_def_t& w = wave_def;
  const int nif = w.NI, njf = w.NJ;  // grid orientation on entry
  if (w.imod == 1 || w.imod == 3) {
    std::swap(w.NI, w.NJ);
    w.turned = true;
  }
  const int ni = w.NI, nj = w.NJ;
  for (int jl = 1; jl <= nj; ++jl) {
    for (int il = 1; il <= ni; ++il) {
      int i = 0, j = 0;
      grid_of(w.imod, nif, njf, il, jl, i, j);
      w.dtot(il, jl) = w.dep_in(i, j) + w.eta_in;
      w.iactive(il, jl) = wave_cell::open;
    }
  }
  // Under a quarter turn the march runs along the grid's j axis, so the widths along it come from
  // dy_wav and those across it from dx_wav; imod 2 and 3 read them from the far end.
  for (int il = 1; il <= ni; ++il) {
    switch (w.imod) {
      case 1: w.dx_loc(il) = w.dy_wav(il); break;
      case 2: w.dx_loc(il) = w.dx_wav(nif + 1 - il); break;
      case 3: w.dx_loc(il) = w.dy_wav(njf + 1 - il); break;
      default: w.dx_loc(il) = w.dx_wav(il); break;
    }
  }
  for (int jl = 1; jl <= nj; ++jl) {
    switch (w.imod) {
      case 1: w.dy_loc(jl) = w.dx_wav(nif + 1 - jl); break;
      case 2: w.dy_loc(jl) = w.dy_wav(njf + 1 - jl); break;
      case 3: w.dy_loc(jl) = w.dx_wav(jl); break;
      default: w.dy_loc(jl) = w.dy_wav(jl); break;
    }
  }

  // Clean-up of the total depth near land and along the edges.
  array2<float>& d = w.dtot;
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i)
      if (d(i, j) <= -0.01f) d(i, j) = -2.0002f;
  // Without incident waves the wind, already in local degrees, supplies the starting direction
  // that run_pass gives to every row.
  if (w.hs_in < 0.005f && w.wind_speed >= 0.1f) w.peak_dir = w.wind_dir * deg2rad_f;
  // The first column is where the spectrum enters, so it is held at 0.01 m or more, the least
  // depth that counts as wet in the march.
  for (int j = 1; j <= nj; ++j) d(1, j) = std::max(d(1, j), 0.01f);
  // Fills a dry cell of the last column between two neighbours that are not below zero: 1 m and 2
  // m give 1.5 m. The sweep goes upwards, so a cell just filled can serve as neighbour for the
  // next.
  for (int j = 2; j <= nj - 1; ++j) {
    if (d(ni, j) < 0.01f && d(ni, j - 1) >= 0.0f && d(ni, j + 1) >= 0.0f)
      d(ni, j) = std::max(0.5f * (d(ni, j - 1) + d(ni, j + 1)), 0.01f);
  }
  // An edge row is closed where the row beside it is dry, so no strip of water one cell wide runs
  // along the border. Column 1 is left out to keep its minimum depth.
  if (nj >= 2) {
    if (d(ni, nj) > 0.0f && d(ni, nj - 1) <= 0.0f) d(ni, nj) = 0.0f;
    if (d(ni, 1) > 0.0f && d(ni, 2) <= 0.0f) d(ni, 1) = 0.0f;
    for (int i = 2; i <= ni; ++i) {
      if (d(i, 1) >= 0.01f && d(i, 2) < 0.01f) d(i, 1) = 0.0f;
      if (d(i, nj) >= 0.01f && d(i, nj - 1) < 0.01f) d(i, nj) = 0.0f;
    }
  }
  // Films thinner than 0.01 m become exactly zero, so that tests against 0 and against 0.01 agree
  // on which inner cells are dry.
  for (int j = 2; j <= nj - 1; ++j)
    for (int i = 2; i <= ni; ++i)
      if (d(i, j) > 0.0f && d(i, j) < 0.01f) d(i, j) = 0.0f;
  // Closes channels one cell wide along the march. A cell closed here counts as dry for the next
  // row.
  for (int j = 2; j <= nj - 1; ++j)
    for (int i = 2; i <= ni; ++i)
      if (d(i, j) >= 0.01f && d(i, j + 1) <= 0.0f && d(i, j - 1) <= 0.0f) d(i, j) = 0.0f;
}

// Needs the cleaned depths and local sizes of rotate_grid. Friction falls back to the constant bf
// when its file fails, and that fill covers every cell, including rows a failed read has left
// behind.
void fric_mud() {
  wave_def_t& w = wave_def;
  const int ni = w.NI, nj = w.NJ;
  bool from_file = false;
  if (w.ibf != 0 && w.fric_on) {
    from_file = read_field_local(w.fricfile, w.fric);
    if (!from_file) console_line(" *** Error reading friction field data ***");
  }
  if (!from_file) {
    console_line("Use friction coef=" + ffmt::f(w.bf, 10, 4));
    console_line(" ");
    // A large product of coefficient and wave height switches to the Manning form: 0.025 with 3 m
    // waves gives 0.075, above 0.05. The switch stays in ibf after this call.
    if (w.ibf == 1 && w.bf * w.hs_in > 0.05f) w.ibf = 3;
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i) w.fric(i, j) = w.bf;
  }
  w.fric_max = 0.0f;
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      // The floor applies to the coefficient as given, so a Manning result can lie below it: 0.025
      // in 8 m of water gives 0.000625 / 2 = 0.0003125. The least depth of 0.3 m keeps zero and
      // negative depths out of the division.
      float c = std::max(w.fric(i, j), 0.001f);
      // Manning form: the coefficient squared over the cube root of the depth.
      if (w.ibf >= 3) c = c * c / std::cbrt(std::max(w.dtot(i, j), 0.3f));
      w.fric(i, j) = c;
      w.fric_max = std::max(w.fric_max, c);
    }
  }
  w.mud.fill(0.0f);
  if (w.mud_on && w.imud < 1) {
    // Mud has no constant to fall back on, so a failed read ends in read_stop, which is handed the
    // reopened file.
    if (!read_field_local(w.mudfile, w.mud)) {
      card_file f;
      f.open(rtrim_blanks(w.mudfile));
      read_stop("mud field", f);
    }
  }
}

// Runs on the depths left by rotate_grid. icol_struct and dmin_col are only ever lowered here, so
// both need fresh starting values before each call.
void cell_codes() {
  wave_def_t& w = wave_def;
  const int ni = w.NI, nj = w.NJ;
  array2<float>& d = w.dtot;
  array2<int>& code = w.iactive;
  const int nif = w.turned ? nj : ni, njf = w.turned ? ni : nj;
  auto local_column = [&](int i, int j) {
    int il = 0, jl = 0;
    local_of(w.imod, nif, njf, i, j, il, jl);
    return il;
  };

  // 1-3. The first local column that holds a run-up, breakwater or bottom-mound cell, less one.
  for (std::size_t n = 0; n < w.runup_i.size(); ++n)
    w.icol_struct = std::min(w.icol_struct, local_column(w.runup_i[n], w.runup_j[n]));
  // bw_dep0 keeps its set-up value: the breakwater transmission adds the level of its own pass.
  for (std::size_t n = 0; n < w.bw_i.size(); ++n)
    w.icol_struct = std::min(w.icol_struct, local_column(w.bw_i[n], w.bw_j[n]));
  for (std::size_t n = 0; n < w.mound_i.size(); ++n)
    w.icol_struct = std::min(w.icol_struct, local_column(w.mound_i[n], w.mound_j[n]));
  w.mound_sub.resize(w.mound_i.size());
  w.mound_flag.resize(w.mound_i.size());
  for (std::size_t n = 0; n < w.mound_i.size(); ++n) {
    const int gi = w.mound_i[n], gj = w.mound_j[n];
    w.mound_sub[n] = w.eta_in + w.eta_grid(gi, gj) - w.mound_crest[n];
    int il = 0, jl = 0;
    local_of(w.imod, nif, njf, gi, gj, il, jl);
    // The next column of the march is found in local indices and turned back to a grid cell for
    // eta_grid. In the last column the cell is compared with itself, which gives flag 0; otherwise
    // 1 means that the level falls along the march.
    int ni2 = 0, nj2 = 0;
    grid_of(w.imod, nif, njf, std::min(il + 1, ni), jl, ni2, nj2);
    w.mound_flag[n] = (w.eta_grid(gi, gj) - w.eta_grid(ni2, nj2)) / w.dx_loc(il) > 0.0f ? 1 : 0;
    d(il, jl) = w.mound_sub[n];
    // A mound cell is kept wet unless its local column also holds a run-up cell, in any row; then
    // a crest above the water may leave it dry.
    bool runup = false;
    for (std::size_t r = 0; r < w.runup_i.size(); ++r)
      runup = runup || local_column(w.runup_i[r], w.runup_j[r]) == il;
    if (!runup) d(il, jl) = std::max(d(il, jl), 0.01f);
  }
  // next_step lets a long step grow only over columns before this one, so the march is back to
  // single columns ahead of the structure.
  w.icol_struct -= 1;

  // 4. Columns from which the depth varies across the rows.
  w.dvar_col.fill(0);
  w.dvar3_col.fill(0);
  for (int i = 1; i <= ni - 1; ++i) {
    // Reaching the structures counts as varying depth, even over a flat bottom.
    if (i + 1 >= w.icol_struct) {
      w.dvar_col(i) = 1;
      w.dvar3_col(i) = 1;
      break;
    }
    // Compares each row's depth summed over two columns with the row mean of that sum; dvar3_col
    // does the same over three columns. Rows of 4 m and 6 m have the mean 5 m and vary.
    double mean2 = 0.0;
    for (int j = 1; j <= nj; ++j) mean2 += static_cast<double>(d(i, j) + d(i + 1, j));
    mean2 /= nj;
    bool varies = false;
    for (int j = 1; j <= nj; ++j)
      varies = varies || std::fabs(static_cast<double>(d(i, j) + d(i + 1, j)) - mean2) > 1.0e-5;
    if (varies) {
      w.dvar_col(i) = 1;
      break;
    }
    if (i + 2 <= ni) {
      double mean3 = 0.0;
      for (int j = 1; j <= nj; ++j) mean3 += static_cast<double>(d(i, j) + d(i + 1, j) + d(i + 2, j));
      mean3 /= nj;
      for (int j = 1; j <= nj; ++j)
        if (std::fabs(static_cast<double>(d(i, j) + d(i + 1, j) + d(i + 2, j)) - mean3) > 1.0e-5) w.dvar3_col(i) = 1;
    }
  }
  // Carries each flag on to the last column: 0 0 1 0 0 becomes 0 0 1 1 1.
  for (int i = 2; i <= ni; ++i) {
    if (w.dvar_col(i - 1) == 1) w.dvar_col(i) = 1;
    if (w.dvar3_col(i - 1) == 1) w.dvar3_col(i) = 1;
  }

  // 5. Corner depths and column minima.
  array2<float>& c = w.dtot2;
  // Corner (i, j) lies between cells i - 1 and i and between rows j - 1 and j, so the array needs
  // one more entry than the cells each way.
  c(1, 1) = d(1, 1);
  c(1, nj + 1) = d(1, nj);
  c(ni + 1, 1) = d(ni, 1);
  c(ni + 1, nj + 1) = d(ni, nj);
  for (int j = 2; j <= nj; ++j) c(1, j) = std::max(0.01f, 0.5f * (d(1, j - 1) + d(1, j)));
  for (int i = 2; i <= ni; ++i) {
    c(i, 1) = 0.5f * (d(i - 1, 1) + d(i, 1));
    c(i, nj + 1) = 0.5f * (d(i - 1, nj) + d(i, nj));
  }
  // Land enters the mean with its negative depth: 2, 2, 1 and -2.0002 m give about 0.75 m, and a
  // corner mostly on land ends at the floor of 0.01 m.
  for (int i = 2; i <= ni; ++i)
    for (int j = 2; j <= nj; ++j)
      c(i, j) = std::max(0.01f, 0.25f * (d(i - 1, j - 1) + d(i, j - 1) + d(i - 1, j) + d(i, j)));
  for (int i = 2; i <= ni; ++i)
    for (int j = 1; j <= nj; ++j) w.dmin_col(i) = std::min(w.dmin_col(i), d(i, j));
  if (ni >= 2) w.dmin_col(1) = w.dmin_col(2);
  // When no inner corner of the first column is deeper than the floor, the second column's corners
  // use their own cells alone, so that the raised land cells of column 1 do not enter their mean.
  bool wet_corner = false;
  for (int j = 2; j <= nj; ++j) wet_corner = wet_corner || c(1, j) > 0.01f;
  if (!wet_corner && ni >= 2) {
    c(2, 1) = d(2, 1);
    c(2, nj + 1) = d(2, nj);
    for (int j = 2; j <= nj; ++j) c(2, j) = std::max(0.01f, 0.5f * (d(2, j - 1) + d(2, j)));
  }
  for (int j = 2; j <= nj; ++j) c(ni + 1, j) = std::max(0.01f, 0.5f * (d(ni, j - 1) + d(ni, j)));

  // 6. Cell codes; blocked cells are dry for the codes but not for the corner depths above.
  block_cells();
  using namespace wave_cell;
  for (int i = 1; i <= ni; ++i) {
    code(i, 1) = edge_open;
    code(i, nj) = edge_open;
  }
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i)
      if (d(i, j) <= 0.0f) code(i, j) = dry;
  if (nj >= 3) {
    // Later tests override earlier ones: a dry cell behind, in column i - 1, replaces the plain
    // wall codes by the lee codes, and the wall above wins over the wall below.
    for (int j = 2; j <= nj - 1; ++j) {
      for (int i = 2; i <= ni; ++i) {
        if (d(i, j) <= 0.0f) continue;
        if (d(i, j - 1) <= 0.0f) code(i, j) = wall_below;
        if (d(i, j + 1) <= 0.0f) code(i, j) = wall_above;
        if (d(i - 1, j) <= 0.0f) {
          code(i, j) = lee;
          if (d(i, j - 1) <= 0.0f) code(i, j) = wall_below_lee;
          if (d(i, j + 1) <= 0.0f) code(i, j) = wall_above_lee;
        }
      }
    }
  }
  // The edge rows have a neighbour on one side only, so they are tested just for a dry cell behind
  // them.
  for (int j : {1, nj}) {
    for (int i = 2; i <= ni; ++i)
      if (d(i, j) > 0.0f && d(i - 1, j) <= 0.0f) code(i, j) = edge_lee;
  }
  block_codes();
}

}  // namespace zefrin::wave_lib
