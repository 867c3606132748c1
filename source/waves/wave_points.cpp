// Results sampled on a regular point grid in world coordinates: the presence of "simgrid.dat" in the
// working folder asks for it, and each spectrum run from the lower-left corner adds one block of height,
// period and direction per point to "wave.pts".
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "utilities/run_files.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

// "wave.pts" stays open for the run: created at its first block, appended to afterwards.
wave_out_file pts_out;

struct point_value {
  float h = 0.0f, t = 1.0f, dir = 0.0f;
};

void put(const std::string& line) { wave_write(pts_out, line + '\n'); }

}  // namespace

void points_close() { pts_out.reset(); }

namespace {

// Area-weighted value at local coordinates (xl, yl) from the rectangle of cell centres around it; a point
// in no rectangle, or with too little wet weight, is a calm point.
point_value point_at(float xl, float yl, const std::vector<float>& xc, const std::vector<float>& yc) {
  const wave_def_t& w = wave_def;
  const int nx = static_cast<int>(xc.size()) - 1, ny = static_cast<int>(yc.size()) - 1;
  auto x = [&](int i) { return xc[static_cast<std::size_t>(i)]; };
  auto y = [&](int j) { return yc[static_cast<std::size_t>(j)]; };
  for (int j0 = 1; j0 <= ny - 1; ++j0) {
    if ((yl - y(j0)) * (yl - y(j0 + 1)) > 0.0f) continue;
    for (int i0 = 1; i0 <= nx - 1; ++i0) {
      if ((xl - x(i0)) * (xl - x(i0 + 1)) > 0.0f) continue;
      const int i1 = i0 + 1, j1 = j0 + 1;
      const int ci[4] = {i0, i1, i0, i1}, cj[4] = {j0, j0, j1, j1};
      float wt[4] = {std::fabs((xl - x(i1)) * (yl - y(j1))), std::fabs((xl - x(i0)) * (yl - y(j1))),
                     std::fabs((xl - x(i1)) * (yl - y(j0))), std::fabs((xl - x(i0)) * (yl - y(j0)))};
      float sw = 0.0f, sh = 0.0f, st = 0.0f, ss = 0.0f, sc = 0.0f;
      for (int c = 0; c < 4; ++c) {
        const float h = w.hgt_wav(ci[c], cj[c]), t = w.per_wav(ci[c], cj[c]);
        if (h < 0.001f && t < 1.01f) wt[c] = 0.0f;
        const float a = (w.dir_wav(ci[c], cj[c]) + w.azim_wav) * deg2rad_f;
        sw += wt[c];
        sh += wt[c] * h;
        st += wt[c] * t;
        ss += wt[c] * h * std::sin(a);
        sc += wt[c] * h * std::cos(a);
      }
      point_value p;
      if (sw > 0.01f) {
        p.h = sh / sw;
        p.t = st / sw;
        p.dir = std::atan2(ss, sc) / deg2rad_f;
      }
      return p;
    }
  }
  return {};
}

}  // namespace

void points_out() {
  const wave_def_t& w = wave_def;
  if (w.imod != 0 || w.iview_pass == view_pass_first) return;
  const int nx = w.NI, ny = w.NJ;
  std::vector<float> xc(static_cast<std::size_t>(nx) + 1), yc(static_cast<std::size_t>(ny) + 1);
  xc[1] = w.dx_loc(1) / 2.0f;
  for (int k = 2; k <= nx; ++k) {
    const auto u = static_cast<std::size_t>(k);
    xc[u] = xc[u - 1] + (w.dx_loc(k - 1) + w.dx_loc(k)) / 2.0f;
  }
  yc[1] = w.dy_loc(1) / 2.0f;
  for (int k = 2; k <= ny; ++k) {
    const auto u = static_cast<std::size_t>(k);
    yc[u] = yc[u - 1] + (w.dy_loc(k - 1) + w.dy_loc(k)) / 2.0f;
  }

  std::ifstream in("simgrid.dat");
  float xs = 0.0f, ys = 0.0f, unused = 0.0f, ds = 0.0f;
  int npx = 0, npy = 0;
  if (!in || !(in >> xs >> ys >> unused >> npx >> npy >> ds)) return;

  if (!pts_out) {
    note_output("wave.pts", "wave model's point results");
    pts_out = open_wave_output("wave.pts", false);
  }
  put(stamp_record(false));
  const float alpha = w.azim_wav * deg2rad_f;
  const float ca = std::cos(-alpha), sa = std::sin(-alpha);
  for (int a = 1; a <= npx; ++a) {
    for (int b = 1; b <= npy; ++b) {
      const float X = xs + (static_cast<float>(a) - 0.5f) * ds, Y = ys + (static_cast<float>(b) - 0.5f) * ds;
      const float xl = (X - w.x0_wav) * ca - (Y - w.y0_wav) * sa;
      const float yl = (X - w.x0_wav) * sa + (Y - w.y0_wav) * ca;
      const point_value p = point_at(xl, yl, xc, yc);
      put(ffmt::f(X, 12, 3) + ffmt::f(Y, 12, 3) + ffmt::f(p.h, 7, 2) + ffmt::f(p.t, 7, 1) +
                              ffmt::f(p.dir, 7, 1));
    }
  }
  wave_flush(pts_out);
}

}  // namespace zefrin::wave_lib
