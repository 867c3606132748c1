// The coefficients of one column's action balance: for one segment and frequency, one row per cell and
// direction bin. The march direction is upwind (the previous column enters the right-hand side); the
// column direction, refraction and diffraction are implicit; the source terms are linearised into the
// diagonal.
#include <algorithm>
#include <cmath>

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

// One cell j of the segment: its rows k = (jj-1) nb + 1 .. jj nb. The cell's quantities first, then per
// direction bin the transport coefficients of the stencil and the source terms of wave_source.h, then
// the end rules of the segment. Reads the pass's state and writes only the cell's rows, its action row
// and its breaking result.
void setab_cell(const column_work& cw, const setab_const& s, int j) {
  wave_def_t& w = wave_def;
  const int i = s.i, n = s.n, nb = s.nb;
  const int jj = j - s.j1 + 1;
  const int code = w.iactive(i, j);
  const float omega = s.omega;

  // ---- The cell
  float t;
  if (i >= 2) {
    t = w.per_wav(i - 1, j);
  } else {
    t = w.depmax1 < 0.01f ? 1.0f : w.tp_pass;
  }
  float uw = 0.0f, thw = 0.0f;
  cell_wind(i, j, uw, thw);
  const float wf = s.ramp * uw;  // fetch-ramped wind
  const float rp = uw > 0.1f ? (wave_const::pi2 / (t + 1.0f)) / omega : (wave_const::pi2 / t) / omega;
  const float dt = w.dtot(i, j);

  // The nonlinear terms: their strength, and in wind a stronger wind input.
  int phi = 0;
  float c8 = 0.0f, c5 = 0.0f, cwin = s.cwin;
  if (w.nonln == 1) {
    if (uw > 0.1f) cwin = 1.5f * s.cwin;
    const float jnl = uw >= 0.1f && w.hs_in < 0.5f ? 1.5f : 10.0f;
    const float strength = snl_strength_k(jnl, rp, dt, omega);
    c8 = s.c8 * strength;
    c5 = s.c5 * strength;
    if (rp < jnl) phi = 1;
  }
  const float hc = i == 1 ? w.hs_in : w.hgt_pass(i - 1, j);  // the height behind
  const float mu = mud_coefficient_k(w.mud(i, j), w.imud < 0, omega, hc, dt);

  const float h = std::max(0.01f, dt);
  const float u = w.ucur_loc(i, j), v = w.vcur_loc(i, j);
  const float dyj = w.dy_loc(j);
  const float dy = diffraction_across_k(s.dk, omega, dyj);

  // Corners 1 (i, j), 2 (i+1, j), 3 (i, j+1), 4 (i+1, j+1), unclamped.
  const float d1 = w.dtot2(i, j), d2 = w.dtot2(i + 1, j), d3 = w.dtot2(i, j + 1), d4 = w.dtot2(i + 1, j + 1);
  const float u1 = w.ucur_cor(i, j), u2 = w.ucur_cor(i + 1, j), u3 = w.ucur_cor(i, j + 1), u4 = w.ucur_cor(i + 1, j + 1);
  const float v1 = w.vcur_cor(i, j), v2 = w.vcur_cor(i + 1, j), v3 = w.vcur_cor(i, j + 1), v4 = w.vcur_cor(i + 1, j + 1);
  const float dhx = (d2 + d4) / 2.0f - (d1 + d3) / 2.0f, dhy = (d3 + d4) / 2.0f - (d1 + d2) / 2.0f;
  const float dux = (u2 + u4) / 2.0f - (u1 + u3) / 2.0f, duy = (u3 + u4) / 2.0f - (u1 + u2) / 2.0f;
  const float dvx = (v2 + v4) / 2.0f - (v1 + v3) / 2.0f, dvy = (v3 + v4) / 2.0f - (v1 + v2) / 2.0f;
  const float u_w = (u1 + u3) / 2.0f, u_e = (u2 + u4) / 2.0f, v_b = (v1 + v2) / 2.0f, v_t = (v3 + v4) / 2.0f;

  // Depth-limited breaking (wave_break.cpp): the 1978 or the 2007 bore model.
  float eps_b = 0.0f;
  if (w.iwvbk == 4) {
    wvbrk4(cw, eps_b, code, i, jj, j);
  } else {
    wvbrk2(cw, eps_b, code, i, jj, j);
  }

  const float fth = refraction_scale_k(s.dth, w.igrav > 0 && (w.igrav >= 2 || s.nc45 >= 2), s.f, hc, uw);
  // Bottom friction's velocity scale: the height behind over sqrt(depth), a small constant in column 1.
  const float phib = i == 1 ? 0.01f : w.hgt_pass(i - 1, j) / std::sqrt(h);

  const bool still = u == 0.0f && v == 0.0f;
  float c0 = 0.0f, cg0 = 0.0f, s0 = 0.0f, k0 = 0.0f;
  if (still) wccg(0.0f, h, u, v, omega, c0, cg0, s0, k0);
  const bool end_cell = j == s.j1 || j == s.j2;
  const bool no_inflow = wave_cell::lee_side(code);
  const int r0 = jj - 1;  // corner row offset of the lower corners

  for (int d = w.idir1; d <= w.ndir; ++d) {
    const int k = (jj - 1) * nb + (d - w.idir1) + 1;
    const float th = w.theta(d);
    // ---- Speeds at the faces: lower (B) and upper (T) faces across the column, offshore (W) and
    // onshore (E) faces along the march, each the mean of its two corners.
    const float cb = (cw.cph_cor(r0, 1, d) + cw.cph_cor(r0, 2, d)) / 2.0f;
    const float cgb = (cw.cg_cor(r0, 1, d) + cw.cg_cor(r0, 2, d)) / 2.0f;
    const float ct = (cw.cph_cor(r0 + 1, 1, d) + cw.cph_cor(r0 + 1, 2, d)) / 2.0f;
    const float cgt = (cw.cg_cor(r0 + 1, 1, d) + cw.cg_cor(r0 + 1, 2, d)) / 2.0f;
    const float cgw = (cw.cg_cor(r0, 1, d) + cw.cg_cor(r0 + 1, 1, d)) / 2.0f;
    const float cge = (cw.cg_cor(r0, 2, d) + cw.cg_cor(r0 + 1, 2, d)) / 2.0f;
    const float c_w = (cw.cph_cor(r0, 1, d) + cw.cph_cor(r0 + 1, 1, d)) / 2.0f;
    const float c_e = (cw.cph_cor(r0, 2, d) + cw.cph_cor(r0 + 1, 2, d)) / 2.0f;
    const float p = (cb * cgb + ct * cgt) / 2.0f;

    const float dxx = diffraction_along_k(p, c_w * cgw, c_e * cge, s.dx, dyj, omega, s.dk);
    // Action fluxes: upwind along the march (the previous column enters the right-hand side), both ways
    // across it.
    const float fw = std::max(0.0f, (cgw * w.cos_theta(d) + u_w) / s.dx);
    const float fe = std::max(0.0f, (cge * w.cos_theta(d) + u_e) / s.dx);
    const float fb = (cgb * w.sin_theta(d) + v_b) / dyj;
    const float ft = (cgt * w.sin_theta(d) + v_t) / dyj;

    // Half-bin kinematics at the two bin faces.
    float cm, cgm, sm, km, cpl, cgp, sp, kp;
    const float thm = th - s.dth / 2.0f, thp = th + s.dth / 2.0f;
    if (still) {  // without a current the direction does not enter the dispersion
      cm = cpl = c0;
      cgm = cgp = cg0;
      sm = sp = s0;
      km = kp = k0;
    } else {
      wccg(thm, h, u, v, omega, cm, cgm, sm, km);
      wccg(thp, h, u, v, omega, cpl, cgp, sp, kp);
    }
    const float nbar = (cgm + cgp) / (cm + cpl);
    const float kbar = (km + kp) / 2.0f;
    const float cgbar = (cgm + cgp) / 2.0f;
    const float qbar = (km * h + kp * h) / 2.0f;

    const float dthd = diffraction_direction_k(kbar, cgbar, s.dk, s.dth);
    const float cmin = refraction_k(thm, km, dsigma_dh_k(km, sm, h), dux, dvx, duy, dvy, dhx, dhy, s.dx, dyj, fth);
    const float cplu = refraction_k(thp, kp, dsigma_dh_k(kp, sp, h), dux, dvx, duy, dvy, dhx, dhy, s.dx, dyj, fth);
    const float dyy = dy * p;

    // ---- Source terms: whitecapping, wind input with its growth limit, friction, mud.
    const float cdw = std::cos(thw - th);
    float& act = cw.act_col(j, d);
    float swc = whitecap_k(act, omega, cb, cgb, uw, cdw, qbar, s.cwc);
    float sin_w = 0.0f;
    if (w.backward_on == 0) {
      swc = swc / (1.0f + 5.0f * std::tanh(w.hlim_col(j)));
      if (uw >= 0.1f) {
        const float sw = wind_excess_k(cdw, wf, cgb, dt, w.nonln == 1);
        sin_w = wind_input_k(cwin, sw, uw, cgb, i >= 2, w.hlim_col(j), dt, w.thpk(j), thw, th);
        if (s.gw != 0.0f) {
          float src = wind_floor_k(sw, w.wind_spread(d), uw, cgb, s.gw, s.rdir);
          if (i >= 2 && w.dtot(i - 1, j) < 0.1f) src = 0.0f;
          act = std::max(act, src);
        }
      }
    }
    sin_w = sin_w * std::sqrt(s.rdir);
    const float sf = bottom_friction_k(w.fric(i, j), omega, phib, qbar, w.tp_pass);
    if (w.iprp_run == 3 && code == wave_cell::edge_open) {
      sin_w = 0.0f;
      swc = 0.0f;
    }
    if (uw < 0.01f && w.backward_on == 0) swc = 0.0f;
    const float sm_mud = w.imud >= 0 ? mud_viscous_k(mu, omega, cb) : mud_boundary_layer_k(mu, cgbar, kbar, qbar);

    // ---- Row k
    float ap = fe + std::max(eps_b, swc) + dyy - sin_w + sf + sm_mud;
    if (phi == 1) {
      const float a = act;
      const float am = d > w.idir1 ? cw.act_col(j, d - 1) : a;
      const float apl = d < w.ndir ? cw.act_col(j, d + 1) : a;
      const float e0 = w.ecol(j, n, d);
      const float em = n > 1 ? w.ecol(j, n - 1, d) : 0.0f;
      const float ep = n < w.nfreq ? w.ecol(j, n + 1, d) : 0.0f;
      if (qbar < wave_const::pi) ap -= snl_direction_k(am, a, apl, kbar, nbar, snl_direction_factor_k(nbar, qbar, omega), c8);
      ap -= snl_frequency_k(em, e0, ep, a, kbar, nbar, c5);
    }
    if (ft >= 0.0f) ap += ft;
    if (fb < 0.0f) ap -= fb;
    // Refraction, upwind between the bins.
    if (cmin >= 0.0f && cplu >= 0.0f) {
      ap += cplu;
    } else if (cmin < 0.0f && cplu >= 0.0f) {
      ap += cplu - cmin;
    } else if (cmin < 0.0f && cplu < 0.0f) {
      ap -= cmin;
    }
    if (!end_cell) ap += dxx;
    ap += 2.0f * dthd;
    float as = dy * (p / 2.0f - cb * cgb) - std::max(fb, 0.0f);
    int is = k - nb;
    float an = dy * (p / 2.0f - ct * cgt) + std::min(ft, 0.0f);
    int in = k + nb;
    float al = 0.0f, au = 0.0f;
    int il = 0, iu = 0;
    if (d > w.idir1) {
      al = -std::max(cmin, 0.0f) - dthd;
      il = k - 1;
    }
    if (d < w.ndir) {
      au = std::min(cplu, 0.0f) - dthd;
      iu = k + 1;
    }
    float b = 0.0f;
    if (!no_inflow) {
      b = fw * act;
      if (!end_cell) b += dxx * act;
    }

    // ---- End rules of the segment: an open end folds its outer neighbour into the diagonal, a closed
    // one drops it, a reflecting one sends its weight to the mirror bin.
    auto mirror = [&](float a_end, bool first) {
      const float r = w.iark_on == 1 ? ckr(i, j) : 0.0f;
      const float alpha = akr(i, j);
      const float ar = reflection_weight_k(a_end, r, alpha, th, first);
      const int km = reflection_mirror_k(k, d, w.idir1, w.ndir, alpha, s.dth);
      if (km == k) {
        ap += ar;
      } else if (first && km == in) {
        an += ar;
      } else if (!first && km == is) {
        as += ar;
      } else if (km == il) {
        al += ar;
      } else if (km == iu) {
        au += ar;
      } else if (first) {
        as = ar;
        is = km;
      } else {
        an = ar;
        in = km;
      }
    };
    using namespace wave_cell;
    if (jj == 1) {
      if (code == edge_open) {
        ap += as;
        as = 0.0f;
        is = 0;
      } else if (code == edge_closed || code == edge_lee) {
        as = 0.0f;
        is = 0;
        if (code == edge_lee) b = 0.0f;
      } else if (code == wall_below || code == wall_below_lee) {
        mirror(as, true);
        if (code == wall_below_lee) b = 0.0f;
      }
    }
    if (j == s.j2) {
      if (code == edge_open) {
        ap += an;
        an = 0.0f;
        in = 0;
      } else if (code == edge_closed || code == edge_lee) {
        an = 0.0f;
        in = 0;
        if (code == edge_lee) b = 0.0f;
      } else if (code == wall_above || code == wall_above_lee) {
        mirror(an, false);
        if (code == wall_above_lee) b = 0.0f;
      }
    }
    cw.acoef_w(1, k) = ap;
    cw.inb_w(1, k) = k;
    cw.acoef_w(2, k) = as;
    cw.inb_w(2, k) = is;
    cw.acoef_w(3, k) = an;
    cw.inb_w(3, k) = in;
    cw.acoef_w(4, k) = al;
    cw.inb_w(4, k) = il;
    cw.acoef_w(5, k) = au;
    cw.inb_w(5, k) = iu;
    cw.rhs_w(k) = b;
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
  s.omega = wave_const::pi2 * f;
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
