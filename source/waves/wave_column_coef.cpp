// The coefficients of one column's action balance: for one segment and frequency, one row per cell and
// direction bin. The march direction is upwind (the previous column enters the right-hand side); the
// column direction, refraction and diffraction are implicit; the source terms are linearised into the
// diagonal.
#include <algorithm>
#include <cmath>

#include "utilities/math_const.h"
#include "utilities/zefrin_omp.h"
#include "waves/wave_column.h"
#include "waves/wave_column_work.h"
#include "waves/wave_def.h"
#include "waves/wave_source.h"

namespace zefrin::wave_lib {

float akr(int i, int j) {
  const wave_def_t& w = wave_def;
  const std::size_t n = std::min({w.fref_i.size(), w.fref_j.size(), w.fref_ang.size()});
  for (std::size_t m = 0; m < n; ++m)
    if (w.fref_i[m] == i && w.fref_j[m] == j) return w.fref_ang[m];
  return 0.0f;
}

float ckr(int i, int j) {
  const wave_def_t& w = wave_def;
  const std::size_t n = std::min(w.fref_i.size(), w.fref_j.size());
  for (std::size_t m = 0; m < n; ++m)
    if (w.fref_i[m] == i && w.fref_j[m] == j) {
      const int e = static_cast<int>(m) + 1;
      return e <= w.fref_coef.size() ? w.fref_coef(e) : 0.0f;
    }
  return 0.0f;
}

namespace {

// Constants of one call.
struct setab_const {
  int i, j1, j2, n, nb;
  float omega, f, dx, dth;
  float c8, c5, ramp, cwin, cwc, dk, rdir, gw;
  int nc45;
};

// What a cell of the segment gives all its bins: its wind, period ratio, nonlinear weights, height behind,
// mud coefficient, depth, current and the differences across it, breaking rate and turning scale.
struct cell_t {
  int code, jj;
  float uw, thw, wf, dt, h, u, v, dyj, dy, hc, mu, eps_b, fth, phib, cwin, c8, c5;
  int phi;
  float dhx, dhy, dux, duy, dvx, dvy, u_w, u_e, v_b, v_t;
  bool still, wall;        // wall: land ahead (land_ahead)
  float c0, cg0, s0, k0;  // the current-free wave of the cell, one for all bins
};

cell_t cell_quantities(const column_work& cw, const setab_const& s, int j) {
  const wave_def_t& w = wave_def;
  const int i = s.i;
  const float omega = s.omega;
  cell_t c{};
  c.code = w.iactive(i, j);
  c.jj = j - s.j1 + 1;
  float t;
  if (i >= 2) {
    t = w.per_wav(i - 1, j);
  } else {
    t = w.depmax1 < 0.01f ? 1.0f : w.tp_pass;
  }
  cell_wind(i, j, c.uw, c.thw);
  c.wf = s.ramp * c.uw;  // fetch-ramped wind
  const float rp = c.uw > 0.1f ? (twopi_f / (t + 1.0f)) / omega : (twopi_f / t) / omega;
  c.dt = w.dtot(i, j);

  // The nonlinear terms: their strength, and in wind a stronger wind input.
  c.cwin = s.cwin;
  if (w.nonln == 1) {
    if (c.uw > 0.1f) c.cwin = 1.5f * s.cwin;
    const float jnl = c.uw >= 0.1f && w.hs_in < 0.5f ? 1.5f : 10.0f;
    const float strength = snl_strength_k(jnl, rp, c.dt, omega);
    c.c8 = s.c8 * strength;
    c.c5 = s.c5 * strength;
    if (rp < jnl) c.phi = 1;
  }
  c.hc = i == 1 ? w.hs_in : w.hgt_pass(i - 1, j);  // the height behind
  c.mu = mud_coefficient_k(w.mud(i, j), w.imud < 0, omega, c.hc, c.dt);
  c.h = std::max(0.01f, c.dt);
  c.u = w.ucur_loc(i, j);
  c.v = w.vcur_loc(i, j);
  c.dyj = w.dy_loc(j);
  c.dy = diffraction_across_k(s.dk, omega, c.dyj);

  // Corners 1 (i, j), 2 (i+1, j), 3 (i, j+1), 4 (i+1, j+1), unclamped; with land ahead the onshore
  // corners lie on the wall, at the cell's depth.
  c.wall = land_ahead(i, j);
  const float d1 = w.dtot2(i, j), d3 = w.dtot2(i, j + 1);
  const float d2 = c.wall ? c.dt : w.dtot2(i + 1, j), d4 = c.wall ? c.dt : w.dtot2(i + 1, j + 1);
  const float u1 = w.ucur_cor(i, j), u2 = w.ucur_cor(i + 1, j), u3 = w.ucur_cor(i, j + 1), u4 = w.ucur_cor(i + 1, j + 1);
  const float v1 = w.vcur_cor(i, j), v2 = w.vcur_cor(i + 1, j), v3 = w.vcur_cor(i, j + 1), v4 = w.vcur_cor(i + 1, j + 1);
  c.dhx = (d2 + d4) / 2.0f - (d1 + d3) / 2.0f;
  c.dhy = (d3 + d4) / 2.0f - (d1 + d2) / 2.0f;
  c.dux = (u2 + u4) / 2.0f - (u1 + u3) / 2.0f;
  c.duy = (u3 + u4) / 2.0f - (u1 + u2) / 2.0f;
  c.dvx = (v2 + v4) / 2.0f - (v1 + v3) / 2.0f;
  c.dvy = (v3 + v4) / 2.0f - (v1 + v2) / 2.0f;
  c.u_w = (u1 + u3) / 2.0f;
  c.u_e = (u2 + u4) / 2.0f;
  c.v_b = (v1 + v2) / 2.0f;
  c.v_t = (v3 + v4) / 2.0f;

  // Depth-limited breaking (wave_break.cpp): the 1978 or the 2007 bore model.
  if (w.iwvbk == wbrk_jb07) {
    wvbrk4(cw, c.eps_b, c.code, i, c.jj, j);
  } else {
    wvbrk2(cw, c.eps_b, c.code, i, c.jj, j);
  }
  c.fth = refraction_scale_k(s.dth, w.igrav > 0 && (w.igrav >= 2 || s.nc45 >= 2), s.f, c.hc, c.uw);
  // Bottom friction's velocity scale: the height behind over sqrt(depth), a small constant in column 1.
  c.phib = i == 1 ? 0.01f : w.hgt_pass(i - 1, j) / std::sqrt(c.h);
  c.still = c.u == 0.0f && c.v == 0.0f;
  if (c.still) wccg(0.0f, c.h, c.u, c.v, omega, c.c0, c.cg0, c.s0, c.k0);
  return c;
}

// Speeds at the faces of the cell for bin d: lower (b) and upper (t) faces across the column, offshore
// (w) and onshore (e) faces along the march, each the mean of its two corners; p = c cg across.
struct faces_t {
  float cb, cgb, ct, cgt, cgw, cge, c_w, c_e, p;
};

// A cell with land ahead takes the wave of its own depth at its two onshore corners (wall_c, wall_cg).
faces_t face_speeds(const column_work& cw, int r0, int d, bool wall, float wall_c, float wall_cg) {
  const float c2b = wall ? wall_c : cw.cph_cor(r0, 2, d), cg2b = wall ? wall_cg : cw.cg_cor(r0, 2, d);
  const float c2t = wall ? wall_c : cw.cph_cor(r0 + 1, 2, d), cg2t = wall ? wall_cg : cw.cg_cor(r0 + 1, 2, d);
  faces_t f{};
  f.cb = (cw.cph_cor(r0, 1, d) + c2b) / 2.0f;
  f.cgb = (cw.cg_cor(r0, 1, d) + cg2b) / 2.0f;
  f.ct = (cw.cph_cor(r0 + 1, 1, d) + c2t) / 2.0f;
  f.cgt = (cw.cg_cor(r0 + 1, 1, d) + cg2t) / 2.0f;
  f.cgw = (cw.cg_cor(r0, 1, d) + cw.cg_cor(r0 + 1, 1, d)) / 2.0f;
  f.cge = (cg2b + cg2t) / 2.0f;
  f.c_w = (cw.cph_cor(r0, 1, d) + cw.cph_cor(r0 + 1, 1, d)) / 2.0f;
  f.c_e = (c2b + c2t) / 2.0f;
  f.p = (f.cb * f.cgb + f.ct * f.cgt) / 2.0f;
  return f;
}

// The wave at the two faces of bin theta (theta -+ dth/2) in the cell, and their means: n = cg / c, k, cg,
// kh; c_-, c_+ the bins' turning speeds (refraction_k).
struct half_bins_t {
  float nbar, kbar, cgbar, qbar, cmin, cplu;
};

half_bins_t half_bins(const cell_t& c, const setab_const& s, float th) {
  float cm, cgm, sm, km, cpl, cgp, sp, kp;
  const float thm = th - s.dth / 2.0f, thp = th + s.dth / 2.0f;
  if (c.still) {  // without a current the direction does not enter the dispersion
    cm = cpl = c.c0;
    cgm = cgp = c.cg0;
    sm = sp = c.s0;
    km = kp = c.k0;
  } else {
    wccg(thm, c.h, c.u, c.v, s.omega, cm, cgm, sm, km);
    wccg(thp, c.h, c.u, c.v, s.omega, cpl, cgp, sp, kp);
  }
  half_bins_t b{};
  b.nbar = (cgm + cgp) / (cm + cpl);
  b.kbar = (km + kp) / 2.0f;
  b.cgbar = (cgm + cgp) / 2.0f;
  b.qbar = (km * c.h + kp * c.h) / 2.0f;
  b.cmin = refraction_k(thm, km, dsigma_dh_k(km, sm, c.h), c.dux, c.dvx, c.duy, c.dvy, c.dhx, c.dhy, s.dx, c.dyj, c.fth);
  b.cplu = refraction_k(thp, kp, dsigma_dh_k(kp, sp, c.h), c.dux, c.dvx, c.duy, c.dvy, c.dhx, c.dhy, s.dx, c.dyj, c.fth);
  return b;
}

// One row: the diagonal, the cell below (s) and above (n), the bin below (l) and above (u) with the
// unknowns they refer to (0 none), and the right-hand side.
struct row_t {
  float ap, as, an, al, au, b;
  int is, in, il, iu;
};

// The end rules of the segment: an open end folds its outer neighbour into the diagonal, a closed one
// drops it, a reflecting one sends its weight to the mirror bin; the lee codes receive nothing from behind.
void end_rules(row_t& r, const setab_const& s, int i, int j, int jj, int code, int k, int d, float th) {
  const wave_def_t& w = wave_def;
  auto mirror = [&](float a_end, bool first) {
    const float rc = w.iark_on == 1 ? ckr(i, j) : 0.0f;
    const float alpha = akr(i, j);
    const float ar = reflection_weight_k(a_end, rc, alpha, th, first);
    const int km = reflection_mirror_k(k, d, w.idir1, w.ndir, alpha, s.dth);
    if (km == k) {
      r.ap += ar;
    } else if (first && km == r.in) {
      r.an += ar;
    } else if (!first && km == r.is) {
      r.as += ar;
    } else if (km == r.il) {
      r.al += ar;
    } else if (km == r.iu) {
      r.au += ar;
    } else if (first) {
      r.as = ar;
      r.is = km;
    } else {
      r.an = ar;
      r.in = km;
    }
  };
  using namespace wave_cell;
  if (jj == 1) {
    if (code == edge_open) {
      r.ap += r.as;
      r.as = 0.0f;
      r.is = 0;
    } else if (code == edge_closed || code == edge_lee) {
      r.as = 0.0f;
      r.is = 0;
      if (code == edge_lee) r.b = 0.0f;
    } else if (code == wall_below || code == wall_below_lee) {
      mirror(r.as, true);
      if (code == wall_below_lee) r.b = 0.0f;
    }
  }
  if (j == s.j2) {
    if (code == edge_open) {
      r.ap += r.an;
      r.an = 0.0f;
      r.in = 0;
    } else if (code == edge_closed || code == edge_lee) {
      r.an = 0.0f;
      r.in = 0;
      if (code == edge_lee) r.b = 0.0f;
    } else if (code == wall_above || code == wall_above_lee) {
      mirror(r.an, false);
      if (code == wall_above_lee) r.b = 0.0f;
    }
  }
}

// One cell j of the segment: its rows k = (jj-1) nb + 1 .. jj nb. Per direction bin: the face speeds and
// half-bin kinematics, the transport coefficients of the stencil (fluxes, refraction, diffraction), the
// source terms of wave_source.h on the diagonal, then the end rules of the segment. Reads the pass's
// state and writes only the cell's rows, its action row (the growth limit's floor) and its breaking result.
void setab_cell(const column_work& cw, const setab_const& s, int j) {
  const wave_def_t& w = wave_def;
  const int i = s.i, n = s.n;
  const float omega = s.omega;
  const cell_t c = cell_quantities(cw, s, j);
  const bool end_cell = j == s.j1 || j == s.j2;
  for (int d = w.idir1; d <= w.ndir; ++d) {
    const int k = (c.jj - 1) * s.nb + (d - w.idir1) + 1;
    const float th = w.theta(d);
    float wc = 0.0f, wcg = 0.0f;
    if (c.wall) {
      // The wave of the cell's own depth and current at the wall's corners.
      float sg = 0.0f, kw = 0.0f;
      if (c.still) {
        wc = c.c0;
        wcg = c.cg0;
      } else {
        wccg(th, c.h, c.u, c.v, omega, wc, wcg, sg, kw);
      }
    }
    const faces_t f = face_speeds(cw, c.jj - 1, d, c.wall, wc, wcg);
    const half_bins_t hb = half_bins(c, s, th);
    // Action fluxes: upwind along the march (the previous column enters the right-hand side), both ways
    // across it.
    const float fw = std::max(0.0f, (f.cgw * w.cos_theta(d) + c.u_w) / s.dx);
    const float fe = std::max(0.0f, (f.cge * w.cos_theta(d) + c.u_e) / s.dx);
    const float fb = (f.cgb * w.sin_theta(d) + c.v_b) / c.dyj;
    const float ft = (f.cgt * w.sin_theta(d) + c.v_t) / c.dyj;
    const float dxx = diffraction_along_k(f.p, f.c_w * f.cgw, f.c_e * f.cge, s.dx, c.dyj, omega, s.dk);
    const float dthd = diffraction_direction_k(hb.kbar, hb.cgbar, s.dk, s.dth);

    // ---- Source terms: whitecapping, wind input with its growth limit, friction, mud.
    const float cdw = std::cos(c.thw - th);
    float& act = cw.act_col(j, d);
    float swc = whitecap_k(act, omega, f.cb, f.cgb, c.uw, cdw, hb.qbar, s.cwc);
    float sin_w = 0.0f;
    if (w.backward_on == 0) {
      swc = swc / (1.0f + 5.0f * std::tanh(w.hlim_col(j)));
      if (c.uw >= 0.1f) {
        const float sw = wind_excess_k(cdw, c.wf, f.cgb, c.dt, w.nonln == 1);
        sin_w = wind_input_k(c.cwin, sw, c.uw, f.cgb, i >= 2, w.hlim_col(j), c.dt, w.thpk(j), c.thw, th);
        if (s.gw != 0.0f) {
          float src = wind_floor_k(sw, w.wind_spread(d), c.uw, f.cgb, s.gw, s.rdir);
          if (i >= 2 && w.dtot(i - 1, j) < 0.1f) src = 0.0f;
          act = std::max(act, src);
        }
      }
    }
    sin_w = sin_w * std::sqrt(s.rdir);
    const float sf = bottom_friction_k(w.fric(i, j), omega, c.phib, hb.qbar, w.tp_pass);
    if (w.iprp_run == 3 && c.code == wave_cell::edge_open) {
      sin_w = 0.0f;
      swc = 0.0f;
    }
    // No whitecapping in calm air, for the reflected waves as for the incident ones: a swell reflected
    // over a flat bed keeps its energy.
    if (c.uw < 0.01f) swc = 0.0f;
    const float sm_mud =
        w.imud >= 0 ? mud_viscous_k(c.mu, omega, f.cb) : mud_boundary_layer_k(c.mu, hb.cgbar, hb.kbar, hb.qbar);

    // ---- Row k
    row_t r{};
    r.ap = fe + std::max(c.eps_b, swc) + c.dy * f.p - sin_w + sf + sm_mud;
    if (c.phi == 1) {
      const float a = act;
      const float am = d > w.idir1 ? cw.act_col(j, d - 1) : a;
      const float apl = d < w.ndir ? cw.act_col(j, d + 1) : a;
      const float e0 = w.ecol(j, n, d);
      const float em = n > 1 ? w.ecol(j, n - 1, d) : 0.0f;
      const float ep = n < w.nfreq ? w.ecol(j, n + 1, d) : 0.0f;
      if (hb.qbar < pi_f)
        r.ap -= snl_direction_k(am, a, apl, hb.kbar, hb.nbar, snl_direction_factor_k(hb.nbar, hb.qbar, omega), c.c8);
      r.ap -= snl_frequency_k(em, e0, ep, a, hb.kbar, hb.nbar, c.c5);
    }
    if (ft >= 0.0f) r.ap += ft;
    if (fb < 0.0f) r.ap -= fb;
    // Refraction, upwind between the bins.
    if (hb.cmin >= 0.0f && hb.cplu >= 0.0f) {
      r.ap += hb.cplu;
    } else if (hb.cmin < 0.0f && hb.cplu >= 0.0f) {
      r.ap += hb.cplu - hb.cmin;
    } else if (hb.cmin < 0.0f && hb.cplu < 0.0f) {
      r.ap -= hb.cmin;
    }
    if (!end_cell) r.ap += dxx;
    r.ap += 2.0f * dthd;
    r.as = c.dy * (f.p / 2.0f - f.cb * f.cgb) - std::max(fb, 0.0f);
    r.is = k - s.nb;
    r.an = c.dy * (f.p / 2.0f - f.ct * f.cgt) + std::min(ft, 0.0f);
    r.in = k + s.nb;
    if (d > w.idir1) {
      r.al = -std::max(hb.cmin, 0.0f) - dthd;
      r.il = k - 1;
    }
    if (d < w.ndir) {
      r.au = std::min(hb.cplu, 0.0f) - dthd;
      r.iu = k + 1;
    }
    if (!wave_cell::lee_side(c.code)) {
      r.b = fw * act;
      if (!end_cell) r.b += dxx * act;
    }
    end_rules(r, s, i, j, c.jj, c.code, k, d, th);
    cw.acoef_w(1, k) = r.ap;
    cw.inb_w(1, k) = k;
    cw.acoef_w(2, k) = r.as;
    cw.inb_w(2, k) = r.is;
    cw.acoef_w(3, k) = r.an;
    cw.inb_w(3, k) = r.in;
    cw.acoef_w(4, k) = r.al;
    cw.inb_w(4, k) = r.il;
    cw.acoef_w(5, k) = r.au;
    cw.inb_w(5, k) = r.iu;
    cw.rhs_w(k) = r.b;
  }
}

}  // namespace

void setab(const column_work& cw, int i, int j1, int j2, int& nunk, float f, float df, int n, int ideep) {
  wave_def_t& w = wave_def;
  setab_const s{};
  s.i = i;
  s.j1 = j1;
  s.j2 = j2;
  s.n = n;
  s.nb = w.ndir - w.idir1 + 1;
  s.f = f;
  s.omega = twopi_f * f;
  s.dx = w.march_dist;
  s.dth = w.dtheta;
  s.c8 = snl_c8_k(s.omega, s.dth, df);
  s.c5 = snl_c5_k(s.omega, df);
  s.ramp = std::tanh(50.0f * static_cast<float>(i) / w.dx_loc(1));  // the wind's ramp over the first columns
  const bool seven = w.ndir == 7 && w.iprp_run == 2;
  s.cwin = wind_input_coef_k(s.omega, s.dth, w.dx_loc(i), seven);
  s.cwc = whitecap_coef_k(s.omega, s.dth, df, w.dx_loc(i), seven);
  s.dk = diffraction_dk_k(w.akap, i <= ideep, w.dvar_col(i) == 0);
  // Fast mode: the terms of the lumped bins scaled to the bins of the input.
  s.rdir = w.fastmode == 2
               ? std::pow(static_cast<float>(w.ndir_in + 1) / static_cast<float>(w.ndir + 1), 1.4f)
               : 1.0f;
  // The growth limit's shape, for the cells in wind (the pass's, or a wind field's).
  s.gw = w.wind_speed >= 0.1f || w.windfile_on > 0 ? growth_limit_shape_k(s.omega, w.omega_wind, s.dth) : 0.0f;
  nunk = s.nb * (j2 - j1 + 1);
  for (int k = 1; k <= nunk; ++k) {
    for (int c = 1; c <= 5; ++c) {
      cw.acoef_w(c, k) = 0.0f;
      cw.inb_w(c, k) = 0;
    }
    cw.rhs_w(k) = 0.0f;
  }
  s.nc45 = 0;
  if (w.igrav == 1)
    for (int j = j1; j <= j2; ++j)
      if (w.iactive(i, j) == wave_cell::wall_below || w.iactive(i, j) == wave_cell::wall_above) ++s.nc45;

  // Cells are independent: each reads the pass's state and its own wind, and writes its own rows, its own
  // action row and its own breaking result.
  ZEFRIN_OMP(omp parallel for schedule(static) if (j2 - j1 >= 32 && !omp_in_parallel()))
  for (int j = j1; j <= j2; ++j) setab_cell(cw, s, j);
}

void setab(int i, int j1, int j2, int& nunk, float f, float df, int n, int ideep) {
  setab(main_work(), i, j1, j2, nunk, f, df, n, ideep);
}

}  // namespace zefrin::wave_lib
