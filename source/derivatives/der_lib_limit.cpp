// Slope limiters: the dispatch by limiter code, the limiter functions, the slope-ratio limiters (codes 1
// to 4) and the neighbour-bound limiters (Barth-Jespersen, codes 5 and 6; face differences, codes 7 and 8).
// Every limiter scales a gradient component by a factor in [0, 1]; field values are read at active and
// ghost cells, only the gradient entries of active cells are written, and wet/dry flags play no part.
//
// The simple- and joint-cell branches need the side of every face and the lists isimple and ijoint, which
// Cartesian and telescoping grids have; on a mesh they are skipped (its cells are polygon cells).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "derivatives/der_def.h"
#include "derivatives/der_fields.h"
#include "derivatives/der_lib.h"
#include "geospatial/geo_def.h"
#include "utilities/diag_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin::der_lib {

// ---- Limiter functions --------------------------------------------------------------------------------------

// Minmod, van Leer, van Albada and MUSCL written as multipliers of a central slope: psi(r) * 2 / (1 + r).
float minmodslopelim(float r) {
  const float rp = std::max(r, 0.0f);
  return std::min(2.0f * rp / (1.0f + rp), 2.0f / (1.0f + rp));
}

float vanleerslopelim(float r) {
  const float rp = std::max(r, 0.0f);
  return 4.0f * rp / ((1.0f + rp) * (1.0f + rp));
}

float vanalbadaslopelim(float r) {
  const float rp = std::max(r, 0.0f);
  return 2.0f * rp / (rp * rp + 1.0f);
}

float musclslopelim(float r) {
  const float rp = std::max(r, 0.0f);
  return std::min(std::min(rp * 4.0f / (1.0f + rp), 4.0f / (1.0f + rp)), 1.0f);
}

float minmodfun(float r) { return std::max(0.0f, std::min(1.0f, r)); }

// Venkatakrishnan's smooth form of min(1, r) with a fixed constant (no cell-size scaling).
float venkatakrishnan(float r) {
  const float num = (r * r + 2.0f * r) + 0.001f;
  const float den = ((r * r + r) + 2.0f) + 0.001f;
  return std::max(0.0f, num / den);
}

namespace {

bool on_mesh() { return geo_def.npolycells > 0; }
int simple_count() { return on_mesh() ? 0 : geo_def.nsimplecells; }
int joint_count() { return on_mesh() ? 0 : geo_def.njointcells; }

// ---- Slope-ratio limiting ----------------------------------------------------------------------------------

// One axis of one cell: pb, pc, pf the values behind, at and ahead of the cell, rat the spacing ratio.
inline void ratio_limit(slope_fn fn, float pc, float pf, float pb, float rat, float& grad) {
  const float db = pc - pb;
  if (std::fabs(db) > 1.0e-10f) {
    const float r = ((pf - pc) / db) * rat;
    grad = grad * fn(r);
  }
}

template <int NC>
void limitslope_cells(slope_fn fn, const grad_fields<NC>& f) {
  const geo_def_t& g = geo_def;
  const int ns = simple_count(), nj = joint_count();
  if (ns + nj == 0) return;
  const der_def_t& d = der_def;
  if (!d.limratx.allocated() || !d.limraty.allocated())
    diag_lib::diag_print_error("Slope limiter used before its set-up", "  Limiter ratios are not allocated");
  ZEFRIN_OMP(omp parallel num_threads(loop_threads(ns + nj)))
  {
    ZEFRIN_OMP(omp for schedule(static) nowait)
    for (int l = 1; l <= ns; ++l) {
      const int i = g.isimple(l);
      const int nn = g.cell2cell(1, i), ne = g.cell2cell(2, i), nsth = g.cell2cell(3, i), nw = g.cell2cell(4, i);
      for (int c = 0; c < NC; ++c) {
        const array1<float>& p = *f.phi[c];
        ratio_limit(fn, p(i), p(ne), p(nw), d.limratx(i), (*f.gx[c])(i));
        ratio_limit(fn, p(i), p(nn), p(nsth), d.limraty(i), (*f.gy[c])(i));
      }
    }
    ZEFRIN_OMP(omp for schedule(static))
    for (int l = 1; l <= nj; ++l) {
      const int i = g.ijoint(l);
      for (int c = 0; c < NC; ++c) {
        const array1<float>& p = *f.phi[c];
        // Per side, the neighbour value farthest from the cell's (the first one on a tie).
        const float pc = p(i);
        std::array<float, 5> w{pc, pc, pc, pc, pc};
        for (int k = 1; k <= g.ncface(i); ++k) {
          const int side = g.facedir(k, i);
          if (side < 1 || side > 4) continue;
          const float pn = p(g.cell2cell(k, i));
          if (std::fabs(pn - pc) > std::fabs(w[static_cast<std::size_t>(side)] - pc))
            w[static_cast<std::size_t>(side)] = pn;
        }
        ratio_limit(fn, pc, w[2], w[4], d.limratx(i), (*f.gx[c])(i));
        ratio_limit(fn, pc, w[1], w[3], d.limraty(i), (*f.gy[c])(i));
      }
    }
  }
}

// ---- Neighbour-bound limiting ------------------------------------------------------------------------------

// Barth-Jespersen face test: d the extrapolated change to the face, M and m the bounds.
inline void bj_face(slope_fn fn, float d, float bmax, float bmin, float pc, float& factor) {
  if (d > 1.0e-6f)
    factor = std::min(factor, fn((bmax - pc) / d));
  else if (d < -1.0e-6f)
    factor = std::min(factor, fn((bmin - pc) / d));
}

// Face-difference tests with the difference delta to the neighbour across the face.
inline void lcd_overshoot(slope_fn fn, float d, float delta, float& factor) {
  const float dp = std::max(delta, 0.0f), dm = std::min(delta, 0.0f);
  if (d > dp)
    factor = std::min(factor, fn(dp / d));
  else if (d < dm)
    factor = std::min(factor, fn(dm / d));
}
inline void lcd_threshold(slope_fn fn, float d, float delta, float& factor) {
  const float dp = std::max(delta, 0.0f), dm = std::min(delta, 0.0f);
  if (d > 1.0e-6f)
    factor = std::min(factor, fn(dp / d));
  else if (d < -1.0e-6f)
    factor = std::min(factor, fn(dm / d));
}

// One axis of a simple cell over its owned faces of that axis (nown faces listed in kown, offsets r).
inline float bj_axis(slope_fn fn, const array1<float>& p, int i, int nown, const array2<int>& kown,
                     const array2<float>& r, float grad) {
  const geo_def_t& g = geo_def;
  const float pc = p(i);
  float bmax = pc, bmin = pc;
  for (int j = 1; j <= nown; ++j) {
    const float pn = p(g.cell2cell(kown(j, i), i));
    bmax = std::max(bmax, pn);
    bmin = std::min(bmin, pn);
  }
  float factor = 1.0f;
  for (int j = 1; j <= nown; ++j) {
    const int k = kown(j, i);
    bj_face(fn, r(k, i) * grad, bmax, bmin, pc, factor);
  }
  return factor;
}

// All faces of a joint or polygon cell.
inline float bj_all(slope_fn fn, const array1<float>& p, int i, float gx, float gy) {
  const geo_def_t& g = geo_def;
  const float pc = p(i);
  float bmax = pc, bmin = pc;
  for (int k = 1; k <= g.ncface(i); ++k) {
    const float pn = p(g.cell2cell(k, i));
    bmax = std::max(bmax, pn);
    bmin = std::min(bmin, pn);
  }
  float factor = 1.0f;
  for (int k = 1; k <= g.ncface(i); ++k) bj_face(fn, g.rx(k, i) * gx + g.ry(k, i) * gy, bmax, bmin, pc, factor);
  return factor;
}

inline float lcd_axis(slope_fn fn, const array1<float>& p, int i, int nown, const array2<int>& kown,
                      const array2<float>& r, float grad) {
  const geo_def_t& g = geo_def;
  float factor = 1.0f;
  for (int j = 1; j <= nown; ++j) {
    const int k = kown(j, i);
    lcd_overshoot(fn, r(k, i) * grad, p(g.cell2cell(k, i)) - p(i), factor);
  }
  return factor;
}

inline float lcd_all(slope_fn fn, const array1<float>& p, int i, float gx, float gy, bool threshold) {
  const geo_def_t& g = geo_def;
  float factor = 1.0f;
  for (int k = 1; k <= g.ncface(i); ++k) {
    const float d = g.rx(k, i) * gx + g.ry(k, i) * gy;
    const float delta = p(g.cell2cell(k, i)) - p(i);
    if (threshold)
      lcd_threshold(fn, d, delta, factor);
    else
      lcd_overshoot(fn, d, delta, factor);
  }
  return factor;
}

// The loop of the neighbour-bound limiters over the cells of every kind: a simple cell is limited axis by
// axis over its own faces of that axis, a joint or polygon cell by one factor over all its faces for both
// components. axis(p, i, nown, kown, r, grad) and whole(p, i, gx, gy, joint) give the factors. Each cell
// writes only its own gradient entries.
template <int NC, class Axis, class Whole>
void bound_limit_cells(const grad_fields<NC>& f, Axis axis, Whole whole) {
  const geo_def_t& g = geo_def;
  const int ns = simple_count(), nj = joint_count(), np = g.npolycells;
  ZEFRIN_OMP(omp parallel num_threads(loop_threads(ns + nj + np)))
  {
    ZEFRIN_OMP(omp for schedule(static) nowait)
    for (int l = 1; l <= ns; ++l) {
      const int i = g.isimple(l);
      for (int c = 0; c < NC; ++c) {
        float& gx = (*f.gx[c])(i);
        float& gy = (*f.gy[c])(i);
        gx = axis(*f.phi[c], i, g.nxface(i), g.kxface, g.rx, gx) * gx;
        gy = axis(*f.phi[c], i, g.nyface(i), g.kyface, g.ry, gy) * gy;
      }
    }
    ZEFRIN_OMP(omp for schedule(static) nowait)
    for (int l = 1; l <= nj; ++l) {
      const int i = g.ijoint(l);
      for (int c = 0; c < NC; ++c) {
        float& gx = (*f.gx[c])(i);
        float& gy = (*f.gy[c])(i);
        const float factor = whole(*f.phi[c], i, gx, gy, true);
        gx = factor * gx;
        gy = factor * gy;
      }
    }
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= np; ++i) {
      for (int c = 0; c < NC; ++c) {
        float& gx = (*f.gx[c])(i);
        float& gy = (*f.gy[c])(i);
        const float factor = whole(*f.phi[c], i, gx, gy, false);
        gx = factor * gx;
        gy = factor * gy;
      }
    }
  }
}

template <int NC>
void bjlim_cells(slope_fn fn, const grad_fields<NC>& f) {
  bound_limit_cells<NC>(
      f,
      [fn](const array1<float>& p, int i, int nown, const array2<int>& kown, const array2<float>& r, float grad) {
        return bj_axis(fn, p, i, nown, kown, r, grad);
      },
      [fn](const array1<float>& p, int i, float gx, float gy, bool) { return bj_all(fn, p, i, gx, gy); });
}

// joint_threshold: the joint cells use the threshold test (scalar form) instead of the overshoot test.
template <int NC>
void lcdlim_cells(slope_fn fn, const grad_fields<NC>& f, bool joint_threshold) {
  bound_limit_cells<NC>(
      f,
      [fn](const array1<float>& p, int i, int nown, const array2<int>& kown, const array2<float>& r, float grad) {
        return lcd_axis(fn, p, i, nown, kown, r, grad);
      },
      [fn, joint_threshold](const array1<float>& p, int i, float gx, float gy, bool joint) {
        return lcd_all(fn, p, i, gx, gy, joint && joint_threshold);
      });
}

}  // namespace

// ---- Public limiters -------------------------------------------------------------------------------------------

void limitslope(slope_fn fn, const array1<float>& phi, array1<float>& dphix, array1<float>& dphiy) {
  limitslope_cells<1>(fn, grad_fields<1>{{&phi}, {&dphix}, {&dphiy}});
}

void limitslopevec(slope_fn fn, const array1<float>& u, const array1<float>& v, array1<float>& dux,
                   array1<float>& duy, array1<float>& dvx, array1<float>& dvy) {
  limitslope_cells<2>(fn, grad_fields<2>{{&u, &v}, {&dux, &dvx}, {&duy, &dvy}});
}

void bjlim(slope_fn fn, const array1<float>& phi, array1<float>& dphix, array1<float>& dphiy) {
  bjlim_cells<1>(fn, grad_fields<1>{{&phi}, {&dphix}, {&dphiy}});
}

void bjlimvec(slope_fn fn, const array1<float>& u, const array1<float>& v, array1<float>& dux, array1<float>& duy,
              array1<float>& dvx, array1<float>& dvy) {
  bjlim_cells<2>(fn, grad_fields<2>{{&u, &v}, {&dux, &dvx}, {&duy, &dvy}});
}

void lcdlim(slope_fn fn, const array1<float>& phi, array1<float>& dphix, array1<float>& dphiy) {
  lcdlim_cells<1>(fn, grad_fields<1>{{&phi}, {&dphix}, {&dphiy}}, true);
}

// Unlike the scalar form, the joint cells use the overshoot test like the other cells.
void lcdlimvec(slope_fn fn, const array1<float>& u, const array1<float>& v, array1<float>& dux, array1<float>& duy,
               array1<float>& dvx, array1<float>& dvy) {
  lcdlim_cells<2>(fn, grad_fields<2>{{&u, &v}, {&dux, &dvx}, {&duy, &dvy}}, false);
}

// ---- Dispatch -------------------------------------------------------------------------------------------------

void slopelim(const array1<float>& phi, int limiter, array1<float>& dphix, array1<float>& dphiy) {
  switch (limiter) {
    case 1: limitslope(minmodslopelim, phi, dphix, dphiy); break;
    case 2: limitslope(vanleerslopelim, phi, dphix, dphiy); break;
    case 3: limitslope(vanalbadaslopelim, phi, dphix, dphiy); break;
    case 4: limitslope(musclslopelim, phi, dphix, dphiy); break;
    case 5: bjlim(minmodfun, phi, dphix, dphiy); break;
    case 6: bjlim(venkatakrishnan, phi, dphix, dphiy); break;
    case 7: lcdlim(minmodfun, phi, dphix, dphiy); break;
    case 8: lcdlim(venkatakrishnan, phi, dphix, dphiy); break;
    default: break;
  }
}

// Codes 7 and 8 limit each component with the face-difference limiter, so that velocity gradients are
// limited like the scalar fields of the same run.
void slopelimvec(const array1<float>& u, const array1<float>& v, int limiter, array1<float>& dux, array1<float>& duy,
                 array1<float>& dvx, array1<float>& dvy) {
  switch (limiter) {
    case 1: limitslopevec(minmodslopelim, u, v, dux, duy, dvx, dvy); break;
    case 2: limitslopevec(vanleerslopelim, u, v, dux, duy, dvx, dvy); break;
    case 3: limitslopevec(vanalbadaslopelim, u, v, dux, duy, dvx, dvy); break;
    case 4: limitslopevec(musclslopelim, u, v, dux, duy, dvx, dvy); break;
    case 5: bjlimvec(minmodfun, u, v, dux, duy, dvx, dvy); break;
    case 6: bjlimvec(venkatakrishnan, u, v, dux, duy, dvx, dvy); break;
    case 7: lcdlimvec(minmodfun, u, v, dux, duy, dvx, dvy); break;
    case 8: lcdlimvec(venkatakrishnan, u, v, dux, duy, dvx, dvy); break;
    default: break;
  }
}

}  // namespace zefrin::der_lib
