// Boundary treatment of the momentum and pressure-correction systems of an outer iteration: the open
// strings of every kind, cross-shore strings, walls and dry cells, then the structures.
//
// Each system is completed kind by kind through one switch per system (uv_strings, pp_strings), so a kind
// that gains its forcing only needs its case there.
#include <algorithm>
#include <cmath>
#include <utility>

#include "boundaries/bnd_apply.h"
#include "boundaries/bnd_def.h"
#include "boundaries/boundaries.h"
#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "flow/flow_def.h"
#include "flow/flow_system.h"
#include "flow/flow_waves.h"
#include "formulas/fric_lib.h"
#include "friction/fric_def.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"
#include "geospatial/geo_views.h"
#include "schemes/comp_lib.h"
#include "steering/wave_flowgrid_def.h"
#include "structures/structures.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// Ghost value of a cell quantity carrying its unit discharge across the face; 0 behind a dry cell. The
// ghost depth is floored at the minimum depth, so a ghost that has just dried cannot blow the value up.
float depth_ratio(float phi, int i, int nb) {
  const flow_def_t& f = flow_def;
  return static_cast<float>(f.iwet(i)) * phi * f.h(i) / std::max(f.h(nb), f.hmin);
}

// Face coefficient of an open face, computed afresh (the assembled one may already be moved).
float open_coef(int k, int i) {
  const flow_def_t& f = flow_def;
  return comp_lib::upwindcoef(f.visk(k, i) * f.hk(k, i) * geo_def.dsxy(k, i), f.flux(k, i));
}

// Normal velocity of the face flux, outward positive; the face depth is floored at the minimum depth.
float face_velocity(int k, int i) {
  const flow_def_t& f = flow_def;
  return f.flux(k, i) / (geo_def.ds(k, i) * std::max(f.hk(k, i), f.hmin));
}

// Fixes both components at the ghost value along the outward normal of an oblique face.
void fix_normal(const uv_system& s, int k, int i, int nb, float a, float un) {
  s.u(nb) = geo_def.fnx(k, i) * un;
  s.v(nb) = geo_def.fny(k, i) * un;
  s.su(i) += a * s.u(nb);
  s.sv(i) += a * s.v(nb);
}

// Velocity balance at an open face of a single water-level string with damping: bed friction plus damping
// against the forcing, water-level slope, Coriolis and viscous terms, relative to the wave mass flux.
float damped_u(int i) {
  const flow_def_t& f = flow_def;
  float uyy = 0.0f;
  der_lib::dy2d(der_def.gopwet, i, f.duy, uyy);
  const float den = std::max(fric_def.cfrict(i) * f.uv(i) + bnd_def.veldamp, 1e-6f);
  return (forcex(i) + f.h(i) * (f.fcor(i) * f.v(i) - f.dpx(i) - f.vis(i) * uyy)) / den + f.us(i);
}
float damped_v(int i) {
  const flow_def_t& f = flow_def;
  float vxx = 0.0f;
  der_lib::dx2d(der_def.gopwet, i, f.dvx, vxx);
  const float den = std::max(fric_def.cfrict(i) * f.uv(i) + bnd_def.veldamp, 1e-6f);
  return (forcey(i) + f.h(i) * (-f.dpy(i) - f.fcor(i) * f.u(i) - f.vis(i) * vxx)) / den + f.vs(i);
}

// Momentum condition of the open strings of one kind, strings in record order.
void uv_strings(const uv_system& s, int kind) {
  bnd_def_t& b = bnd_def;
  auto openwse = [&s](const auto& r) { bnd_vel_openwse(s, r.ncells, r.cells, r.faces); };
  auto openwsevel = [&s](const auto& r) { bnd_vel_openwsevel(s, r.ncells, r.cells, r.faces, r.ubnd, r.vbnd); };
  switch (kind) {
    case bnd_kind_flux:
      each_string(b.fluxbnd, b.nflux, [&s](const auto& r) { bnd_vel_flux(s, r.ncells, r.cells, r.faces); });
      break;
    case bnd_kind_tidal: each_string(b.tidalbnd, b.ntidal, openwse); break;
    case bnd_kind_singlewse:
      each_string(b.singlewsebnd, b.nsinglewse,
                  [&s](const auto& r) { bnd_vel_openwse_test(s, r.ncells, r.cells, r.faces); });
      break;
    case bnd_kind_multiwse: each_string(b.multiwsebnd, b.nmultiwse, openwse); break;
    case bnd_kind_multiwsevel: each_string(b.multiwsevelbnd, b.nmultiwsevel, openwsevel); break;
    case bnd_kind_xshore:
      // Cross-shore faces need spu and spv: they come after the per-cell loop (bound_uv).
      break;
    case bnd_kind_nestwse: each_string(b.nestwsebnd, b.nnestwse, openwse); break;
    case bnd_kind_nestwsevel: each_string(b.nestwsevelbnd, b.nnestwsevel, openwsevel); break;
    case bnd_kind_tdbwse: each_string(b.tdbwsebnd, b.ntdbwse, openwse); break;
    case bnd_kind_tdbwsevel: each_string(b.tdbwsevelbnd, b.ntdbwsevel, openwsevel); break;
    default: break;
  }
}

// Pressure-correction condition of the open strings of one kind, strings in record order; kinds with a
// set-up switch impose the adjusted level when it is on.
void pp_strings(const pp_system& s, int kind) {
  bnd_def_t& b = bnd_def;
  auto level = [&s](auto& r) { bnd_pp(s, r.ncells, r.cells, r.faces, level_with_setup(r)); };
  auto plain = [&s](const auto& r) { bnd_pp(s, r.ncells, r.cells, r.faces, r.wsebnd); };
  switch (kind) {
    case bnd_kind_flux:
      // No coupling across a flux face: its discharge reaches the cell through the face flux.
      each_string(b.fluxbnd, b.nflux, [&s](const auto& r) {
        for (int j = 1; j <= r.ncells; ++j) s.acoef(r.faces(j), r.cells(j)) = 0.0f;
      });
      break;
    case bnd_kind_tidal: each_string(b.tidalbnd, b.ntidal, level); break;
    case bnd_kind_singlewse: each_string(b.singlewsebnd, b.nsinglewse, level); break;
    case bnd_kind_multiwse: each_string(b.multiwsebnd, b.nmultiwse, plain); break;
    case bnd_kind_multiwsevel: each_string(b.multiwsevelbnd, b.nmultiwsevel, plain); break;
    case bnd_kind_xshore:
      xshore_wse();
      xshore_pp(s);
      break;
    case bnd_kind_nestwse: each_string(b.nestwsebnd, b.nnestwse, plain); break;
    case bnd_kind_nestwsevel: each_string(b.nestwsevelbnd, b.nnestwsevel, plain); break;
    case bnd_kind_tdbwse: each_string(b.tdbwsebnd, b.ntdbwse, level); break;
    case bnd_kind_tdbwsevel: each_string(b.tdbwsevelbnd, b.ntdbwsevel, level); break;
    default: break;
  }
}

// Orientation of a cross-shore string from its middle cell's open face: true when that face is east or
// west (the string carries x velocities and runs along y).
bool xshore_east_west(const xshore_bnd_type& r) {
  const int m = std::max(1, r.ncells / 2);
  const int d = geo_def.facedir(r.faces(m), r.cells(m));
  return d == 2 || d == 4;
}

// The rows of cross-shore string cells after xshore_uv: at a face without outflow the velocity of the
// along-string balance fixes only the normal component's row; the tangential ghost, and both at an outflow
// face, follow by depth ratio. The face coefficient is released.
//
// A face without flow takes the balance velocity, as the pressure side and the ghost levels treat it with
// the inflow faces. Released instead, it kept the velocity of the cell: from rest, and wherever the balance
// is near 0 (beyond a breaker line), a face went from released to fixed and back between iterations, and a
// beach with strings over whole rows stopped as divergent within two minutes of flow.
void xshore_uv_rows(const uv_system& sys) {
  const flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  int& first = bnd_def.xshore_first_inflow;
  if (fd.iter <= 1) first = 0;
  for (int s = 1; s <= bnd_def.nxshore; ++s) {
    const xshore_bnd_type& r = bnd_def.xshorebnd(s);
    for (int j = 1; j <= r.ncells; ++j) {
      const int i = r.cells(j), k = r.faces(j), nb = g.cell2cell(k, i);
      if (fd.iwet(i) == 0) continue;
      const float a = open_coef(k, i);
      const bool inflow = fd.flux(k, i) <= 0.0f;
      if (inflow && first == 0) first = fd.iter;
      const int side = g.facedir(k, i);
      if (side == 2 || side == 4) {
        if (inflow) {
          sys.u(nb) = r.uxs(j);
          sys.su(i) += a * r.uxs(j);
          sys.spu(i) -= a;
          sys.v(nb) = depth_ratio(sys.v(i), i, nb);
        } else {
          sys.u(nb) = depth_ratio(sys.u(i), i, nb);
          sys.v(nb) = depth_ratio(sys.v(i), i, nb);
        }
      } else {
        if (inflow) {
          sys.v(nb) = r.vxs(j);
          sys.sv(i) += a * r.vxs(j);
          sys.spv(i) -= a;
          sys.u(nb) = depth_ratio(sys.u(i), i, nb);
        } else {
          sys.u(nb) = depth_ratio(sys.u(i), i, nb);
          sys.v(nb) = depth_ratio(sys.v(i), i, nb);
        }
      }
      sys.acoef(k, i) = 0.0f;
    }
  }
}

}  // namespace

void bnd_vel_flux(const uv_system& s, int n, const array1<int>& cells, const array1<int>& faces) {
  for (int j = 1; j <= n; ++j) {
    const int i = cells(j), k = faces(j), nb = geo_def.cell2cell(k, i);
    const float a = open_coef(k, i);
    s.su(i) += a * s.u(nb);
    s.sv(i) += a * s.v(nb);
    s.sp(i) -= a;
    s.acoef(k, i) = 0.0f;
  }
}

void bnd_vel_openwse(const uv_system& s, int n, const array1<int>& cells, const array1<int>& faces) {
  const geo_def_t& g = geo_def;
  for (int j = 1; j <= n; ++j) {
    const int i = cells(j), k = faces(j), nb = g.cell2cell(k, i);
    const float a = open_coef(k, i);
    const float un = face_velocity(k, i);
    if (std::fabs(g.fny(k, i)) > 0.9999f) {
      s.u(nb) = depth_ratio(s.u(i), i, nb);
      s.v(nb) = g.fny(k, i) * un;
      s.sv(i) += a * s.v(nb);
    } else if (std::fabs(g.fnx(k, i)) > 0.9999f) {
      s.u(nb) = g.fnx(k, i) * un;
      s.v(nb) = depth_ratio(s.v(i), i, nb);
      s.su(i) += a * s.u(nb);
    } else {
      fix_normal(s, k, i, nb, a, un);
    }
    s.sp(i) -= a;
    s.acoef(k, i) = 0.0f;
  }
}

void bnd_vel_openwse_test(const uv_system& s, int n, const array1<int>& cells, const array1<int>& faces) {
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const bool damped = bnd_def.veldamp >= 1e-6f;
  for (int j = 1; j <= n; ++j) {
    const int i = cells(j), k = faces(j), nb = g.cell2cell(k, i);
    const float a = open_coef(k, i);
    const float un = face_velocity(k, i);
    const float fl = f.flux(k, i);
    if (g.npolycells > 0) {
      fix_normal(s, k, i, nb, a, un);
    } else if (std::fabs(g.fny(k, i)) > 0.9999f) {
      s.u(nb) = depth_ratio(s.u(i), i, nb);
      s.v(nb) = (!damped || fl > 0.0f) ? g.fny(k, i) * un : damped_v(i);
      s.sv(i) += a * s.v(nb);
    } else if (std::fabs(g.fnx(k, i)) > 0.9999f) {
      s.u(nb) = (!damped || fl > 0.0f) ? g.fnx(k, i) * un : damped_u(i);
      s.v(nb) = depth_ratio(s.v(i), i, nb);
      s.su(i) += a * s.u(nb);
    } else {
      fix_normal(s, k, i, nb, a, un);
    }
    s.sp(i) -= a;
    s.acoef(k, i) = 0.0f;
  }
}

void bnd_vel_openwsevel(const uv_system& s, int n, const array1<int>& cells, const array1<int>& faces,
                        const array1<float>& ubnd, const array1<float>& vbnd) {
  const flow_def_t& f = flow_def;
  for (int j = 1; j <= n; ++j) {
    const int i = cells(j), k = faces(j), nb = geo_def.cell2cell(k, i);
    const float a = open_coef(k, i);
    if (f.flux(k, i) < 0.0f) {
      // Inflow: the prescribed velocity.
      s.u(nb) = static_cast<float>(f.iwet(i)) * ubnd(j);
      s.v(nb) = static_cast<float>(f.iwet(i)) * vbnd(j);
      s.su(i) += a * s.u(nb);
      s.sv(i) += a * s.v(nb);
      s.sp(i) -= a;
    } else {
      // Outflow: zero gradient of the unit discharge, the face released.
      s.u(nb) = depth_ratio(s.u(i), i, nb);
      s.v(nb) = depth_ratio(s.v(i), i, nb);
    }
    s.acoef(k, i) = 0.0f;
  }
}

void xshore_uv() {
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const bool waves = waves_on_flow_grid();
  const int nsweep = std::max(5, 30 - f.iter * f.iter);
  for (int s = 1; s <= bnd_def.nxshore; ++s) {
    xshore_bnd_type& r = bnd_def.xshorebnd(s);
    const int n = r.ncells;
    if (n < 1) continue;
    const bool ew = xshore_east_west(r);
    array1<float>& w = ew ? r.uxs : r.vxs;
    (ew ? r.vxs : r.uxs).fill(0.0f);
    // Lateral mixing to string neighbour l of cell i (0 behind a dry neighbour).
    auto mixing = [&](int i, int l) {
      const float d = ew ? g.dy(i) : g.dx(i);
      const float dl = ew ? g.dy(l) : g.dx(l);
      return (f.vis(i) + f.vis(l)) * 0.5f * (f.h(i) + f.h(l)) / d / (d + dl) * static_cast<float>(f.iwet(l));
    };
    for (int sweep = 1; sweep <= nsweep; ++sweep) {
      for (int j = 1; j <= n; ++j) {
        const int i = r.cells(j);
        const int gh = g.cell2cell(r.faces(j), i);
        float dsum = 0.0f, wsum = 0.0f;
        if (j > 1) {
          const float d = mixing(i, r.cells(j - 1));
          dsum += d;
          wsum += d * w(j - 1);
        }
        if (j < n) {
          const float d = mixing(i, r.cells(j + 1));
          dsum += d;
          wsum += d * w(j + 1);
        }
        // Bed friction: the drag coefficient times the near-bed speed of the wave-current model, with the
        // wave terms zero where no waves reach the flow grid (flow-only runs among them).
        const float cd = fric_def.cfrict(i);
        const float uc = ew ? r.uxs(j) : f.u(gh), vc = ew ? f.v(gh) : r.vxs(j);
        float bf = 0.0f;
        if (waves) {
          const wave_flowgrid_def_t& wv = wave_flowgrid_def;
          bf = fric_bed(f.h(i), cd, fric_def.rough(i), uc, vc, f.us(i), f.vs(i), wv.Worb(i), wv.Worbrep(i),
                        wv.Wper(i), wv.waveangle(i));
        } else {
          bf = fric_bed(f.h(i), cd, fric_def.rough(i), uc, vc, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        }
        const float src = ew ? forcex(i) : forcey(i);
        w(j) = xshore_update_k(w(j), wsum, dsum, src, cd, bf, f.iwet(i));
      }
    }
  }
}

float xshore_update_k(float w, float wsum, float dsum, float src, float cd, float bf, int wet) {
  const float fric = std::max(bf, cd * xshore_min_speed);
  return (0.5f * w + 0.5f * (wsum + src) / (fric + dsum + 1e-15f)) * static_cast<float>(wet);
}

void xshore_wse() {
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  for (int s = 1; s <= bnd_def.nxshore; ++s) {
    xshore_bnd_type& r = bnd_def.xshorebnd(s);
    const int n = r.ncells;
    if (n < 1) continue;
    r.wsexs(1) = f.p(r.cells(1)) * f.gravinv;
    if (n < 2) continue;
    // A string whose middle face is north or south runs along x.
    const bool along_x = !xshore_east_west(r);
    for (int l = 2; l <= n; ++l) {
      const int a = r.cells(l), b = r.cells(l - 1);
      const float ds = along_x ? g.x(a) - g.x(b) : g.y(a) - g.y(b);
      const float fs = along_x ? forcex(a) + forcex(b) : forcey(a) + forcey(b);
      r.wsexs(l) = r.wsexs(l - 1) + ds * fs / (f.h(a) + f.h(b)) * f.gravinv;
    }
  }
}

void xshore_pp(const pp_system& s) {
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  constexpr int oppside[5] = {0, 3, 4, 1, 2};
  for (int n = 1; n <= bnd_def.nxshore; ++n) {
    xshore_bnd_type& r = bnd_def.xshorebnd(n);
    if (r.outflow.size() != r.ncells) {
      r.outflow.allocate(std::max(r.ncells, 0));
      r.tlink.allocate(std::max(r.ncells, 0));
    }
    for (int j = 1; j <= r.ncells; ++j) {
      const int i = r.cells(j), k = r.faces(j), gh = g.cell2cell(k, i);
      r.outflow(j) = 0;
      r.tlink(j) = 0.0f;
      if (f.flux(k, i) > 0.0f) {
        // Outflow: the ghost's corrected pressure is tied to the cross-shore level with the weight of the
        // cell's opposite side (one face on a Cartesian cell, the sum of both on a telescoping one).
        s.pp(gh) = f.grav * r.wsexs(j) - f.p(gh);
        const int opp = oppside[g.facedir(k, i)];
        float t = 0.0f;
        for (int kk = 1; kk <= g.ncface(i); ++kk)
          if (g.facedir(kk, i) == opp) t += s.acoef(kk, i);
        s.su(i) += t * s.pp(gh);
        s.sp(i) -= t;
        r.outflow(j) = 1;
        r.tlink(j) = t;
      }
      s.acoef(k, i) = 0.0f;
    }
  }
}

void xshore_correct(array1<float>& pp, array2<float>& flux) {
  const geo_def_t& g = geo_def;
  for (int n = 1; n <= bnd_def.nxshore; ++n) {
    const xshore_bnd_type& r = bnd_def.xshorebnd(n);
    const bool linked = r.outflow.size() == r.ncells;
    for (int j = 1; j <= r.ncells; ++j) {
      const int i = r.cells(j), k = r.faces(j), gh = g.cell2cell(k, i);
      if (linked && r.outflow(j) == 1) {
        const float fl = flux(k, i) - r.tlink(j) * (pp(gh) - pp(i));
        flux(k, i) = fl;
        flux(g.face2face(k, i), gh) = -fl;
      } else {
        pp(gh) = pp(i);
      }
    }
  }
}

void bnd_pp(const pp_system& s, int n, const array1<int>& cells, const array1<int>& faces, const array1<float>& wse) {
  const flow_def_t& f = flow_def;
  for (int j = 1; j <= n; ++j) {
    const int i = cells(j), k = faces(j), gh = geo_def.cell2cell(k, i);
    s.pp(gh) = f.grav * wse(j) - f.p(gh);
    const float a = s.acoef(k, i);
    s.sp(i) -= a;
    s.acoef(k, i) = 0.0f;
    s.su(i) += a * s.pp(gh);
  }
}

void uv_wall_and_dry_rows(const uv_system& sys) {
  const flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const bool wallfric = fric_def.wallfric;
  const float wallfac = fric_def.wallfac;
  const geo_views gv;
  const auto iwet = fd.iwet.view();
  const auto hk = fd.hk.view();
  const auto rough = std::as_const(fric_def.rough).view();
  const auto u = sys.u, v = sys.v, su = sys.su, sv = sys.sv, sp = sys.sp, spu = sys.spu, spv = sys.spv;
  // Side-wall friction on every face of wet cell i toward a dry cell (a dry neighbour or a wall's ghost).
  auto wall_faces = [&](int i) {
    const float z0 = rough(i) * wallfac;
    for (int k = 1; k <= gv.ncface(i); ++k) {
      if (iwet(gv.c2c(k, i)) != 0) continue;
      const float dh = gv.ds(k, i) * hk(k, i);
      if (std::fabs(gv.fny(k, i)) > 0.999f) {
        spu(i) -= dh * fric_lib::wall_coef(std::fabs(gv.ry(k, i)), z0) * std::fabs(u(i));
      } else if (std::fabs(gv.fnx(k, i)) > 0.999f) {
        spv(i) -= dh * fric_lib::wall_coef(std::fabs(gv.rx(k, i)), z0) * std::fabs(v(i));
      } else {
        const float d = std::sqrt(gv.rx(k, i) * gv.rx(k, i) + gv.ry(k, i) * gv.ry(k, i));
        const float un = u(i) * gv.fnx(k, i) + v(i) * gv.fny(k, i);
        const float tx = u(i) - gv.fnx(k, i) * un, ty = v(i) - gv.fny(k, i) * un;
        const float c = dh * fric_lib::wall_coef(d, z0) * std::sqrt(tx * tx + ty * ty);
        spu(i) -= c;
        spv(i) -= c;
      }
    }
  };
  // With the step's list of the wet cells beside a dry one, only those look for their wall faces.
  const bool listed = sys.nwallcells >= 0;
  // Each cell writes only its own row and reads its neighbours' wet flags.
  ZEFRIN_OMP(omp parallel num_threads(loop_threads(nc)))
  {
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      if (iwet(i) == 1) {
        spu(i) = sp(i);
        spv(i) = sp(i);
        if (wallfric && !listed) wall_faces(i);
      } else {
        // A dry cell's equations say u = v = 0.
        u(i) = 0.0f;
        v(i) = 0.0f;
        su(i) = 0.0f;
        sv(i) = 0.0f;
        sp(i) = -1.0f;
        spu(i) = -1.0f;
        spv(i) = -1.0f;
      }
    }
    if (wallfric && listed) {
      ZEFRIN_OMP(omp for schedule(static))
      for (int l = 1; l <= sys.nwallcells; ++l) wall_faces(sys.wallcells(l));
    }
  }
}

void bound_uv(const uv_system& sys) {
  // 1. Open strings, kind by kind (cross-shore strings after the per-cell rows).
  for (int kind = bnd_kind_flux; kind <= bnd_kind_tdbwsevel; ++kind) uv_strings(sys, kind);
  // 2. spu and spv with side-wall friction, and the rows of dry cells.
  uv_wall_and_dry_rows(sys);
  // 3. Cross-shore strings.
  if (bnd_def.nxshore > 0) {
    xshore_uv();
    xshore_uv_rows(sys);
  }
  // 4. Structures.
  struct_uv(sys);
}

void pp_dry_rows(const pp_system& sys) {
  const flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const geo_views gv;
  const auto iwet = fd.iwet.view();
  const auto p = fd.p.view();
  const auto acoef = sys.acoef;
  const auto su = sys.su, sp = sys.sp;
  // Each dry cell writes only its own row and reads its neighbours' flags and pressures. A wet ghost cell (an
  // open boundary's water) is a wet neighbour like an active one: a grid that starts dry takes its level
  // from the strings, where the mean over its dry neighbours alone would never let it wet.
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    if (iwet(i) != 0) continue;
    int nwet = 0;
    for (int k = 1; k <= gv.ncface(i); ++k) nwet += iwet(gv.c2c(k, i));
    float s = 0.0f;
    float q = 0.0f;
    for (int k = 1; k <= gv.ncface(i); ++k) {
      const int nb = gv.c2c(k, i);
      float w;
      if (nwet >= 1)
        w = static_cast<float>(iwet(nb));
      else
        w = nb > nc ? 0.0f : gv.dsxy(k, i);
      acoef(k, i) = w;
      q += w * p(nb);
      s += w;
    }
    sp(i) = 0.0f;
    su(i) = q - s * p(i);
  }
}

void bound_pp(const pp_system& sys) {
  // 1. The rows of dry cells.
  pp_dry_rows(sys);
  // 2. Open strings kind by kind, on one thread: a later string may change a row an earlier one wrote.
  for (int kind = bnd_kind_flux; kind <= bnd_kind_tdbwsevel; ++kind) pp_strings(sys, kind);
  // 3. Structures.
  struct_pp(sys);
}

}  // namespace zefrin
