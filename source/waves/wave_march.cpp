// One pass of the wave model after its spectrum is prepared: the solver's inputs (INITL), the column march
// (SETIN) with its multi-column steps and energy limiters, the results of every output column, the
// per-column stresses and energy flux, and the hand-over to OUTFILE. Everything works on wave_def in the
// local frame of the pass.
#include <algorithm>
#include <cmath>
#include <string>

#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "waves/wave_column.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

// Scales the whole spectrum of cell j of the column (and its total) by f.
void scale_cell(int j, float f) {
  wave_def_t& w = wave_def;
  for (int d = w.idir1; d <= w.ndir; ++d)
    for (int n = 1; n <= w.nfreq; ++n) w.ecol(j, n, d) *= f;
  w.etot(j) *= f;
}

// Cell j takes the spectrum of cell k times f.
void copy_cell(int j, int k, float f) {
  wave_def_t& w = wave_def;
  for (int d = w.idir1; d <= w.ndir; ++d)
    for (int n = 1; n <= w.nfreq; ++n) w.ecol(j, n, d) = f * w.ecol(k, n, d);
  w.etot(j) = f * w.etot(k);
}

float height_of(float e) { return 4.0f * std::sqrt(std::max(e, 1.0e-15f)); }

}  // namespace

// Lateral growth limiter of the second view: a cell grows at most by the factor a over its neighbour on
// the side the waves come from; a cell behind a dry one holds at most a tenth of its depth.
void lateral_limiter(int i) {
  wave_def_t& w = wave_def;
  const float a = 1.02f + 0.001f * w.wind_speed * std::fabs(std::sin(w.wind_dir));
  for (int j = 1; j <= w.jmax - 1; ++j) {
    if (std::sin(w.thpk(j + 1)) > 0.0f && w.etot(j + 1) >= 0.001f && w.dtot(i, j) >= 1.0f && w.etot(j) >= 0.01f &&
        w.etot(j + 1) / w.etot(j) > a)
      copy_cell(j + 1, j, a);
  }
  for (int j = w.jmax; j >= 2; --j) {
    if (std::sin(w.thpk(j - 1)) < 0.0f && w.etot(j - 1) >= 0.001f && w.dtot(i, j) >= 1.0f && w.etot(j) >= 0.01f &&
        w.etot(j - 1) / w.etot(j) > a)
      copy_cell(j - 1, j, a);
  }
  for (int j = 1; j <= w.jmax; ++j) {
    const float h = w.dtot(i, j);
    if (w.dtot(i - 1, j) < 0.01f && h >= 0.1f && std::sqrt(w.etot(j)) / h > 0.1f && w.etot(j) > 0.0f)
      scale_cell(j, 0.01f * h * h / w.etot(j));
  }
}

// Height limiters of a one-column step: a swell height grows by at most 15 % a column, a wind sea by at
// most half; the boundary column keeps to the incident height.
void height_limiters(int i) {
  wave_def_t& w = wave_def;
  if (w.wind_speed < 0.1f) {
    if (i < 2) return;
    for (int j = 1; j <= w.jmax; ++j) {
      if (w.dtot(i, j) < 0.01f) continue;
      const float h = 4.0f * std::sqrt(w.etot(j)), hp = w.hgt_pass(i - 1, j);
      if (h < 0.5f || hp < 0.5f) continue;
      const float r = h / hp;
      if (r >= 1.15f) scale_cell(j, 1.32f / (r * r));
    }
  } else if (i == 1) {
    if (w.ibnd != nest_none) return;
    for (int j = 1; j <= w.jmax; ++j) {
      if (w.dtot(1, j) < 0.01f) continue;
      const float r = height_of(w.etot(j)) / w.hlim_col(j);
      if (r >= 1.2f) scale_cell(j, 1.0f / (r * r));
    }
  } else {
    for (int j = 1; j <= w.jmax; ++j) {
      if (w.dtot(i, j) < 0.01f || w.etot(j) < 1.0e-5f) continue;
      const float h = 4.0f * std::sqrt(w.etot(j));
      float hp = w.hgt_pass(i - 1, j);
      if (hp / h > 0.85f) continue;
      if (w.dtot(i - 1, j) < 0.01f) {
        hp = 0.5f;
      } else if (hp < 0.012f) {
        if (w.dtot(i, j) < 0.1f) continue;
        hp = 0.012f;
      }
      const float r = h / hp;
      if (r >= 1.5f) scale_cell(j, 2.0f / (r * r));
    }
  }
}

// Kind-2 cells of a block-cell file beside land take the spectrum of their wet neighbour.
void kind2_cells(int i) {
  wave_def_t& w = wave_def;
  for (int j = 5; j <= w.jmax - 4; ++j) {
    if (w.iactive(i, j) != wave_cell::edge_open) continue;
    if (w.iactive(i, j + 1) == wave_cell::dry) copy_cell(j, j - 1, 1.0f);
    if (w.iactive(i, j - 1) == wave_cell::dry) copy_cell(j, j + 1, 1.0f);
  }
}

// The edge cell follows its neighbour when their mean wavenumbers differ by more than 5 %.
void edge_cell() {
  wave_def_t& w = wave_def;
  if (w.jmax < 2) return;
  double k1 = 0.0, k2 = 0.0;
  for (int d = w.idir1; d <= w.ndir; ++d) {
    for (int n = 1; n <= w.nfreq; ++n) {
      k1 += static_cast<double>(w.wnum(1, n, d));
      k2 += static_cast<double>(w.wnum(2, n, d));
    }
  }
  const bool differ = k2 != 0.0 ? std::fabs(k1 / k2 - 1.0) > 0.05 : k1 != 0.0;
  if (!differ) return;
  for (int d = w.idir1; d <= w.ndir; ++d)
    for (int n = 1; n <= w.nfreq; ++n) w.wnum(1, n, d) = w.wnum(2, n, d);
  copy_cell(1, 2, 1.0f);
}

// The step after column i: one column near land, breaking or structures; over water at least 25 m deep
// up to ten columns in wind, never more than 250 m of march.
int next_step(int i) {
  wave_def_t& w = wave_def;
  int n = 1;
  w.march_dist = 0.0f;
  bool choose = w.single_step == 0;
  if (choose) {
    for (int j = 2; j <= w.jmax - 1; ++j) {
      if (w.iactive(i, j) != wave_cell::blocked && (w.dtot(i, j) < 0.01f || w.ibr_wav(i, j) == 1)) {
        w.single_step = 1;
        choose = false;
        break;
      }
    }
  }
  if (choose) {
    for (int ic = i + 2; ic <= w.imax && ic < w.icol_struct; ++ic) {
      bool shallow = false;
      for (int j = 2; j <= w.jmax - 1 && !shallow; ++j) {
        const float h = w.iactive(ic, j) == wave_cell::blocked ? 10.0f : w.dtot(ic, j);
        shallow = h < 25.0f;
      }
      if (shallow) break;
      ++n;
    }
    if (n > 10 && w.wind_speed >= 0.1f) n = 10;
    if (w.wind_speed >= 10.0f) {
      n = w.dmin_col(i) < 30.0f ? 2 : std::min(n, 3);
      if (w.dmin_col(i) < 20.0f) n = 1;
      if (i < 20) n = 1;
    }
  }
  n = std::min(n, w.imax - i);
  for (int ic = i; ic <= i + n - 1; ++ic) {
    w.march_dist += w.dx_loc(ic);
    if (w.march_dist > 250.0f && n >= 2) {
      n = ic - i;
      if (n < 1) {
        n = 1;
        w.march_dist = w.dx_loc(ic);
      }
      break;
    }
  }
  if (n >= 2)
    for (int j = 1; j <= w.jmax; ++j) w.per_wav(i + n - 1, j) = w.per_wav(i, j);
  return n;
}

namespace {

// Sea and swell of cell j of column ii: swell below the split s, sea above; the second view combines its
// share with the first view's values that the fields hold (handed over in this view's frame).
void sea_and_swell(int ii, int j, int fp) {
  wave_def_t& w = wave_def;
  int s = 0;
  if (w.fpeak(j) > 0.09f) {
    s = w.nfreq;
    for (int n = 1; n <= w.nfreq; ++n) {
      if (w.freq(n) > 0.09f) {
        s = n;
        break;
      }
    }
    if (s == 1) s = 0;
  } else {
    s = fp;
    if (fp + 1 < w.nfreq && w.freq(fp + 1) <= 0.11f) s = fp + 1;
  }
  float e[2] = {0.0f, 0.0f}, m[2] = {0.0f, 0.0f};
  for (int n = 1; n <= w.nfreq; ++n) {
    const int b = n <= s ? 0 : 1;
    e[b] += w.efreq(j, n);
    m[b] += w.efreq(j, n) * w.freq(n);
  }
  float th[2];
  for (int b = 0; b < 2; ++b) {
    float ss = 0.0f, cc = 0.0f;
    const int n1 = b == 0 ? 1 : s + 1, n2 = b == 0 ? s : w.nfreq;
    for (int d = w.idir1; d <= w.ndir; ++d) {
      float ed = 0.0f;
      for (int n = n1; n <= n2; ++n) ed += w.ecol(j, n, d);
      ss += ed * w.sin_theta(d);
      cc += ed * w.cos_theta(d);
    }
    th[b] = std::atan2(ss, cc);
  }
  array2<float>* hf[2] = {&w.hswell, &w.hsea};
  array2<float>* tf[2] = {&w.tswell, &w.tsea};
  array2<float>* df[2] = {&w.dirswell, &w.dirsea};
  for (int b = 0; b < 2; ++b) {
    const float t = e[b] > 1.0e-4f ? e[b] / m[b] : (b == 0 ? 10.0f : 1.0f);
    const float e16 = 16.0f * e[b];
    if (w.iview_pass < view_pass_second) {
      (*hf[b])(ii, j) = std::sqrt(e16);
      (*tf[b])(ii, j) = t;
      (*df[b])(ii, j) = th[b] / deg2rad_f;
    } else {
      const float h1 = (*hf[b])(ii, j), t1 = (*tf[b])(ii, j), th1 = (*df[b])(ii, j) * deg2rad_f;
      (*hf[b])(ii, j) = std::sqrt(e16 + h1 * h1);
      (*tf[b])(ii, j) = (t * e16 + t1 * h1 * h1) / (e16 + h1 * h1 + 0.01f);
      (*df[b])(ii, j) = std::atan2(e16 * std::sin(th[b]) + h1 * h1 * std::sin(th1),
                                   e16 * std::cos(th[b]) + h1 * h1 * std::cos(th1)) /
                        deg2rad_f;
    }
  }
}

// In wind the boundary height limit spreads along the column and drops beside shallow water.
void smooth_height_limit(int ii) {
  wave_def_t& w = wave_def;
  const int jm = w.jmax;
  if (jm < 2) return;
  std::vector<float> wv(static_cast<std::size_t>(jm + 1), 0.0f);
  auto hl = [&w](int j) { return w.hlim_col(j); };
  for (int j = 1; j <= jm; ++j) {
    const float d = w.dtot(ii, j);
    float v = hl(j);
    if (d <= 2.5f) {
      const float g = 5.0f / (std::max(d, 0.01f) + 2.5f);
      if (j == 1) {
        v = hl(2) / g;
      } else if (j == jm) {
        v = hl(jm - 1) / g;
      } else if (w.dtot(ii, j - 1) < 0.5f && w.dtot(ii, j + 1) < 0.5f) {
        v = 0.0f;
      } else if (w.dtot(ii, j - 1) < 2.5f && w.dtot(ii, j + 1) < 2.5f) {
        v = (hl(j - 1) + hl(j) + hl(j + 1)) / 3.0f / g;
      } else {
        v = hl(j);
        if (w.dtot(ii, j + 1) < 2.5f) v = (hl(j) + hl(j + 1)) / 2.0f / g;
        if (w.dtot(ii, j - 1) < 2.5f) v = (hl(j) + hl(j - 1)) / 2.0f / g;
      }
    }
    wv[static_cast<std::size_t>(j)] = v;
  }
  auto W = [&wv](int j) { return wv[static_cast<std::size_t>(j)]; };
  for (int j = 2; j <= jm - 1; ++j) w.hlim_col(j) = (W(j - 1) + W(j) + W(j + 1)) / 3.0f;
  w.hlim_col(1) = (W(1) + W(2)) / 2.0f;
  w.hlim_col(jm) = (W(jm) + W(jm - 1)) / 2.0f;
}

}  // namespace

void clear_sea_swell() {
  wave_def_t& w = wave_def;
  if (!w.hswell.allocated()) return;
  for (array2<float>* a : {&w.hswell, &w.tswell, &w.dirswell, &w.hsea, &w.tsea, &w.dirsea}) a->fill(0.0f);
}

void sea_swell_handover(int imod1, bool first_calm) {
  wave_def_t& w = wave_def;
  if (!w.hswell.allocated()) return;
  array2<float>* const all[6] = {&w.hswell, &w.tswell, &w.dirswell, &w.hsea, &w.tsea, &w.dirsea};
  if (first_calm) {
    // A calm first view has no sea or swell (its fields hold an earlier spectrum's).
    clear_sea_swell();
    return;
  }
  // The second view marches from another corner: the same local index is another cell of the grid, so
  // each value goes through its grid cell to this view's index, and directions turn with the frame.
  const int nig = w.turned ? w.NJ : w.NI, njg = w.turned ? w.NI : w.NJ;
  const int ni1 = imod1 % 2 == 1 ? njg : nig, nj1 = imod1 % 2 == 1 ? nig : njg;
  const float turn = static_cast<float>((imod1 - w.imod) * 90);
  for (array2<float>* a : all) {
    const bool direction = a == &w.dirswell || a == &w.dirsea;
    array2<float> first;
    first = *a;
    a->fill(0.0f);
    for (int j1 = 1; j1 <= nj1; ++j1) {
      for (int i1 = 1; i1 <= ni1; ++i1) {
        int gi = 0, gj = 0, i2 = 0, j2 = 0;
        grid_of(imod1, nig, njg, i1, j1, gi, gj);
        local_of(w.imod, nig, njg, gi, gj, i2, j2);
        float v = first(i1, j1);
        if (direction) {
          v = std::fmod(v + turn, 360.0f);
          if (v > 180.0f) v -= 360.0f;
          if (v <= -180.0f) v += 360.0f;
        }
        (*a)(i2, j2) = v;
      }
    }
  }
}

void march_allocate() {
  wave_def_t& w = wave_def;
  const int m = w.nmax;
  if (m < 1 || (w.hgt_wav.allocated() && w.etot_prev.size() == m)) return;
  for (array2<float>* a : {&w.hgt_wav, &w.hswell, &w.tswell, &w.dirswell, &w.hsea, &w.tsea, &w.dirsea, &w.sxx,
                           &w.syy, &w.sxy, &w.flux_x, &w.flux_y})
    a->allocate(m, m);
  w.ecol_prev.allocate(m, wave_limits::mfreq, wave_limits::mdir);
  w.etot_prev.allocate(m);
  w.fpeak.allocate(m);
  w.efreq.allocate(m, wave_limits::mfreq);
  w.edir.allocate(m, wave_limits::mdir);
}

void initl() {
  wave_def_t& w = wave_def;
  w.ecol.fill(0.0f);
  w.etot.fill(0.0f);
  for (int d = w.idir1; d <= w.ndir; ++d) {
    for (int n = 1; n <= w.nfreq; ++n) {
      for (int j = 1; j <= w.jmax; ++j) {
        const float e = w.spec(n, d) * w.e_bnd(j);
        w.ecol(j, n, d) = e;
        w.etot(j) += e;
      }
    }
  }
  if (w.ibnd == nest_shifts) boundary_shift();
  for (int j = 1; j <= w.jmax; ++j) w.hcol(j) = w.hs_in;
}

void sxycalc(int i) {
  wave_def_t& w = wave_def;
  const int jm = w.jmax;
  // The backward march has the depths mirrored: the column's own depths lie in its mirror column.
  const int id = w.backward_on == 0 ? i : w.imax + 1 - i;
  for (int j = 2; j <= jm - 1; ++j) {
    float sx = 0.0f, sy = 0.0f, sxy = 0.0f;
    if (w.dtot(id, j) > 0.001f) {
      float dm = (w.dtot(id, j - 1) + w.dtot(id, j) + w.dtot(id, j + 1)) / 3.0f;
      if (dm <= 0.01f) dm = w.dtot(id, j);
      for (int d = w.idir1; d <= w.ndir; ++d) {
        const float cs = w.cos_theta(d), sn = w.sin_theta(d);
        for (int n = 1; n <= w.nfreq; ++n) {
          const float k = w.wnum(j, n, d);
          if (k <= 1.0e-10f) continue;
          const float x = 2.0f * k * dm;
          const float ng = (1.0f + x / std::sinh(std::min(x, 10.0f))) / 2.0f;
          const float e = w.ecol(j, n, d);
          sx += ((cs * cs + 1.0f) * ng - 0.5f) * e;
          sy += ((sn * sn + 1.0f) * ng - 0.5f) * e;
          sxy += e * ng * cs * sn;
        }
      }
    }
    if (w.backward_on == 0) {
      w.sxx(i, j) = wave_const::gravity * sx;
      w.syy(i, j) = wave_const::gravity * sy;
      w.sxy(i, j) = wave_const::gravity * sxy;
    } else {
      // The reflected waves run against the march axis.
      w.sxx(i, j) += wave_const::gravity * sx;
      w.syy(i, j) += wave_const::gravity * sy;
      w.sxy(i, j) -= wave_const::gravity * sxy;
    }
  }
  if (jm >= 2) {
    w.sxx(i, 1) = w.sxx(i, 2);
    w.syy(i, 1) = w.syy(i, 2);
    w.sxy(i, 1) = w.sxy(i, 2);
    w.sxx(i, jm) = w.sxx(i, jm - 1);
    w.syy(i, jm) = w.syy(i, jm - 1);
    w.sxy(i, jm) = w.sxy(i, jm - 1);
  }
}

void dissip1(int i) {
  wave_def_t& w = wave_def;
  for (int j = 2; j <= w.jmax - 1; ++j) {
    float fx = 0.0f, fy = 0.0f;
    if (w.dtot(i, j) > 0.001f) {
      float dm = (w.dtot(i, j - 1) + w.dtot(i, j) + w.dtot(i, j + 1)) / 3.0f;
      if (dm <= 0.001f) dm = w.dtot(i, j);
      for (int d = w.idir1; d <= w.ndir; ++d) {
        for (int n = 1; n <= w.nfreq; ++n) {
          const float k = w.wnum(j, n, d);
          if (k <= 1.0e-10f) continue;
          const float x = 2.0f * k * dm;
          const float ng = (1.0f + x / std::sinh(std::min(x, 10.0f))) / 2.0f;
          const float q = ng * w.ecol(j, n, d) * twopi_f * w.freq(n) / k;
          fx += w.cos_theta(d) * q * wave_const::gravity;
          fy += w.sin_theta(d) * q * wave_const::gravity;
        }
      }
    }
    if (w.iview_pass < view_pass_second) {
      w.flux_x(i, j) = fx;
      w.flux_y(i, j) = fy;
    } else {
      w.flux_x(i, j) += fx;
      w.flux_y(i, j) += fy;
    }
  }
}

float column_results(int ii) {
  wave_def_t& w = wave_def;
  const int jm = w.jmax;
  const float tmin = 1.0f / w.freq(w.nfreq);
  breakwater_column(ii);  // transmission first: the kept spectra are those behind the breakwater
  keep_point_spectra(ii);
  const std::string col = "Column " + list_text(ii);
  if (ii % 10 == 0) logged_line(col); else console_line(col);

  // Heights, the depth limit and the breaking flags.
  const float sq2 = std::sqrt(2.0f);
  const int kd = std::max(static_cast<int>((halfpi_f - w.dtheta) / w.dtheta + 1.5f), 1);
  float hmaxcol = 0.0f, hsum = 0.0f;
  int count = 0;
  for (int j = 1; j <= jm; ++j) {
    if (w.dtot(ii, j) < 0.01f) continue;
    float h = height_of(w.etot(j));
    if (ii >= 2) {
      const float k = std::fabs(w.wnum(j, w.kfp, std::min(kd, w.ndir)));
      w.wkl(ii, j) = k;
      const float hmax = wave_hmax(w.dtot(ii, j), 0.0f, k);
      if (h / sq2 >= 1.01f * hmax) {
        const float r = hmax / (h / sq2);
        for (int d = w.idir1; d <= w.ndir; ++d)
          for (int n = 1; n <= w.nfreq; ++n) w.ecol(j, n, d) *= r * r;
        h = sq2 * hmax;
        w.ibr_wav(ii, j) = 1;
      }
    }
    if (w.ibr_wav(ii, j) != 1) {
      // A dry cell just ahead or beside, or within reach of the waves further on, makes the cell a
      // breaking one.
      bool hit = false;
      for (int jp = std::max(j - 3, 1); jp <= std::min(j + 3, jm) && !hit; ++jp) {
        for (int ip = ii; ip <= std::min(ii + 3, w.imax) && !hit; ++ip) {
          if (w.dtot(ip, jp) >= 0.01f || w.iactive(ip, jp) == wave_cell::blocked) continue;
          const int di = ip - ii, dj = jp - j;
          const float dx = static_cast<float>(di) * w.dx_loc(ii), dy = static_cast<float>(dj) * w.dy_loc(j);
          hit = di * di + dj * dj <= 2 || static_cast<float>(static_cast<int>(dx * dx + dy * dy)) <= 10.0f * h * h;
        }
      }
      if (hit) w.ibr_wav(ii, j) = 1;
    }
    w.hgt_pass(ii, j) = h;
    if (w.iview_pass == view_pass_first) w.hgt_second(ii, j) = h;
    w.hcol(j) = h;
    hmaxcol = std::max(hmaxcol, h);
    if (h > 0.005f) {
      hsum += h;
      ++count;
    }
  }

  // Peak period, directions, sea and swell.
  for (int j = 1; j <= jm; ++j) {
    w.fpeak(j) = w.freq(w.nfreq);
    for (int n = 1; n <= w.nfreq; ++n) {
      float s = 0.0f;
      for (int d = w.idir1; d <= w.ndir; ++d) s += w.ecol(j, n, d);
      w.efreq(j, n) = s;
    }
    int fp = w.nfreq;
    float best = 0.0f;
    for (int n = w.nfreq; n >= 1; --n) {
      if (w.freq(n) < 0.04f) continue;
      if (w.efreq(j, n) > best) {
        best = w.efreq(j, n);
        fp = n;
      }
    }
    w.fpeak(j) = w.freq(fp);
    if (w.iwet < 0) sea_and_swell(ii, j, fp);
    if (w.irs >= 2) running_heights(ii, j);
    w.per_wav(ii, j) = 1.0f / w.fpeak(j);
    if (w.bw_acted == 0 && w.hs_in < 0.3f && w.wind_speed > 0.1f) {
      const float t = std::min(std::max(1.0f, (std::sqrt(w.hgt_pass(ii, j) / 0.04f) + tmin) / 2.0f), w.per_wav(ii, j));
      w.per_wav(ii, j) = t;
      w.fpeak(j) = 1.0f / t;
    }
    w.thpk(j) = w.wind_dir;
    float bestd = 0.0f, ss = 0.0f, cc = 0.0f;
    for (int d = w.idir1; d <= w.ndir; ++d) {
      float s = 0.0f;
      for (int n = 1; n <= w.nfreq; ++n) s += w.ecol(j, n, d);
      w.edir(j, d) = s;
      if (s > bestd) {
        bestd = s;
        w.thpk(j) = w.theta(d);
      }
      ss += s * w.sin_theta(d);
      cc += s * w.cos_theta(d);
    }
    w.dirm(j) = std::atan2(ss, cc);
    if (w.iview_pass == view_pass_first) {
      w.dir_second(ii, j) = w.dirm(j);
      w.per_second(ii, j) = w.per_wav(ii, j);
    }
    w.dir_wav(ii, j) = w.dirm(j) / deg2rad_f;
  }
  backward_save(ii);

  if (w.wind_speed >= 0.1f) smooth_height_limit(ii);

  const float hm = count > 0 ? hsum / static_cast<float>(count) : 0.0f;
  const std::string mean =
      (w.iview_pass == view_pass_second ? "Seaward wave height = " : "Average wave height = ") + ffmt::f(hm, 10, 4);
  if (ii % 10 == 0) logged_line(mean); else console_line(mean);

  if (w.irs >= 1) sxycalc(ii);
  if (w.irs >= 2) setup_column(ii);
  mound_overtopping(ii);
  if (w.ibk == brk_out_diss) dissip1(ii);
  return hmaxcol;
}

void march_wind(int i) {
  wave_def_t& w = wave_def;
  if (w.windfile_on <= 0 || i < 2) return;
  const int j = last_segment_row(i);
  if (j > 0) cell_wind(i, j, w.wind_speed, w.wind_dir);
}

void setin() {
  wave_def_t& w = wave_def;
  const float tmin = 1.0f / w.freq(w.nfreq);
  const int m = w.nmax;
  for (int j = 1; j <= m; ++j) {
    for (int i = 1; i <= m; ++i) {
      w.hgt_pass(i, j) = 0.0f;
      w.per_wav(i, j) = tmin;
      w.dir_wav(i, j) = 0.0f;
      if (w.iview_pass < view_pass_second) {
        w.hgt_second(i, j) = 0.0f;
        w.dir_second(i, j) = 0.0f;
        w.per_second(i, j) = tmin;
      }
      // The stresses of a pass are its own.
      w.wkl(i, j) = 0.0f;
      w.sxx(i, j) = 0.0f;
      w.syy(i, j) = 0.0f;
      w.sxy(i, j) = 0.0f;
    }
  }
  // Sea and swell fields of a pass that stops early hold nothing of the spectrum before.
  if (w.iview_pass < view_pass_second) clear_sea_swell();
  w.single_step = 0;
  backward_begin();
  w.march_columns = 0;
  w.march_updates = 0;
  setup_start();

  int i = 1, n = 1;
  for (;;) {
    calc(i, w.ideep);
    march_wind(i);
    ++w.march_columns;
    w.march_updates += static_cast<long long>(w.jmax) * w.nfreq * (w.ndir - w.idir1 + 1);
    if (w.iview_pass >= view_pass_second && i >= 2 && w.wind_speed >= 3.0f) lateral_limiter(i);
    if (n == 1) height_limiters(i);
    if (w.block_on == 1) kind2_cells(i);
    edge_cell();
    const int jm = w.jmax;
    if (n >= 2) {
      // The interpolated columns: the last computed column plus m increments of 1/n of the change.
      const float rn = 1.0f / static_cast<float>(n);
      for (int d = w.idir1; d <= w.ndir; ++d) {
        for (int f = 1; f <= w.nfreq; ++f) {
          for (int j = 1; j <= jm; ++j) {
            const float last = w.ecol_prev(j, f, d);
            w.ecol_prev(j, f, d) = (w.ecol(j, f, d) - last) * rn;
            w.ecol(j, f, d) = last;
          }
        }
      }
      for (int j = 1; j <= jm; ++j) {
        const float last = w.etot_prev(j);
        w.etot_prev(j) = (w.etot(j) - last) * rn;
        w.etot(j) = last;
      }
    }
    float hlast = 0.0f;
    for (int ii = i - n + 1; ii <= i; ++ii) {
      if (n >= 2) {
        for (int d = w.idir1; d <= w.ndir; ++d)
          for (int f = 1; f <= w.nfreq; ++f)
            for (int j = 1; j <= jm; ++j) w.ecol(j, f, d) += w.ecol_prev(j, f, d);
        for (int j = 1; j <= jm; ++j) w.etot(j) += w.etot_prev(j);
      }
      hlast = column_results(ii);
    }
    for (int d = w.idir1; d <= w.ndir; ++d)
      for (int f = 1; f <= w.nfreq; ++f)
        for (int j = 1; j <= jm; ++j) w.ecol_prev(j, f, d) = w.ecol(j, f, d);
    for (int j = 1; j <= jm; ++j) w.etot_prev(j) = w.etot(j);
    if (i >= w.imax || (i >= w.imax / 2 && hlast < 1.0e-15f)) break;
    n = next_step(i);
    i += n;
  }
  backward_march();
}

void run_pass() {
  wave_def_t& w = wave_def;
  march_allocate();
  w.tp_pass = 1.0f / w.fp_in;
  const float ts = w.tp_pass / 1.05f;
  console_line("TS(=TP/1.05) " + list_text(ts));
  console_line(" ");
  w.l0_ts = 1.56f * ts * ts;

  w.kfp = 1;
  float best = 0.0f;
  for (int n = 1; n <= w.nfreq; ++n) {
    const float dist = std::fabs(w.freq(n) - w.fp_in);
    if (n == 1 || dist < best) {
      best = dist;
      w.kfp = n;
    }
  }
  w.imax = w.NI;
  w.jmax = w.NJ;
  w.iark_on = w.iark >= 1 ? 1 : 0;
  w.iarkr_on = w.iarkr >= 1 ? 1 : 0;
  for (int j = 1; j <= w.jmax; ++j) w.dirm(j) = w.peak_dir;
  w.ideep = ideep_pass();

  // A second view without waves and without an onshore wind has nothing to transform.
  if (w.iview_pass == view_pass_second && w.hs_in < 0.001f && (std::fabs(w.wind_dir) >= 2.1f || w.wind_speed < 0.1f)) {
    setup_start();  // no set-up either
    w.per_wav.fill(0.0f);
    w.dir_wav.fill(0.0f);
    w.hgt_pass.fill(0.0f);
    outfile();
    return;
  }
  initl();
  setin();
  if (w.irs >= 1) rstress();
  outfile();
}

}  // namespace zefrin::wave_lib
