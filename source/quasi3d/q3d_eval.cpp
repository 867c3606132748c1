// Per-cell evaluations of the quasi-3D component and the surface stress of one cell. Everything runs on the
// calling thread and visits the cells in index order.
#include <cmath>

#include "flow/flow_def.h"
#include "flow/flow_lib.h"
#include "flow/flow_waves.h"
#include "formulas/fric_lib.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "meteorological/met_lib.h"
#include "quasi3d/q3d_def.h"
#include "quasi3d/q3d_lib.h"
#include "quasi3d/quasi3d.h"
#include "roller/rol_def.h"
#include "sediment/sed_def.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/math_const.h"

namespace zefrin {

namespace {

using namespace q3d_lib;

// Everything the evaluations derive for one cell.
struct q3d_cell {
  float h = 0.0f;
  float uc = 0.0f, vc = 0.0f;        // current relative to the wave mass flux
  float taubx = 0.0f, tauby = 0.0f;  // bed stress, Pa
  float tausx = 0.0f, tausy = 0.0f;  // surface stress, Pa
  float ustars = 0.0f;               // surface friction velocity
  float evmean = 0.0f, nub = 0.0f, alpha = 0.0f;
  float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f, mx = 0.0f, my = 0.0f, lambda = 0.0f;
  float wx = 0.0f, wy = 0.0f, zsn = 0.0f, z0n = 0.0f, kappa = 0.0f, nx = 0.0f, ny = 0.0f, nb = 0.0f, ns = 0.0f;
};

// Step 1: current relative to the wave mass flux and the bed stress along it.
void cell_bed_stress(int i, q3d_cell& c) {
  const flow_def_t& fd = flow_def;
  c.h = fd.h(i);
  float m = 0.0f;
  fric_lib::bed_current_wave_stress(fric_def.taubm(i), fd.u(i), fd.v(i), fd.us(i), fd.vs(i), c.uc, c.vc, m, c.taubx,
                                    c.tauby);
}

// Step 2: the wave boundary-layer streaming stress against the wave direction.
void cell_streaming(int i, q3d_cell& c) {
  if (!fric_def.bblstream) return;
  const wave_flowgrid_def_t& w = wave_flowgrid_def;
  const float ts =
      fric_lib::fric_streaming_stress(flow_def.rhow, fric_def.rough(i), w.Worbrep(i), w.Wper(i), w.Wlen(i));
  c.taubx -= w.wunitx(i) * ts;
  c.tauby -= w.wunity(i) * ts;
}

// Step 3: surface stress in Pa from wave breaking and wind. The wind stresses of the meteorological fields are
// kinematic (m^2/s^2) and are taken to Pa before they join the wave part. The wave part divides by the depth,
// taken at least hmin so that a dry cell gives a finite stress.
void cell_surface_stress(int i, float& taux, float& tauy, float& ustars) {
  const flow_def_t& fd = flow_def;
  const met_def_t& md = met_def;
  taux = 0.0f;
  tauy = 0.0f;
  if (waves_on_flow_grid()) {
    const wave_flowgrid_def_t& w = wave_flowgrid_def;
    const rol_def_t& r = rol_def;
    const float h = std::max(fd.h(i), fd.hmin);
    const float er = w.Eroller.allocated() ? w.Eroller(i) : 0.0f;
    const float d = q3d_def.evsurffac * q3d_lib::q3d_surface_dissipation(w.wavediss(i), er, h, fd.grav, r.calc_roller,
                                                                          r.roller_eff_coef, r.roller_diss_coef) /
                    std::sqrt(fd.grav * h);
    const float m = 0.5f * w.Whgt(i) / 1.4142135f / h;
    taux = w.wunitx(i) * d * m;
    tauy = d * w.wunity(i) * m;
  }
  float wtx = 0.0f, wty = 0.0f;  // kinematic wind stress
  if (md.windlagrangian == 0) {
    if (md.windcurve) {
      wtx = md.tauwindxcurve;
      wty = md.tauwindycurve;
    } else if (md.windfield) {
      wtx = md.tauwindx(i);
      wty = md.tauwindy(i);
    }
  } else if (md.windcurve || md.windfield) {
    const float wx = md.windcurve ? md.windxcurve : md.windx(i);
    const float wy = md.windcurve ? md.windycurve : md.windy(i);
    const float cf = md.tauwindcoef(i) / geo_def.areap(i);
    wtx = (wx - fd.u(i) + fd.us(i)) * cf;
    wty = (wy - fd.v(i) + fd.vs(i)) * cf;
  }
  taux += fd.rhow * wtx;
  tauy += fd.rhow * wty;
  ustars = std::sqrt(std::sqrt(taux * taux + tauy * tauy) / fd.rhow);
}

// Steps 3 to 5: surface stress, mean eddy viscosity and the surf-zone coefficients (quad: the surface-quadratic
// family whatever isurfzone says).
void cell_surf_zone(int i, q3d_cell& c, bool quad) {
  cell_surface_stress(i, c.tausx, c.tausy, c.ustars);
  c.evmean = q3d_eddyvert_mean(c.h, fric_def.taubm(i), c.ustars);
  if (quad) {
    q3d_flow_coef_surfquad(c.h, c.tausx, c.tausy, c.taubx, c.tauby, c.evmean, c.ax, c.ay, c.bx, c.by);
  } else {
    q3d_eddyvert_bottom_slope(c.h, wave_flowgrid_def.Whgt(i), c.evmean, c.nub, c.alpha);
    q3d_flow_coef_surflog(c.h, c.tausx, c.tausy, c.taubx, c.tauby, c.nub, c.alpha, c.ax, c.ay, c.bx, c.by, c.mx, c.my,
                          c.lambda);
  }
}

// Step 6: the coefficients outside the surf zone.
void cell_outer(int i, q3d_cell& c) {
  const flow_def_t& fd = flow_def;
  const met_def_t& md = met_def;
  const q3d_def_t& q = q3d_def;
  if (md.windfield) {
    c.wx = md.windx(i) - c.uc;
    c.wy = md.windy(i) - c.vc;
  } else {
    c.wx = md.windxcurve - c.uc;
    c.wy = md.windycurve - c.vc;
  }
  c.zsn = met_lib::wind_normrough(c.wx, c.wy);
  c.z0n = fric_lib::fric_normaprough(fric_def.uelwc(i), fd.uv(i), fric_def.cfrict(i));
  if (q.itransverse > 0) {
    c.kappa = flow_lib::streamwise_curvature(c.uc, c.vc, fd.uv(i), fd.dux(i), fd.duy(i), fd.dvx(i), fd.dvy(i));
    q3d_flow_normal(c.h, c.uc, c.vc, fd.fcor(i), c.z0n, c.kappa, c.nx, c.ny);
  } else {
    c.nx = 0.0f;
    c.ny = 0.0f;
  }
  if (q.istreamwise == streamwise_power) {
    c.nb = fric_lib::fric_conv_nlength2pow(c.z0n);
    c.ns = fric_lib::fric_conv_nlength2pow(c.zsn);
  }
}

// The surf-zone test of the dispersion and profile routines.
bool in_surf_zone(int i) { return waves_on_flow_grid() && wave_flowgrid_def.wavediss(i) > 0.001f; }

// Steps of the dispersion and profile routines; true on the surf-zone path.
bool cell_dispersion_steps(int i, q3d_cell& c) {
  cell_bed_stress(i, c);
  if (zefrin_def.noptset >= optset_inline_waves) cell_streaming(i, c);
  if (in_surf_zone(i)) {
    cell_surf_zone(i, c, q3d_def.isurfzone == surfzone_quadratic);
    return true;
  }
  cell_outer(i, c);
  return false;
}

// Surface deviation of the cell's family into udsx(i), udsy(i); nothing outside the surf zone without a
// streamwise profile.
void cell_surface_deviation(int i, const q3d_cell& c, bool surf) {
  q3d_def_t& q = q3d_def;
  if (surf) {
    if (q.isurfzone == surfzone_quadratic)
      q3d_flow_uds_surfquad(c.ax, c.ay, c.bx, c.by, q.udsx(i), q.udsy(i));
    else
      q3d_flow_uds_surflog(c.ax, c.ay, c.bx, c.by, c.mx, c.my, c.lambda, q.udsx(i), q.udsy(i));
  } else if (q.istreamwise == streamwise_log) {
    q3d_flow_uds_logloglin(c.uc, c.vc, c.nx, c.ny, c.z0n, c.wx, c.wy, c.zsn, q.udsx(i), q.udsy(i));
  } else if (q.istreamwise == streamwise_power) {
    q3d_flow_uds_powpowlin(c.uc, c.vc, c.nx, c.ny, c.nb, c.wx, c.wy, c.ns, q.udsx(i), q.udsy(i));
  }
}

}  // namespace

void surface_windwave_stress(int i, float& taux, float& tauy, float& ustars) {
  cell_surface_stress(i, taux, tauy, ustars);
}

void q3d_velpro(int i, int nz, view1<const float> sig, q3d_velpro_info& info, view1<float> u, view1<float> v) {
  if (nz <= 0) return;
  if (flow_def.iwet(i) == 0) {
    for (int k = 1; k <= nz; ++k) {
      u(k) = 0.0f;
      v(k) = 0.0f;
    }
    return;
  }
  const float kappa = info.kappa;
  info = q3d_velpro_info{};
  info.kappa = kappa;
  const q3d_def_t& q = q3d_def;
  q3d_cell c;
  const bool surf = cell_dispersion_steps(i, c);
  info.uc = c.uc;
  info.vc = c.vc;
  if (surf) {
    info.evmean = c.evmean;
    if (q.isurfzone == surfzone_quadratic) {
      info.nub = c.evmean;
      info.alpha = 0.0f;
      q3d_velpro_surfquad(nz, sig, c.uc, c.vc, c.ax, c.ay, c.bx, c.by, u, v);
      info.code = 3;
    } else {
      info.nub = c.nub;
      info.alpha = c.alpha;
      q3d_velpro_surflog(nz, sig, c.uc, c.vc, c.ax, c.ay, c.bx, c.by, c.mx, c.my, c.lambda, u, v);
      info.code = 4;
    }
    return;
  }
  info.wx = c.wx;
  info.wy = c.wy;
  info.z0n = c.z0n;
  info.zsn = c.zsn;
  if (q.itransverse > 0) {
    info.kappa = c.kappa;
    info.nx = c.nx;
    info.ny = c.ny;
  }
  if (q.istreamwise == streamwise_log) {
    q3d_velpro_logloglin(nz, sig, c.uc, c.vc, c.nx, c.ny, c.z0n, c.wx, c.wy, c.zsn, u, v);
    info.code = 1;
  } else if (q.istreamwise == streamwise_power) {
    q3d_velpro_powpowlin(nz, sig, c.uc, c.vc, c.nx, c.ny, c.nb, c.wx, c.wy, c.ns, u, v);
    info.code = 2;
  }
}

void q3d_vel_lay() {
  q3d_def_t& q = q3d_def;
  for (int i = 1; i <= geo_def.ncells; ++i) {
    q3d_velpro_info info;
    q3d_velpro(i, q.nq3dlay, q.zlay.view(), info, q3d_column(q.ulay, i), q3d_column(q.vlay, i));
  }
}

void q3d_flow() {
  q3d_def_t& q = q3d_def;
  for (int i = 1; i <= geo_def.ncells; ++i) {
    if (flow_def.iwet(i) == 0) {
      q.dispxx(i) = 0.0f;
      q.dispxy(i) = 0.0f;
      q.dispyy(i) = 0.0f;
      continue;
    }
    q3d_cell c;
    const bool surf = cell_dispersion_steps(i, c);
    if (surf) {
      if (q.isurfzone == surfzone_quadratic)
        q3d_flow_disp_surfquad(c.h, c.ax, c.ay, c.bx, c.by, q.dispxx(i), q.dispxy(i), q.dispyy(i));
      else
        q3d_flow_disp_surflog(c.h, c.ax, c.ay, c.bx, c.by, c.mx, c.my, c.lambda, q.dispxx(i), q.dispxy(i),
                              q.dispyy(i));
    } else if (q.istreamwise == streamwise_log) {
      q3d_flow_disp_logloglin(c.h, c.uc, c.vc, c.nx, c.ny, c.z0n, c.wx, c.wy, c.zsn, q.dispxx(i), q.dispxy(i),
                              q.dispyy(i));
    } else if (q.istreamwise == streamwise_power) {
      q3d_flow_disp_powpowlin(c.h, c.uc, c.vc, c.nx, c.ny, c.nb, c.wx, c.wy, c.ns, q.dispxx(i), q.dispxy(i),
                              q.dispyy(i));
    }
    if (q.q3dwavcur) {
      cell_surface_deviation(i, c, surf);
      q3d_flow_wavcur(c.h, q.udsx(i), q.udsy(i), flow_def.us(i), flow_def.vs(i), q.dispxx(i), q.dispxy(i),
                      q.dispyy(i));
    }
    // A coefficient the formulas could not give (a zero roughness, say) must not reach the boundaries'
    // force balance.
    for (float* d : {&q.dispxx(i), &q.dispxy(i), &q.dispyy(i)})
      if (!std::isfinite(*d)) *d = 0.0f;
  }
}

void q3d_flow_vel_surface(array1<float>& su, array1<float>& sv) {
  q3d_def_t& q = q3d_def;
  for (int i = 1; i <= geo_def.ncells; ++i) {
    if (flow_def.iwet(i) == 0) {
      su(i) = 0.0f;
      sv(i) = 0.0f;
      continue;
    }
    q3d_cell c;
    cell_bed_stress(i, c);
    const bool surf = zefrin_def.noptset >= optset_inline_waves;
    if (surf) {
      cell_streaming(i, c);
      cell_surf_zone(i, c, q.isurfzone == surfzone_quadratic);
    } else {
      cell_outer(i, c);
    }
    cell_surface_deviation(i, c, surf);
    su(i) = c.uc + q.udsx(i);
    sv(i) = c.vc + q.udsy(i);
  }
}

void q3d_flow_vel_weighted(array1<float>& eu, array1<float>& ev) {
  q3d_def_t& q = q3d_def;
  q.udsy.fill(0.0f);
  for (int i = 1; i <= geo_def.ncells; ++i) {
    if (flow_def.iwet(i) == 0) {
      eu(i) = 0.0f;
      ev(i) = 0.0f;
      continue;
    }
    q3d_cell c;
    cell_bed_stress(i, c);
    cell_streaming(i, c);
    cell_surf_zone(i, c, q.isurfzone == surfzone_quadratic);
    const float wk = twopi_f / wave_flowgrid_def.Wlen(i);
    float ex = 0.0f, ey = 0.0f;
    if (q.isurfzone == surfzone_quadratic)
      q3d_flow_ude_surfquad(c.h, c.ax, c.ay, c.bx, c.by, wk, ex, ey);
    else
      q3d_flow_ude_surflog(c.h, c.ax, c.ay, c.bx, c.by, c.mx, c.my, c.lambda, wk, ex, ey);
    eu(i) = c.uc + ex;
    ev(i) = c.vc + ey;
  }
}

void q3d_sed() {
  q3d_def_t& q = q3d_def;
  const sed_def_t& sd = sed_def;
  for (int i = 1; i <= geo_def.ncells; ++i) {
    if (flow_def.iwet(i) == 0) {
      for (int k = 1; k <= sd.nsed; ++k) {
        q.sedq3dx(i, k) = 0.0f;
        q.sedq3dy(i, k) = 0.0f;
      }
      continue;
    }
    q3d_cell c;
    cell_bed_stress(i, c);
    cell_surf_zone(i, c, true);
    for (int k = 1; k <= sd.nsed; ++k)
      q3d_sed_surfquad(c.h, c.ax, c.ay, c.bx, c.by, sd.Crefk(i, k), sd.wsfall(k), sd.epsvk(i, k), q.sedq3dx(i, k),
                       q.sedq3dy(i, k));
  }
}

}  // namespace zefrin
