// Gradient evaluation with a precomputed operator: the plain stencil sums, the reconstruction correction
// of the CBGGCR scheme formed from the gradients passed in, and the slope limiter. Each stage is one
// parallel loop over cells; a cell's result depends only on read-only inputs, so the bits do not depend on
// the thread count.
#include <array>
#include <utility>

#include "derivatives/der_def.h"
#include "derivatives/der_fields.h"
#include "derivatives/der_lib.h"
#include "geospatial/geo_def.h"
#include "geospatial/geo_views.h"
#include "utilities/zefrin_omp.h"

namespace zefrin::der_lib {

namespace {

inline float stencil_sum(const array1<int>& ns, const array2<int>& is, const array2<float>& wc, int i,
                         const array1<float>& phi) {
  float s = 0.0f;
  for (int j = 1; j <= ns(i); ++j) s += wc(j, i) * phi(is(j, i));
  return s;
}

// Plain gradient of cell i.
template <int NC>
inline void plain_cell(const gradop_type& gop, const grad_fields<NC>& f, int i) {
  for (int c = 0; c < NC; ++c) {
    (*f.gy[c])(i) = stencil_sum(gop.nsy, gop.isy, gop.wcy, i, *f.phi[c]);
    (*f.gx[c])(i) = stencil_sum(gop.nsx, gop.isx, gop.wcx, i, *f.phi[c]);
  }
}

// Every active cell, through views taken once. Each stencil entry is read once for all components; every
// component's sum still adds its terms in stencil order, so the bits are those of plain_cell.
template <int NC>
void plain_all(const gradop_type& gop, const grad_fields<NC>& f) {
  const int nc = geo_def.ncells;
  const auto nsx = std::as_const(gop.nsx).view();
  const auto nsy = std::as_const(gop.nsy).view();
  // The four stencil tables share one shape: one place per entry serves them all.
  const face_shape ss{gop.nstenmax, gop.ncell};
  const face_table isx(gop.isx, ss), isy(gop.isy, ss);
  const face_table wcx(gop.wcx, ss), wcy(gop.wcy, ss);
  std::array<view_nd<const float, 1>, NC> phi;
  std::array<view_nd<float, 1>, NC> gx, gy;
  for (int c = 0; c < NC; ++c) {
    phi[c] = f.phi[c]->view();
    gx[c] = f.gx[c]->view();
    gy[c] = f.gy[c]->view();
  }
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    float sy[NC], sx[NC];
    for (int c = 0; c < NC; ++c) sy[c] = sx[c] = 0.0f;
    const int ny = nsy(i);
    for (int j = 1; j <= ny; ++j) {
      const face_at e = ss(j, i);
      const float w = wcy[e];
      const int m = isy[e];
      for (int c = 0; c < NC; ++c) sy[c] += w * phi[c](m);
    }
    const int nx = nsx(i);
    for (int j = 1; j <= nx; ++j) {
      const face_at e = ss(j, i);
      const float w = wcx[e];
      const int m = isx[e];
      for (int c = 0; c < NC; ++c) sx[c] += w * phi[c](m);
    }
    for (int c = 0; c < NC; ++c) {
      gy[c](i) = sy[c];
      gx[c](i) = sx[c];
    }
  }
}

template <int NC>
void plain_joint(const gradop_type& gop, const grad_fields<NC>& f) {
  const geo_def_t& g = geo_def;
  const int nj = g.npolycells > 0 ? 0 : g.njointcells;
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nj)))
  for (int l = 1; l <= nj; ++l) plain_cell<NC>(gop, f, g.ijoint(l));
}

// The entry values of the gradients, from which the correction is formed.
template <int NC>
struct entry_copy {
  std::array<array1<float>, NC> gx0;
  std::array<array1<float>, NC> gy0;
  explicit entry_copy(const grad_fields<NC>& f) {
    for (int c = 0; c < NC; ++c) {
      gx0[c].set_label("der_grad_eval.gx0");
      gy0[c].set_label("der_grad_eval.gy0");
      gx0[c] = *f.gx[c];
      gy0[c] = *f.gy[c];
    }
  }
};

// Correction of the joint cells of Cartesian and telescoping grids: the x-gradient from the y-gradient
// estimates and the reverse.
template <int NC>
void correct_joint(const gradop_type& gop, const grad_fields<NC>& f, const entry_copy<NC>& e) {
  const geo_def_t& g = geo_def;
  const int nj = g.npolycells > 0 ? 0 : g.njointcells;
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nj)))
  for (int l = 1; l <= nj; ++l) {
    const int i = g.ijoint(l);
    for (int c = 0; c < NC; ++c) {
      float sx = 0.0f;
      for (int j = 1; j <= gop.nsx2(i); ++j) sx += gop.wcx2(j, i) * e.gy0[c](gop.isx2(j, i));
      float sy = 0.0f;
      for (int j = 1; j <= gop.nsy2(i); ++j) sy += gop.wcy2(j, i) * e.gx0[c](gop.isy2(j, i));
      (*f.gx[c])(i) += sx;
      (*f.gy[c])(i) += sy;
    }
  }
}

// Correction of the polygon cells of a mesh: all four terms.
template <int NC>
void correct_poly(const gradop_type& gop, const grad_fields<NC>& f, const entry_copy<NC>& e) {
  const int np = geo_def.npolycells;
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(np)))
  for (int i = 1; i <= np; ++i) {
    for (int c = 0; c < NC; ++c) {
      float sx = 0.0f;
      for (int j = 1; j <= gop.nsx2(i); ++j) {
        const int m = gop.isx2(j, i);
        sx += gop.wcxx2(j, i) * e.gx0[c](m) + gop.wcx2(j, i) * e.gy0[c](m);
      }
      float sy = 0.0f;
      for (int j = 1; j <= gop.nsy2(i); ++j) {
        const int m = gop.isy2(j, i);
        sy += gop.wcy2(j, i) * e.gx0[c](m) + gop.wcyy2(j, i) * e.gy0[c](m);
      }
      (*f.gx[c])(i) += sx;
      (*f.gy[c])(i) += sy;
    }
  }
}

// Plain gradient everywhere, then the correction from the entry values.
template <int NC>
void evaluate(const gradop_type& gop, const grad_fields<NC>& f) {
  if (gop.ischeme == 2) {
    const entry_copy<NC> e(f);
    plain_all<NC>(gop, f);
    correct_joint<NC>(gop, f, e);
    correct_poly<NC>(gop, f, e);
  } else {
    plain_all<NC>(gop, f);
  }
}

}  // namespace

void der_grad_eval(const gradop_type& gop, int limiter, const array1<float>& phi, array1<float>& dphix,
                   array1<float>& dphiy) {
  const grad_fields<1> f{{&phi}, {&dphix}, {&dphiy}};
  evaluate<1>(gop, f);
  slopelim(phi, limiter, dphix, dphiy);
}

void der_gradvec_eval(const gradop_type& gop, int limiter, const array1<float>& u, const array1<float>& v,
                      array1<float>& dux, array1<float>& duy, array1<float>& dvx, array1<float>& dvy) {
  const grad_fields<2> f{{&u, &v}, {&dux, &dvx}, {&duy, &dvy}};
  evaluate<2>(gop, f);
  slopelimvec(u, v, limiter, dux, duy, dvx, dvy);
}

void der_grad_eval_recon(const gradop_type& gop, int limiter, const array1<float>& phi, array1<float>& dphix,
                         array1<float>& dphiy) {
  if (geo_def.npolycells > 0) {
    der_grad_eval(gop, limiter, phi, dphix, dphiy);
    return;
  }
  const grad_fields<1> f{{&phi}, {&dphix}, {&dphiy}};
  if (gop.ischeme == 2) {
    const entry_copy<1> e(f);
    plain_joint<1>(gop, f);
    correct_joint<1>(gop, f, e);
  } else {
    plain_joint<1>(gop, f);
  }
}

void der_gradvec_eval_recon(const gradop_type& gop, int limiter, const array1<float>& u, const array1<float>& v,
                            array1<float>& dux, array1<float>& duy, array1<float>& dvx, array1<float>& dvy) {
  der_gradvec_eval(gop, limiter, u, v, dux, duy, dvx, dvy);
}

}  // namespace zefrin::der_lib
