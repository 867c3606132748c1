// The transfers of one steering cycle: the flow state to the wave model's inputs before a wave run, and
// the run's results back to the flow grid after it.
//
// One frame on the wave grid: everything the coupling keeps there (the current handed over, directions,
// forcing, the Stokes stresses) is in wave-grid axes. The wave model leaves its results in the local frame
// of its last pass; its directions come out of the run already in grid axes, its forcing does not, so the
// forcing is turned by the pass's quarter turns as it is copied (as the wave model's own file output does).
// One turn by gridangle - azimw then takes every vector to flow-grid axes.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/bathy_update.h"
#include "main/zefrin_def.h"
#include "roller/rol_def.h"
#include "roller/roller.h"
#include "steering/flow_wavegrid_def.h"
#include "steering/steering.h"
#include "steering/steering_def.h"
#include "steering/wave_flowgrid_def.h"
#include "steering/wave_wavegrid_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "utilities/series_lib.h"
#include "utilities/time_lib.h"
#include "utilities/zefrin_omp.h"
#include "waves/wave_column.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin {

namespace {


// Every wave cell, k = 0 .. nx*ny - 1 over the column-major storage of the (nx, ny) arrays.
template <class F>
void each_wave_cell(int nxy, F f) {
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int k = 0; k < nxy; ++k) f(static_cast<std::size_t>(k));
}

std::string free_real(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

void setwave() {
  const zefrin_def_t& z = zefrin_def;
  const steering_def_t& s = steering_def;
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const wave_wavegrid_def_t& ww = wave_wavegrid_def;
  flow_wavegrid_def_t& fw = flow_wavegrid_def;
  wave_flowgrid_def_t& wf = wave_flowgrid_def;
  wave_def_t& wd = wave_def;
  const int nx = ww.nx, ny = ww.ny, nxy = nx * ny, nd = g.ncellsD;

  diag_lib::diag_console_line(" ");
  diag_lib::diag_console_line(" Starting flow-to-wave interpolation");

  // Wetness weight: wave cells outside the flow grid keep 1, cells over flow cells none of which was wet
  // since the last run get the fill value.
  array2<float> weight("setwave.weight");
  weight.allocate(nx, ny);
  weight.fill(1.0f);
  interp_scal_flwav(wf.wetmask, weight, 0);

  array1<float> flow("setwave.flow");
  flow.allocate(nd);
  float* depw = fw.depw.data();
  const bool have_depw0 = fw.depw0.allocated();
  const float* depw0 = have_depw0 ? fw.depw0.data() : depw;
  // The bed methods blend a wave cell beyond the flow grid with its start depth: copying the taper weight
  // alone would give the cells beyond the extrapolation distance depth 0, land before the waves.
  if (z.izb_f2w == 1) {
    each_wave_cell(nxy, [&](std::size_t k) { depw[k] = depw0[k]; });
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nd; ++i) flow(i) = -g.zb(i);
    interp_scal_flwav(flow, fw.depw, 2);
  } else if (z.izb_f2w == 2) {
    each_wave_cell(nxy, [&](std::size_t k) { depw[k] = 0.0f; });
    const bool have_zb0 = g.zb0.allocated();
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nd; ++i) flow(i) = have_zb0 ? g.zb(i) - g.zb0(i) : 0.0f;
    interp_scal_flwav(flow, fw.depw, 2);
    each_wave_cell(nxy, [&](std::size_t k) { depw[k] = depw0[k] - depw[k]; });
  } else if (z.izb_f2w == 3) {
    each_wave_cell(nxy, [&](std::size_t k) { depw[k] = depw0[k]; });
    geo_bathy_update(flow, 1);
    interp_scal_flwav(flow, fw.depw, 2);
  }

  // Water level at the wave time.
  float* etaw = fw.etaw.data();
  if (z.iwse_f2w == 0) {
    diag_lib::diag_print_message("   wse(wave_time,wave_grid) = 0.0 m");
    each_wave_cell(nxy, [&](std::size_t k) { etaw[k] = 0.0f; });
  } else if (z.iwse_f2w == 2) {
    each_wave_cell(nxy, [&](std::size_t k) { etaw[k] = s.tide_wave; });
  } else {
    float shift = 0.0f;
    if (z.iwse_f2w == 1) {
      diag_lib::diag_print_message("   wse(wave_time,wave_grid) = wse(flow_time,flow_grid)");
    } else {
      diag_lib::diag_print_message("   wse(wave_time,wave_grid) = wse(flow_time,flow_grid)",
                                   "            + tide(wave_time) - tide(flow_time)",
                                   "    tide(flow_time) =  " + free_real(s.tide_flow) + " tide(wave_time) =  " +
                                       free_real(s.tide_wave) + "  m");
      shift = s.tide_wave - s.tide_flow;
    }
    // The level itself is interpolated, so that a wave cell the interpolation leaves alone keeps the last
    // level it was given.
    const float gravinv = f.gravinv;
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nd; ++i) flow(i) = f.p(i) * gravinv + shift;
    interp_scal_flwav(flow, fw.etaw, 3);
  }

  // Current, without the wave mass-flux velocity, turned into wave-grid axes.
  float* uw = fw.uw.data();
  float* vw = fw.vw.data();
  if (z.ivel_f2w == 0) {
    diag_lib::diag_print_message("   vel(wave_time,wave_grid)=0.0");
    each_wave_cell(nxy, [&](std::size_t k) { uw[k] = vw[k] = 0.0f; });
  } else if (z.ivel_f2w == 1) {
    diag_lib::diag_print_message("   vel(wave_time,wave_grid)=vel(flow_time,flow_grid)");
    const bool flux = f.us.allocated() && f.vs.allocated();
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nd; ++i) {
      wf.ucurfl(i) = f.u(i) - (flux ? f.us(i) : 0.0f);
      wf.vcurfl(i) = f.v(i) - (flux ? f.vs(i) : 0.0f);
    }
    // Turned before the interpolation (both are linear), so that a wave cell the interpolation leaves
    // alone keeps the current it was last given, in wave-grid axes.
    const float a = (g.gridangle - ww.azimw) * deg2rad_f;
    const float ca = std::cos(a), sa = std::sin(a);
    array1<float> vflow("setwave.vflow");
    vflow.allocate(nd);
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nd; ++i) {
      flow(i) = ca * wf.ucurfl(i) - sa * wf.vcurfl(i);
      vflow(i) = sa * wf.ucurfl(i) + ca * wf.vcurfl(i);
    }
    interp_vec_flwav(flow, vflow, fw.uw, fw.vw, 1);
  }

  // Total depth; a dry cell (the test is strict: exactly hdry is wet) gets no level and no current. The
  // wave model's depth changes only where the cell is well wet.
  const float hdry = f.hdry;
  const bool depth = z.izb_f2w > 0;
  float* htotw = fw.htotw.data();
  float* wt = weight.data();
  float* eta_wav = wd.eta_wav.data();
  float* ucur_wav = wd.ucur_wav.data();
  float* vcur_wav = wd.vcur_wav.data();
  float* dep_wav = wd.dep_wav.data();
  each_wave_cell(nxy, [&](std::size_t k) {
    htotw[k] = depw[k] + etaw[k];
    if (hdry > htotw[k] || wt[k] < 0.001f) {
      htotw[k] = 1.0e-5f;
      wt[k] = 0.0f;
      etaw[k] = uw[k] = vw[k] = 0.0f;
    }
    ucur_wav[k] = uw[k];
    vcur_wav[k] = vw[k];
    eta_wav[k] = etaw[k];
    if (depth && wt[k] > 0.95f) dep_wav[k] = depw[k];
  });

  diag_lib::diag_console_line(" Flow-to-wave interpolation complete");
  diag_lib::diag_console_line(" ");
}

void getwave() {
  const steering_def_t& s = steering_def;
  steering_def_t& sw = steering_def;
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  wave_wavegrid_def_t& ww = wave_wavegrid_def;
  wave_flowgrid_def_t& wf = wave_flowgrid_def;
  const flow_wavegrid_def_t& fw = flow_wavegrid_def;
  const wave_def_t& wd = wave_def;
  const int nx = ww.nx, ny = ww.ny;

  diag_lib::diag_console_line(" Starting wave-to-flow interpolation");
  diag_lib::diag_console_line("  imod=" + ffmt::i(wd.imod, 3));
  sw.wavindex = wd.wave_index;
  diag_lib::diag_console_line("  Wave index = " + ffmt::i(s.wavindex, 10));
  if (s.wavindex > 10000000) {
    int yr = 0, mo = 0, dy = 0, hr = 0, mi = 0, se = 0;
    bool ok = false;
    time_lib::index2calendar(s.wavindex, yr, mo, dy, hr, mi, se, ok);
    diag_lib::diag_console_line("  Wave date = " + ffmt::i(yr, 4) + " " + ffmt::i(mo, 2) + " " + ffmt::i(dy, 2) +
                                " " + ffmt::i(hr, 2) + " " + ffmt::i(mi, 2) + " " + ffmt::i(se, 2));
  }

  // Grid cell (i, j) from its cell of the pass's local frame; the forcing turned by the pass's quarter
  // turns into grid axes (exact swaps, no trigonometry).
  const int imod = wd.imod;
  const float rhow = f.rhow;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nx; ++i)
    for (int j = 1; j <= ny; ++j) {
      int a = 0, b = 0;
      wave_lib::local_of(imod, nx, ny, i, j, a, b);
      ww.hgtw(i, j) = wd.hgt_wav(a, b);
      ww.perw(i, j) = std::max(wd.per_wav(a, b), 1.0f);
      const float d = wd.dir_wav(a, b) * deg2rad_f;
      ww.dirxw(i, j) = std::cos(d);
      ww.diryw(i, j) = std::sin(d);
      const auto flag = static_cast<float>(wd.ibr_wav(a, b));
      ww.brkw(i, j) = std::max(flag, 0.0f);
      ww.dissw(i, j) = -rhow * wd.diss_wav(a, b) * flag;
      const float fx = wd.fx_wav(a, b), fy = wd.fy_wav(a, b);
      switch (imod) {
        case 1: ww.fxw(i, j) = -fy, ww.fyw(i, j) = fx; break;
        case 2: ww.fxw(i, j) = -fx, ww.fyw(i, j) = -fy; break;
        case 3: ww.fxw(i, j) = fy, ww.fyw(i, j) = -fx; break;
        default: ww.fxw(i, j) = fx, ww.fyw(i, j) = fy; break;
      }
    }

  if (f.waveflux) stokes_stress();

  // Breaking index: cleared where the dissipation is small, then spread from dry cells while smoothed.
  const float hdry = f.hdry;
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i)
      if (ww.dissw(i, j) <= s.brkdissmin) ww.brkw(i, j) = 0.0f;
  for (int p = 1; p <= s.nsmoothbrk; ++p) {
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i)
        if (fw.htotw(i, j) <= hdry) ww.brkw(i, j) = 1.0f;
    smooth_wavegrid_scal(ww.brkw, 1, 0);
  }
  if (s.nsmoothdiss > 0) smooth_wavegrid_scal(ww.dissw, s.nsmoothdiss, 0);
  if (s.nsmoothstr > 0) smooth_wavegrid_vec(ww.fxw, ww.fyw, s.nsmoothstr);
  // The forcing acts only where waves break.
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i) {
      ww.fxw(i, j) *= ww.brkw(i, j);
      ww.fyw(i, j) *= ww.brkw(i, j);
    }
  if (s.nsmoothper > 0) smooth_wavegrid_scal(ww.perw, s.nsmoothper, 0);
  // The roller adds its stress to the forcing and its dissipation to the breaking dissipation.
  if (rol_def.calc_roller) rol_solve();

  interp_vec_wavfl(ww.fxw, ww.fyw, wf.wavestrx2, wf.wavestry2);
  interp_scal_wavfl(ww.hgtw, wf.Whgt2);
  interp_scal_wavfl(ww.perw, wf.Wper2);
  interp_vec_wavfl(ww.dirxw, ww.diryw, wf.wunitx2, wf.wunity2);
  interp_scal_wavfl(ww.brkw, wf.wavebrk2);
  interp_scal_wavfl(ww.dissw, wf.wavediss2);

  const int nc = g.ncells;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    wf.Whgt2(i) = std::max(wf.Whgt2(i), 0.0f);
    wf.wavebrk2(i) = std::max(wf.wavebrk2(i), 0.0f);
    wf.Wper2(i) = std::max(wf.Wper2(i), 1.0f);
  }

  // Wave-grid axes to flow-grid axes; the direction vectors are renormalised by the steering cycle.
  const float turn = g.gridangle - ww.azimw;
  rotate_vector(2, g.ncellsD, turn, wf.wavestrx2, wf.wavestry2);
  rotate_vector(2, g.ncellsD, turn, wf.wunitx2, wf.wunity2);
  diag_lib::diag_console_line(" Wave-to-flow interpolation complete");
}

void stokes_stress() {
  const wave_wavegrid_def_t& ww = wave_wavegrid_def;
  wave_wavegrid_def_t& wo = wave_wavegrid_def;
  const flow_wavegrid_def_t& fw = flow_wavegrid_def;
  const rol_def_t& r = rol_def;
  const int nx = ww.nx, ny = ww.ny;
  if (nx < 3 || ny < 3) return;
  const float grav = flow_def.grav, rhow = flow_def.rhow;
  array2<float> sxx("stokes.sxx"), sxy("stokes.sxy"), syy("stokes.syy");
  sxx.allocate(nx, ny);
  sxy.allocate(nx, ny);
  syy.allocate(nx, ny);
  for (int iy = 1; iy <= ny; ++iy)
    for (int ix = 1; ix <= nx; ++ix) {
      const float h = fw.htotw(ix, iy), hgt = ww.hgtw(ix, iy);
      if (h < 0.01f || hgt < 1.0e-4f) continue;  // the arrays start at zero
      const float theta = std::atan2(ww.diryw(ix, iy), ww.dirxw(ix, iy));
      float c = 0.0f, cg = 0.0f, sig = 0.0f, k = 0.0f;
      wave_lib::wccg(theta, h, fw.uw(ix, iy), fw.vw(ix, iy), twopi_f / ww.perw(ix, iy), c, cg, sig, k);
      const float cph = (twopi_f / k) / ww.perw(ix, iy);
      const float e = rhow * 0.0625f * grav * hgt * hgt;
      const float us = e * ww.dirxw(ix, iy) / (h * rhow * cph);
      const float vs = e * ww.diryw(ix, iy) / (rhow * h * cph);
      sxx(ix, iy) = h * us * us;
      sxy(ix, iy) = h * us * vs;
      syy(ix, iy) = h * vs * vs;
    }
  for (int iy = 2; iy <= ny - 1; ++iy)
    for (int ix = 2; ix <= nx - 1; ++ix) {
      const float sx = r.roller_spanx(ix), sy = r.roller_spany(iy);
      wo.fxw(ix, iy) = ww.fxw(ix, iy) - (sxx(ix + 1, iy) - sxx(ix - 1, iy)) / sx - (sxy(ix, iy + 1) - sxy(ix, iy - 1)) / sy;
      wo.fyw(ix, iy) = ww.fyw(ix, iy) - (syy(ix, iy + 1) - syy(ix, iy - 1)) / sy - (sxy(ix + 1, iy) - sxy(ix - 1, iy)) / sx;
    }
}

}  // namespace zefrin
