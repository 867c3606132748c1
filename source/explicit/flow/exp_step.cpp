// The explicit solver's small per-step updates on a Cartesian grid: the clock, the face and cell-centre
// velocities, the wet/dry limiter, continuity, the time-level copy and the progress line.
// Every parallel loop runs over the active cells and writes only its own cell's entries; the ghost fills
// run on the calling thread after the loop whose values they copy.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "explicit/flow/exp_checks.h"
#include "explicit/exp_global_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "utilities/diag_lib.h"
#include "utilities/time_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

exp_grid_views exp_grid() {
  const geo_def_t& g = geo_def;
  return {std::as_const(g.cell2cell).view(), std::as_const(g.zb).view(), std::as_const(g.dx).view(),
          std::as_const(g.dy).view(), std::as_const(g.x).view(), std::as_const(g.y).view(),
          std::as_const(flow_def.eta).view(), g.ncells, g.ncellsD};
}

void exp_timing() {
  zefrin_def_t& z = zefrin_def;
  z.ntime = z.ntime + 1;
  z.ndtsteps = z.ndtsteps + 1;
  z.timesecd = z.timesecd + z.dtimed;
  z.timesec = static_cast<float>(z.timesecd);
  z.timehrs = z.timesec / 3600.0f;
  // Without a ramp duration the forcing is whole from the start (the ramp formula would divide by 0).
  z.ramp = z.rampdur > 0.0f ? time_lib::ramp_func(z.timehrs, z.rampdur) : 1.0f;
}

void update_uv_from_qxqy() {
  exp_global_def_t& e = exp_global_def;
  const auto [c2c, zb, dx, dy, x, y, eta, nc, nd] = exp_grid();
  const auto qx = std::as_const(e.qx).view();
  const auto qy = std::as_const(e.qy).view();
  const auto uf = e.uf.view();
  const auto vf = e.vf.view();
  auto hm = [&](int a, int b) { return 0.5f * ((eta(a) - zb(a)) + (eta(b) - zb(b))); };
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    uf(i) = qx(i) / hm(i, c2c(4, i));
    vf(i) = qy(i) / hm(i, c2c(3, i));
  }
  // The ghost east of an active cell holds that cell's east face, the ghost north of one its north face.
  for (int i = nc + 1; i <= nd; ++i) {
    if (c2c(4, i) > 0) uf(i) = qx(i) / hm(i, c2c(4, i));
    if (c2c(3, i) > 0) vf(i) = qy(i) / hm(i, c2c(3, i));
  }
}

void exp_cell_velocities() {
  const exp_global_def_t& e = exp_global_def;
  flow_def_t& f = flow_def;
  const exp_grid_views g = exp_grid();
  const int nc = g.nc, nd = g.nd;
  const auto c2c = g.c2c;
  const auto uf = std::as_const(e.uf).view();
  const auto vf = std::as_const(e.vf).view();
  const auto u = f.u.view();
  const auto v = f.v.view();
  const auto uv = f.uv.view();
  const auto eta = g.eta;
  const auto zb = g.zb;
  const auto dx = g.dx;
  const auto dy = g.dy;
  const auto act = std::as_const(e.activity).view();
  const float drydep = e.drydep, grav = f.grav;
  const bool gravity = !exp_advection_acts();
  // The step's Courant number and levels join the loop (exp_checks.h).
  exp_step_extremes x;
  float cour = x.cour, wave = x.wave, level = x.level, imposed = x.imposed;
  int bad = 0;
  ZEFRIN_OMP(omp parallel for schedule(static) reduction(max : cour, wave, level, imposed, bad))
  for (int i = 1; i <= nc; ++i) {
    u(i) = 0.5f * (uf(i) + uf(c2c(2, i)));
    v(i) = 0.5f * (vf(i) + vf(c2c(1, i)));
    uv(i) = std::sqrt(u(i) * u(i) + v(i) * v(i));
    exp_extremes_cell(u(i), v(i), eta(i), eta(i) - zb(i), dx(i), dy(i), act(i, 3), gravity, drydep, grav, cour, wave, level,
                      imposed, bad);
  }
  x.cour = cour;
  x.wave = wave;
  x.level = level;
  x.imposed = imposed;
  x.bad = bad;
  exp_guard_step(x);
  for (int j = 1; j <= nd - nc; ++j) {
    const int s = e.ghostsrc(j);
    u(nc + j) = u(s);
    v(nc + j) = v(s);
    uv(nc + j) = uv(s);
  }
}

void update_wetdry() {
  exp_global_def_t& e = exp_global_def;
  const exp_grid_views g = exp_grid();
  const int nc = g.nc;
  const auto c2c = g.c2c;
  const auto zb = g.zb;
  const auto eta = g.eta;
  const auto qxnew = e.qxnew.view();
  const auto qynew = e.qynew.view();
  const float drydep = e.drydep;
  // a lies behind the face, b (the owner) on its positive side; no discharge leaves a dry cell.
  auto limit = [&](float& q, int a, int b) {
    const bool adry = eta(a) - zb(a) <= drydep;
    const bool bdry = eta(b) - zb(b) <= drydep;
    if ((adry && bdry) || (adry && q > 0.0f) || (bdry && q < 0.0f)) q = 0.0f;
  };
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    limit(qxnew(i), c2c(4, i), i);
    limit(qynew(i), c2c(3, i), i);
  }
  exp_keep_flux_inflow();
}

void exp_share_outflow() {
  exp_global_def_t& e = exp_global_def;
  const exp_grid_views g = exp_grid();
  const int nc = g.nc, nd = g.nd;
  const auto c2c = g.c2c;
  const auto qxnew = e.qxnew.view();
  const auto qynew = e.qynew.view();
  const auto share = e.outshare.view();
  const auto por = std::as_const(e.cellpor).view();
  const double dt = e.dt, hfloor = 0.1 * static_cast<double>(e.drydep);
  // A marked cell gives the water it holds above its floor over what its faces would take out in the step
  // (its east and west faces have its dy, its north and south ones its dx); the others all they give. The
  // shares replace the marks, so that only the next continuity's marks are read next time.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    if (!(share(i) < 0.0f)) {
      share(i) = 1.0f;
      continue;
    }
    const double dxi = g.dx(i), dyi = g.dy(i);
    const double out = dt * (static_cast<double>(std::max(-qxnew(i), 0.0f) + std::max(qxnew(c2c(2, i)), 0.0f)) * dyi +
                             static_cast<double>(std::max(-qynew(i), 0.0f) + std::max(qynew(c2c(1, i)), 0.0f)) * dxi);
    const double have =
        (static_cast<double>(g.eta(i)) - static_cast<double>(g.zb(i)) - hfloor) * dxi * dyi * static_cast<double>(por(i));
    share(i) = out > have ? static_cast<float>(std::max(have, 0.0) / out) : 1.0f;
  }
  // Each face by the share of the cell it leaves: a positive discharge leaves the west (south) cell. Every
  // cell owns its west and south faces, the ghosts those of the east and north edges; the shares of the
  // ghosts are 1.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nd; ++i) {
    const int w = c2c(4, i), s = c2c(3, i);
    if (w > 0) qxnew(i) *= qxnew(i) > 0.0f ? share(w) : share(i);
    if (s > 0) qynew(i) *= qynew(i) > 0.0f ? share(s) : share(i);
  }
}

void exp_clear_share_marks() {
  const auto share = exp_global_def.outshare.view();
  const int nc = geo_def.ncells;
  for (int i = 1; i <= nc; ++i) share(i) = 1.0f;
}

void update_wse() {
  exp_global_def_t& e = exp_global_def;
  flow_def_t& f = flow_def;
  const auto [c2c, zb, dx, dy, x, y, eta, nc, nd] = exp_grid();
  const auto qxnew = std::as_const(e.qxnew).view();
  const auto qynew = std::as_const(e.qynew).view();
  const auto etanew = e.etanew.view();
  const auto iwet = f.iwet.view();
  const auto share = e.outshare.view();
  const float dt = e.dt;
  const double hfloor = 0.1 * static_cast<double>(e.drydep);
  const double drydep = e.drydep;
  // One pass of the continuity: the new levels, each active column at least 0.1 drydep deep (the face
  // velocities divide by it), the wet flags, and a mark on every cell the step took below its floor by more
  // than its level's rounding.
  auto pass = [&] {
    int short_of = 0;
    ZEFRIN_OMP(omp parallel for schedule(static) reduction(max : short_of))
    for (int i = 1; i <= nc; ++i) {
      const bool computed = e.activity(i, 3);
      if (computed) {
        const int east = c2c(2, i), north = c2c(1, i);
        etanew(i) = eta(i) + dt * ((qxnew(i) - qxnew(east)) * dy(i) + (qynew(i) - qynew(north)) * dx(i)) / (dx(i) * dy(i));
      }
      const double d = static_cast<double>(etanew(i)) - static_cast<double>(zb(i));
      if (d <= hfloor) {
        if (computed && etanew(i) < eta(i) && d < hfloor - exp_level_rounding(zb(i))) {
          share(i) = -1.0f;
          short_of = 1;
        }
        etanew(i) = static_cast<float>(static_cast<double>(zb(i)) + hfloor);
      }
      iwet(i) = d <= drydep ? 0 : 1;
    }
    return std::max(short_of, exp_mound_continuity());
  };
  // A cell that gave more than it held gives its share, and the continuity runs again (a cell downstream
  // of it may then be short in turn): the floor's clamp makes no water. Past the last pass the marks go.
  for (int k = 0; pass() != 0; ++k) {
    if (k == exp_share_passes) {
      exp_clear_share_marks();
      break;
    }
    exp_share_outflow();
  }
  for (int j = 1; j <= nd - nc; ++j) etanew(nc + j) = etanew(e.ghostsrc(j));
}

void update_variables() {
  exp_global_def_t& e = exp_global_def;
  const int nc = geo_def.ncells, nd = geo_def.ncellsD;
  const auto eta = flow_def.eta.view();
  const auto etanew = std::as_const(e.etanew).view();
  const auto qx = e.qx.view();
  const auto qy = e.qy.view();
  const auto qxnew = std::as_const(e.qxnew).view();
  const auto qynew = std::as_const(e.qynew).view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    qx(i) = qxnew(i);
    qy(i) = qynew(i);
    eta(i) = etanew(i);
  }
  // Ghost discharges are the boundary routines' to set; ghost levels follow their active cell.
  for (int j = 1; j <= nd - nc; ++j) eta(nc + j) = eta(e.ghostsrc(j));
}

int exp_report_interval(float dt) {
  const float period = dt < 0.25f ? 30.0f : 300.0f;
  const long n1 = std::lround(period / dt);
  const long n2 = std::lround(6.0f * period / dt);
  return n1 == 0 || n2 == 0 ? 0 : static_cast<int>(n1);
}

void exp_progress_line() {
  zefrin_def_t& z = zefrin_def;
  const int n = exp_report_interval(exp_global_def.dt);
  const int next = z.ntime + 1;
  if (n == 0 || next % n != 0) return;
  // The remaining time at the speed since the last report, as the implicit road reports it.
  const double now = time_lib::time_jul();
  const double speed = time_lib::time_speed(static_cast<double>(z.timesec - z.simtime_last), now - z.clock_last);
  z.clock_last = now;
  z.simtime_last = z.timesec;
  const double remaining = speed > 0.0 ? std::max(0.0, z.tdursec - z.timesecd) / speed : 0.0;
  diag_lib::diag_print_lines({" " + std::to_string(next) + " of " + std::to_string(exp_global_def.nsteps) + " time steps",
                              exp_courant_report(),
                              "Remaining Clock Time:     " + time_lib::time_sec2str(remaining)});
}

void exp_output_levels() {
  // The writers read the pressure (the ASCII level writer refreshes ghost levels from it).
  flow_def_t& f = flow_def;
  const int nd = geo_def.ncellsD;
  const auto p = f.p.view();
  const auto eta = std::as_const(f.eta).view();
  const float grav = f.grav;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nd; ++i) p(i) = grav * eta(i);
}

void exp_ghost_levels() {
  // Exact copies again: a level passed through the pressure may differ in its last bit, and the next
  // step must not depend on whether output was written.
  const int nc = geo_def.ncells, nd = geo_def.ncellsD;
  for (int j = 1; j <= nd - nc; ++j) flow_def.eta(nc + j) = flow_def.eta(exp_global_def.ghostsrc(j));
}

}  // namespace zefrin
