// The roller's set-up and its steady energy balance on the wave grid.
//
// The roller energy balance of Stive and De Vriend (1994, Proc. 24th Int. Conf. Coastal Engineering):
// dE/dt + d(cx E)/dx + d(cy E)/dy = alpha Dw - Dr, with the dissipation Dr = g beta E / c of a roller moving
// at the shallow-water celerity c (2 g beta Er / c of Reniers et al. 2004, J. Geophys. Res. 109, for
// E = 2 Er). It is marched in pseudo time by in-place sweeps until the rms increment settles; each wave run
// starts from the energy the last one left.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "flow/flow_def.h"
#include "input/card_places.h"
#include "roller/rol_def.h"
#include "roller/roller.h"
#include "steering/flow_wavegrid_def.h"
#include "steering/wave_wavegrid_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// Centred spans (one-sided at the ends) and the steps to the previous centre (entry 1 repeats entry 2).
void spans_and_steps(const array1<float>& c, int n, array1<float>& span, array1<float>& step) {
  span.allocate(n);
  step.allocate(n);
  span(1) = c(2) - c(1);
  span(n) = c(n) - c(n - 1);
  for (int i = 2; i <= n - 1; ++i) span(i) = c(i + 1) - c(i - 1);
  for (int i = 2; i <= n; ++i) step(i) = c(i) - c(i - 1);
  step(1) = step(2);
}

std::string iteration_line(int n, double e) { return "   " + ffmt::i(n, 4) + "  " + ffmt::es(e, 12, 3); }

}  // namespace

float rol_taper_k(float htot, float q) {
  return 0.5f - 0.5f * std::cos(pi_f * std::min(std::max(htot - q, 0.0f), q) / q);
}

void rol_init() {
  const wave_wavegrid_def_t& w = wave_wavegrid_def;
  rol_def_t& r = rol_def;
  const int nx = w.nx, ny = w.ny;
  if (nx < 2 || ny < 2)
    diag_lib::diag_print_error("The wave grid has " + std::to_string(nx) + " columns and " + std::to_string(ny) +
                                   " rows:",
                               "  coupling with the flow needs at least two of each");
  spans_and_steps(w.xw, nx, r.roller_spanx, r.roller_xstep);
  spans_and_steps(w.yw, ny, r.roller_spany, r.roller_ystep);
  if (r.roller_mass_flux && !r.calc_roller) {
    const diag_lib::where named = card_read_place({"ROLLER_MASS_FLUX", "ROLLER_VOLUME_FLUX", "ROLLER_FLUX_VELOCITY"});
    diag_lib::diag_print_warning("Roller mass flux turned on but roller model turned off", "  Ignoring roller mass flux.");
  }
  if (!r.calc_roller) {
    r.roller_mass_flux = false;
    return;
  }
  for (array2<float>* a : {&r.roller_energy, &r.roller_strx, &r.roller_stry, &r.roller_diss}) a->allocate(nx, ny);
}

void rol_solve() {
  const wave_wavegrid_def_t& ww = wave_wavegrid_def;
  wave_wavegrid_def_t& wo = wave_wavegrid_def;  // dissw, fxw and fyw gain the roller's share
  const flow_wavegrid_def_t& fw = flow_wavegrid_def;
  const flow_def_t& f = flow_def;
  rol_def_t& r = rol_def;
  const int nx = ww.nx, ny = ww.ny, nxy = nx * ny;
  const float grav = f.grav, hdry = f.hdry;

  diag_lib::diag_print_message(" ", "*** Starting Roller ****");
  const float q = std::max(5.0f * hdry, 0.05f);

  // Work fields: wet flag, celerity and the propagation velocity (waves plus current).
  array2<int> wetf("rol_solve.wet");
  array2<float> cf("rol_solve.c"), cxf("rol_solve.cx"), cyf("rol_solve.cy");
  wetf.allocate(nx, ny);
  cf.allocate(nx, ny);
  cxf.allocate(nx, ny);
  cyf.allocate(nx, ny);
  {
    auto wet = wetf.view();
    auto c = cf.view();
    auto cx = cxf.view();
    auto cy = cyf.view();
    const auto htotw = fw.htotw.view();
    const auto hgtw = ww.hgtw.view();
    const auto dirxw = ww.dirxw.view(), diryw = ww.diryw.view();
    const auto uw = fw.uw.view(), vw = fw.vw.view();
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i) {
        wet(i, j) = htotw(i, j) > hdry && hgtw(i, j) > 1.0e-6f ? 1 : 0;
        c(i, j) = std::sqrt(grav * std::max(htotw(i, j), hdry));
        cx(i, j) = c(i, j) * dirxw(i, j) + uw(i, j);
        cy(i, j) = c(i, j) * diryw(i, j) + vw(i, j);
      }
  }
  const auto wet = std::as_const(wetf).view();
  const auto c = std::as_const(cf).view();
  const auto cx = std::as_const(cxf).view();
  const auto cy = std::as_const(cyf).view();
  const auto xs = std::as_const(r.roller_xstep).view(), ys = std::as_const(r.roller_ystep).view();
  const auto spanx = std::as_const(r.roller_spanx).view(), spany = std::as_const(r.roller_spany).view();

  // Pseudo-time step from the spacings on both sides of each cell, so that every spacing counts; the last
  // column, never updated, is not searched, and the current does not enter.
  float dt = 1.0e20f;
  for (int j = 1; j <= ny; ++j) {
    const float dy = std::min(ys(j), ys(std::min(j + 1, ny)));
    for (int i = 1; i <= nx - 1; ++i)
      dt = std::min(dt, std::min(std::min(xs(i), xs(i + 1)), dy) / std::max(c(i, j), 0.1f));
  }
  dt = r.roller_courant * dt;

  diag_lib::diag_print_message("Iteration  Error");
  auto e = r.roller_energy.view();
  auto dr = r.roller_diss.view();
  const auto dissw = std::as_const(ww.dissw).view();
  const int scheme = r.roller_scheme;
  const float beta = r.roller_diss_coef, alpha = r.roller_eff_coef;
  auto fx = [&](int i, int j) { return cx(i, j) * e(i, j); };
  auto gx = [&](int i, int j) { return cx(i, j) * cx(i, j) * e(i, j); };
  auto fy = [&](int i, int j) { return cy(i, j) * e(i, j); };
  auto gy = [&](int i, int j) { return cy(i, j) * cy(i, j) * e(i, j); };

  // The x flux term of cell (i, j), 2 <= i <= nx - 1. A backward difference divides by the step at the cell,
  // a forward one by the step at the next cell.
  auto xterm = [&](int i, int j) -> float {
    const float u = cx(i, j);
    if (scheme == 2)
      return (fx(i + 1, j) - fx(i - 1, j)) / spanx(i) -
             0.5f * dt * (gx(i + 1, j) - 2.0f * gx(i, j) + gx(i - 1, j)) / (xs(i + 1) * xs(i));
    if (scheme == 3) {
      if (u > 0.0f)
        return i >= 3 ? (3.0f * fx(i, j) - 4.0f * fx(i - 1, j) + fx(i - 2, j)) / (2.0f * xs(i))
                      : (fx(2, j) - fx(1, j)) / xs(2);
      return i <= nx - 2 ? (-3.0f * fx(i, j) + 4.0f * fx(i + 1, j) - fx(i + 2, j)) / (2.0f * xs(i + 1))
                         : (fx(i + 1, j) - fx(i, j)) / xs(i + 1);
    }
    if (u > 0.0f) return (fx(i, j) - fx(i - 1, j)) / xs(i);
    if (u < 0.0f) return (fx(i + 1, j) - fx(i, j)) / xs(i + 1);
    return 0.0f;
  };
  // The y flux term of cell (i, j), 1 <= j <= ny.
  auto yterm = [&](int i, int j) -> float {
    const float v = cy(i, j);
    if (ny < 2) return 0.0f;
    if (scheme == 2) {
      if (j >= 2 && j <= ny - 1)
        return (fy(i, j + 1) - fy(i, j - 1)) / spany(j) -
               0.5f * dt * (gy(i, j + 1) - 2.0f * gy(i, j) + gy(i, j - 1)) / (ys(j + 1) * ys(j));
      if (j == 1) return v <= 0.0f ? (fy(i, 2) - fy(i, 1)) / ys(2) : 0.0f;
      return v > 0.0f ? (fy(i, ny) - fy(i, ny - 1)) / ys(ny) : 0.0f;
    }
    if (scheme == 3) {
      if (v > 0.0f) {
        if (j >= 3) return (3.0f * fy(i, j) - 4.0f * fy(i, j - 1) + fy(i, j - 2)) / (2.0f * ys(j));
        return j == 2 ? (fy(i, 2) - fy(i, 1)) / ys(2) : 0.0f;
      }
      if (j <= ny - 2) return (-3.0f * fy(i, j) + 4.0f * fy(i, j + 1) - fy(i, j + 2)) / (2.0f * ys(j + 1));
      return j == ny - 1 ? (fy(i, ny) - fy(i, ny - 1)) / ys(ny) : 0.0f;
    }
    if (v > 0.0f && j >= 2) return (fy(i, j) - fy(i, j - 1)) / ys(j);
    if (v <= 0.0f && j <= ny - 1) return (fy(i, j + 1) - fy(i, j)) / ys(j + 1);
    return 0.0f;
  };

  // Sweeps. The update is in place in the fixed order i ascending, then j ascending: later cells see the
  // new energy of earlier ones, so the sweep stays on one thread. Columns 1 and nx are never updated.
  int n = 1;
  double err = 0.0, ref = 0.0;
  for (;;) {
    double s = 0.0;
    for (int i = 2; i <= nx - 1; ++i)
      for (int j = 1; j <= ny; ++j) {
        if (wet(i, j) == 0) continue;
        const float x = xterm(i, j), y = yterm(i, j);
        const float d = grav * beta * e(i, j) / c(i, j);
        dr(i, j) = d;
        const float delta = (-(x + y) - d + alpha * dissw(i, j)) * dt;
        e(i, j) = std::max(e(i, j) + delta, 0.0f);
        s += static_cast<double>(delta) * static_cast<double>(delta);
      }
    err = std::sqrt(s / static_cast<double>(nxy));
    if (n == 1) {
      diag_lib::diag_print_message(iteration_line(n, err));
      ref = err;
    } else if (n >= 20) {
      const double tol = static_cast<double>(r.roller_tol), change = std::abs(err - ref);
      if (err < tol || change < 1.0e-6 || change / std::max(err, tol) < 0.01) break;
      if (n % 50 == 0) {
        diag_lib::diag_print_message(iteration_line(n, err));
        if (err > ref) {
          r.roller_niter = n;
          diag_lib::diag_print_warning("Roller Model Divergent", "  Roller Stresses Ignored", "*** Roller Finished ****");
          return;
        }
        ref = err;
      }
    }
    ++n;
    if (n > 1000) break;
  }
  r.roller_niter = n;
  diag_lib::diag_print_message(iteration_line(n, err));

  // Momentum fluxes of the roller; its dissipation joins the breaking dissipation.
  array2<float> rxxf("rol_solve.rxx"), rxyf("rol_solve.rxy"), ryyf("rol_solve.ryy");
  rxxf.allocate(nx, ny);
  rxyf.allocate(nx, ny);
  ryyf.allocate(nx, ny);
  {
    auto rxx = rxxf.view(), rxy = rxyf.view(), ryy = ryyf.view();
    auto dw = wo.dissw.view();
    const auto dirxw = ww.dirxw.view(), diryw = ww.diryw.view();
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i) {
        const float a = dirxw(i, j), b = diryw(i, j);
        rxx(i, j) = e(i, j) * a * a;
        rxy(i, j) = e(i, j) * a * b;
        ryy(i, j) = e(i, j) * b * b;
        dw(i, j) += dr(i, j);
      }
  }
  // Stresses: the negative divergence of the momentum fluxes over the centred spans (one-sided at the
  // edges), tapered to nothing in shallow water. Each cell writes only its own entries.
  {
    const auto rxx = std::as_const(rxxf).view(), rxy = std::as_const(rxyf).view(), ryy = std::as_const(ryyf).view();
    const auto htotw = fw.htotw.view();
    auto sx = r.roller_strx.view(), sy = r.roller_stry.view();
    auto fxw = wo.fxw.view(), fyw = wo.fyw.view();
    const float rinv = 1.0f / f.rhow;
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i) {
        const float w = rol_taper_k(htotw(i, j), q);
        const int ip = std::min(i + 1, nx), im = std::max(i - 1, 1);
        const int jp = std::min(j + 1, ny), jm = std::max(j - 1, 1);
        sx(i, j) = -((rxx(ip, j) - rxx(im, j)) / spanx(i) + (rxy(i, jp) - rxy(i, jm)) / spany(j)) * w;
        sy(i, j) = -((rxy(ip, j) - rxy(im, j)) / spanx(i) + (ryy(i, jp) - ryy(i, jm)) / spany(j)) * w;
        sx(i, j) *= rinv;
        sy(i, j) *= rinv;
        fxw(i, j) += sx(i, j);
        fyw(i, j) += sy(i, j);
      }
  }

  rol_write();
  diag_lib::diag_print_message("*** Roller Finished ****", " ");
}

}  // namespace zefrin
