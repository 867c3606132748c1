/*
 * Adds explicit corrections to the source terms of transport and momentum equations whose implicit
 * part uses lower-order coefficients. Each entry point packs its fields into a corr_fields and
 * runs either rect_form, which reads a cell beyond the upwind one, or grad_form, which works from
 * cell gradients and face offsets. Both first store a correction per face, with opposite signs for
 * its two cells, and then let apply subtract each cell's sum from its source. The flux,
 * coefficients, wet flags and geometry come from the global definitions and must be current before
 * a call. Sources are updated in place, so earlier contributions are kept.
 */
#include "schemes/defcor.h"

#include <array>
#include <cmath>
#include <utility>

#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// Higher-order part of a correction.
enum class order { none, hlpa, nvd };

// Far-upwind cell test of the rectangular form.
enum class uu_rule { any, active_wet };

// The fields of one call with their gradients, and the correction each face receives.
template <int NC>
struct corr_fields {
  // Which views are set depends on the form: rect_form reads phi only, the skewness form reads
  // gradients only, and the higher-order gradient forms need both. Unset views stay empty and must
  // not be indexed.
  std::array<view1<const float>, NC> phi{};
  std::array<view1<const float>, NC> gx{};
  std::array<view1<const float>, NC> gy{};
  // Indexed (face, cell) and attached by make_work.
  std::array<view2<float>, NC> delta{};
};

// Shared read-only state of one call.
struct face_ctx {
  view2<const int> c2c = geo_def.cell2cell.view();
  view2<const int> f2f = std::as_const(geo_def.face2face).view();
  view2<const float> flux = std::as_const(flow_def.flux).view();
  view2<const float> acoef = std::as_const(flow_def.acoef).view();
  view1<const int> iwet = std::as_const(flow_def.iwet).view();
  view2<const float> wface = std::as_const(interp_def.wface).view();
  int ncells = geo_def.ncells;

  // The face filter: owner wet, neighbour active and wet.
  bool treated(int i, int k) const {
    if (iwet(i) != 1) return false;
    const int l = c2c(k, i);
    // The range test must come before iwet(l) is read; it also drops neighbours numbered beyond
    // the active cells.
    return l >= 1 && l <= ncells && iwet(l) == 1;
  }
};

// Higher-order part of one component on face k of cell i for the normalised upwind value x (only
// 0 < x < 1 applies). HLPA: phi_f = phi_U + x (phi_D - phi_U), i.e. x(2 - x) in normalised form
// (Zhu 1991, Int. J. Numer. Methods Fluids 13, 1293-1302); NVD: the weight w blends the upwind value
// towards the linear interpolation.
inline float high_order(const face_ctx& fc, order kind, comp_lib::nvd_function nvd, int i, int k, float x,
                        float f, float phiu, float phid, float phii, float phil) {
  // Written as a negated test so that a NaN is rejected too. Outside the interval the upwind value
  // is a local extremum or the ratio is meaningless, and the face stays upwind.
  if (!(x > 0.0f && x < 1.0f)) return 0.0f;
  if (kind == order::hlpa) return f * x * (phid - phiu);
  const float w = nvd(x);
  const float wf = fc.wface(k, i);
  // Flux times the distance of the wanted face value from the upwind value. With f = 2, upwind 1
  // in cell i, downwind 4, x = 0.25, a gamma weight of 0.5 and wf = 0.5, the linear value is 2.5
  // and the result 2 * 0.5 * 1.5 = 1.5.
  return f * w * (wf * phil + (1.0f - wf) * phii - phiu);
}

// Allocates the per-face corrections and points fl.delta at them. The caller has to hold the
// returned arrays until apply has run, although it does not use them by name. Because they start
// at zero, faces that are skipped add nothing to the sums.
template <int NC>
std::array<array2<float>, NC> make_work(corr_fields<NC>& fl) {
  std::array<array2<float>, NC> work;
  for (int c = 0; c < NC; ++c) {
    work[c].set_label("defcor.delta");
    work[c].allocate(geo_def.nmaxfaces, geo_def.ncellsD);  // zero-filled
    fl.delta[c] = work[c].view();
  }
  return work;
}

// su(i) -= sum over the faces of cell i of its corrections, for every cell of the set.
template <int NC, class CellOf>
void apply(int ncellset, CellOf cell_of, corr_fields<NC>& fl, std::array<array1<float>*, NC> src) {
  const auto ncface = geo_def.ncface.view();
  std::array<view1<float>, NC> vs;
  for (int c = 0; c < NC; ++c) vs[c] = src[c]->view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(ncellset)))
  for (int j = 1; j <= ncellset; ++j) {
    const int i = cell_of(j);
    const int nf = ncface(i);
    for (int c = 0; c < NC; ++c) {
      float s = 0.0f;
      // Each cell sums only its own slots and writes only its own source, so no thread writes to a
      // neighbour's cell. This needs cell_of to return distinct cells.
      for (int k = 1; k <= nf; ++k) s += fl.delta[c](k, i);
      vs[c](i) = vs[c](i) - s;
    }
  }
}

// Rectangular form: far-upwind value from the cell beyond the upwind cell.
template <int NC>
void rect_form(order kind, comp_lib::nvd_function nvd, uu_rule rule, corr_fields<NC>& fl,
               std::array<array1<float>*, NC> src) {
  const face_ctx fc;
  auto work = make_work(fl);
  const auto nxyface = geo_def.nxyface.view();
  const auto kxyface = geo_def.kxyface.view();
  const auto oppdir = geo_def.oppdir.view();
  const int ncells = fc.ncells;
  const int ncellsD = geo_def.ncellsD;
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(ncells)))
  for (int i = 1; i <= ncells; ++i) {
    for (int jf = 1; jf <= nxyface(i); ++jf) {
      const int k = kxyface(jf, i);
      if (!fc.treated(i, k)) continue;
      const int l = fc.c2c(k, i);
      const float f = fc.flux(k, i);
      const int b = fc.f2f(k, i);
      int u, d, uu;
      // The far-upwind cell lies on the far side of the upwind cell, in line with the face. In a
      // row of cells 1 2 3 4, the face from 2 to 3 takes u = 2, d = 3, uu = 1 for outflow and u =
      // 3, d = 2, uu = 4 for inflow.
      if (f >= 0.0f) {
        u = i;
        d = l;
        uu = fc.c2c(oppdir(k), i);
      } else {
        u = l;
        d = i;
        uu = fc.c2c(k, l);
      }
      // Cells numbered above ncells up to ncellsD pass this test; only the active_wet rule below
      // turns them away, together with dry cells.
      if (uu < 1 || uu > ncellsD) continue;  // no cell beyond: nothing to normalise with
      if (rule == uu_rule::active_wet && (uu > ncells || fc.iwet(uu) != 1)) continue;
      for (int c = 0; c < NC; ++c) {
        const auto& p = fl.phi[c];
        const float dd = p(d) - p(uu);
        // Equal far-upwind and downwind values leave nothing to divide by, so this component stays
        // upwind while the others go on.
        if (std::fabs(dd) <= 1e-20f) continue;
        // Position of the upwind value between far-upwind and downwind: values 0, 1 and 4 give x =
        // 0.25.
        const float x = (p(u) - p(uu)) / dd;
        const float delta = high_order(fc, kind, nvd, i, k, x, f, p(u), p(d), p(i), p(l));
        if (delta == 0.0f) continue;
        fl.delta[c](k, i) = delta;
        // b is the same face as numbered in cell l. The opposite sign makes what one cell loses
        // the other's gain, so the correction conserves the total over the pair.
        fl.delta[c](b, l) = -delta;
      }
    }
  }
  apply<NC>(ncells, [](int j) { return j; }, fl, src);
}

// Kinds of face in the gradient form.
enum class face_kind { simple_x, simple_y, joint_x, joint_y, polygon };

// Works out the correction of one face for all components and stores it for both cells. It has two
// parts: the skewness part, which moves cell values sideways by offset times gradient, and the
// higher-order part, which then works from the moved values.
template <int NC>
void grad_face(const face_ctx& fc, order kind, comp_lib::nvd_function nvd, face_kind fk, int i, int k,
               corr_fields<NC>& fl) {
  if (!fc.treated(i, k)) return;
  const int l = fc.c2c(k, i);
  const float f = fc.flux(k, i);
  const int b = fc.f2f(k, i);
  const auto& g = geo_def;
  const float a = fc.acoef(k, i);
  // The field values are needed only for a higher-order part (the skewness form is given gradients only).
  std::array<float, NC> phii{}, phil{}, dl{};
  if (kind != order::none)
    for (int c = 0; c < NC; ++c) {
      phii[c] = fl.phi[c](i);
      phil[c] = fl.phi[c](l);
    }
  bool any = false;
  // On a joint face one cell's centre may lie off the line through the face. The owner's offset is
  // tried first and the neighbour's only if the owner has none, so at most one side is moved.
  if (fk == face_kind::joint_x || fk == face_kind::joint_y) {
    // The offset along the face pairs with the gradient component along it.
    const bool xn = fk == face_kind::joint_x;
    const float ri = xn ? g.rpy(k, i) : g.rpx(k, i);
    const float rl = xn ? g.rpy(b, l) : g.rpx(b, l);
    if (std::fabs(ri) > 1e-6f) {
      for (int c = 0; c < NC; ++c) {
        const float s = ri * (xn ? fl.gy[c](i) : fl.gx[c](i));
        // The implicit flux out of cell i is (a + f) * phi_i - a * phi_l, so a shift s of phi_i
        // changes it by (a + f) * s and a shift of phi_l by -a * s. With a = 3, f = 2, offset 0.1
        // and gradient 4, s = 0.4 and the correction is 2.
        dl[c] = (a + f) * s;
        // Moving the value here lets the higher-order part below start from the aligned value;
        // without a higher-order part it is not read again.
        phii[c] += s;
      }
      any = true;
    } else if (std::fabs(rl) > 1e-6f) {
      for (int c = 0; c < NC; ++c) {
        const float s = rl * (xn ? fl.gy[c](l) : fl.gx[c](l));
        dl[c] = -a * s;
        phil[c] += s;
      }
      any = true;
    }
  } else if (fk == face_kind::polygon) {
    // On polygon faces both cells can be offset in both directions, so each side is shifted by the
    // dot product of its offset and its gradient, with the same coefficients as on joint faces.
    for (int c = 0; c < NC; ++c) {
      const float dq = g.rpx(k, i) * fl.gx[c](i) + g.rpy(k, i) * fl.gy[c](i);
      const float dr = g.rpx(b, l) * fl.gx[c](l) + g.rpy(b, l) * fl.gy[c](l);
      dl[c] = (a + f) * dq - a * dr;
      phii[c] += dq;
      phil[c] += dr;
    }
    any = true;
  }
  if (kind != order::none) {
    const bool up_i = f > 0.0f;
    // Cartesian faces use only the gradient component along their normal; polygon faces use both.
    const bool use_x = fk != face_kind::simple_y && fk != face_kind::joint_y;
    const bool use_y = fk != face_kind::simple_x && fk != face_kind::joint_x;
    for (int c = 0; c < NC; ++c) {
      float gr = 0.0f;
      // Change of the field over the distance to the downwind cell, using the upwind cell's own
      // gradient. For inflow the face is addressed as (b, l), so the distance is measured from the
      // neighbour.
      if (up_i) {
        if (use_x) gr += g.face_dnx(k, i) * fl.gx[c](i);
        if (use_y) gr += g.face_dny(k, i) * fl.gy[c](i);
      } else {
        if (use_x) gr += g.face_dnx(b, l) * fl.gx[c](l);
        if (use_y) gr += g.face_dny(b, l) * fl.gy[c](l);
      }
      // A flat gradient gives no normalised value. Only the higher-order part is dropped; a
      // skewness part already in dl is kept.
      if (std::fabs(gr) <= 1e-10f) continue;
      const float phiu = up_i ? phii[c] : phil[c];
      const float phid = up_i ? phil[c] : phii[c];
      // Replaces the missing far-upwind cell by the value phid - 2 * gr. With phiu = 1, phid = 4
      // and gr = 2 that value is 0, and x = 1 - 3/4 = 0.25, the same as the rectangular form gives
      // for 0, 1 and 4.
      const float x = 1.0f - (phid - phiu) / (2.0f * gr);
      const float h = high_order(fc, kind, nvd, i, k, x, f, phiu, phid, phii[c], phil[c]);
      if (h != 0.0f) {
        dl[c] += h;
        any = true;
      }
    }
  }
  // If no part applied, the slots keep their initial zeros. The flag covers all components
  // together, so a component without a correction may store a zero.
  if (!any) return;
  for (int c = 0; c < NC; ++c) {
    fl.delta[c](k, i) = dl[c];
    fl.delta[c](b, l) = -dl[c];
  }
}

// Gradient form over simple, joint and polygon cells (kind none: the skewness correction alone, on
// joint and polygon cells only).
template <int NC>
void grad_form(order kind, comp_lib::nvd_function nvd, corr_fields<NC>& fl, std::array<array1<float>*, NC> src) {
  const face_ctx fc;
  auto work = make_work(fl);
  const auto& g = geo_def;
  const auto nxface = g.nxface.view();
  const auto nyface = g.nyface.view();
  const auto kxface = g.kxface.view();
  const auto kyface = g.kyface.view();
  const auto nxyface = g.nxyface.view();
  const auto kxyface = g.kxyface.view();
  const int nsimple = g.nsimplecells;
  const int njoint = g.njointcells;
  const int npoly = g.npolycells;

  // On a mesh every active cell is a polygon cell; the simple and joint lists exist only on Cartesian and
  // telescoping grids.
  if (kind != order::none && npoly == 0) {
    const auto isimple = g.isimple.view();
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nsimple)))
    for (int j = 1; j <= nsimple; ++j) {
      const int i = isimple(j);
      for (int m = 1; m <= nxface(i); ++m) grad_face<NC>(fc, kind, nvd, face_kind::simple_x, i, kxface(m, i), fl);
      for (int m = 1; m <= nyface(i); ++m) grad_face<NC>(fc, kind, nvd, face_kind::simple_y, i, kyface(m, i), fl);
    }
  }
  if (njoint > 0 && npoly == 0) {
    const auto ijoint = g.ijoint.view();
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(njoint)))
    for (int j = 1; j <= njoint; ++j) {
      const int i = ijoint(j);
      for (int m = 1; m <= nxface(i); ++m) grad_face<NC>(fc, kind, nvd, face_kind::joint_x, i, kxface(m, i), fl);
      for (int m = 1; m <= nyface(i); ++m) grad_face<NC>(fc, kind, nvd, face_kind::joint_y, i, kyface(m, i), fl);
    }
  }
  // Polygon cells are numbered directly from 1 and need no index list; with npoly = 0 the loop
  // does nothing.
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(npoly)))
  for (int i = 1; i <= npoly; ++i)
    for (int m = 1; m <= nxyface(i); ++m) grad_face<NC>(fc, kind, nvd, face_kind::polygon, i, kxyface(m, i), fl);

  if (kind != order::none) {
    // With a higher-order part simple cells carry corrections too, so the whole active range is
    // summed.
    apply<NC>(fc.ncells, [](int j) { return j; }, fl, src);
  } else {
    // Only joint and polygon cells receive the skewness correction.
    if (njoint > 0 && npoly == 0) {
      const auto ijoint = g.ijoint.view();
      apply<NC>(njoint, [ijoint](int j) { return ijoint(j); }, fl, src);
    }
    apply<NC>(npoly, [](int j) { return j; }, fl, src);
  }
}

// Bundles one field as views without copying, so the arrays must outlive the result. A null
// pointer leaves its view empty for forms that do not read it.
corr_fields<1> scalar(const array1<float>* phi, const array1<float>* gx, const array1<float>* gy) {
  corr_fields<1> fl;
  if (phi) fl.phi[0] = phi->view();
  if (gx) fl.gx[0] = gx->view();
  if (gy) fl.gy[0] = gy->view();
  return fl;
}

// Component 0 is u and component 1 is v; the source lists passed to the forms must keep that
// order.
corr_fields<2> vector2(const array1<float>* u, const array1<float>* v, const array1<float>* dux, const array1<float>* duy,
                  const array1<float>* dvx, const array1<float>* dvy) {
  corr_fields<2> fl;
  if (u) fl.phi[0] = u->view();
  if (v) fl.phi[1] = v->view();
  if (dux) fl.gx[0] = dux->view();
  if (duy) fl.gy[0] = duy->view();
  if (dvx) fl.gx[1] = dvx->view();
  if (dvy) fl.gy[1] = dvy->view();
  return fl;
}

}  // namespace

void defcorhlpa(const array1<float>& phi, array1<float>& su) {
  auto fl = scalar(&phi, nullptr, nullptr);
  // Far-upwind cells may be dry or lie beyond the active range here, unlike in defcorgamma.
  rect_form<1>(order::hlpa, nullptr, uu_rule::any, fl, {&su});
}

void defcorgamma(comp_lib::nvd_function nvd, const array1<float>& phi, array1<float>& su) {
  auto fl = scalar(&phi, nullptr, nullptr);
  // nvd is called without a null test, so it must come from a scheme for which advection_nvd
  // returns a function.
  rect_form<1>(order::nvd, nvd, uu_rule::active_wet, fl, {&su});
}

void defcorhlpagrad(const array1<float>& phi, const array1<float>& dphix, const array1<float>& dphiy,
                    array1<float>& su) {
  // The gradients should belong to the same state of phi, since the normalised value combines
  // both.
  auto fl = scalar(&phi, &dphix, &dphiy);
  grad_form<1>(order::hlpa, nullptr, fl, {&su});
}

void defcorgammagrad(comp_lib::nvd_function nvd, const array1<float>& phi, const array1<float>& dphix,
                     const array1<float>& dphiy, array1<float>& su) {
  auto fl = scalar(&phi, &dphix, &dphiy);
  grad_form<1>(order::nvd, nvd, fl, {&su});
}

void defcorparagrad(const array1<float>& dphix, const array1<float>& dphiy, array1<float>& su) {
  // No field values are passed: the skewness part is a shift built from gradients alone.
  auto fl = scalar(nullptr, &dphix, &dphiy);
  grad_form<1>(order::none, nullptr, fl, {&su});
}

// Variant for callers without gradients: it computes them into temporary arrays, released on
// return, and hands them to defcorparagrad. Callers that already have gradients avoid that work by
// calling defcorparagrad directly.
void defcorpara(const array1<float>& phi, array1<float>& su) {
  array1<float> dphix("defcorpara.dphix"), dphiy("defcorpara.dphiy");
  dphix.allocate(geo_def.ncellsD);
  dphiy.allocate(geo_def.ncellsD);
  der_lib::der_grad_eval_recon(der_def.gopwet, der_def.islopelim, phi, dphix, dphiy);
  defcorparagrad(dphix, dphiy, su);
}

void defcorhlpavec(const array1<float>& u, const array1<float>& v, array1<float>& su, array1<float>& sv) {
  auto fl = vector2(&u, &v, nullptr, nullptr, nullptr, nullptr);
  // For vectors the far-upwind rules are the other way round from the scalar functions: HLPA asks
  // for an active wet cell here, while defcorgammavec accepts any cell in range.
  rect_form<2>(order::hlpa, nullptr, uu_rule::active_wet, fl, {&su, &sv});
}

void defcorgammavec(comp_lib::nvd_function nvd, const array1<float>& u, const array1<float>& v, array1<float>& su,
                    array1<float>& sv) {
  auto fl = vector2(&u, &v, nullptr, nullptr, nullptr, nullptr);
  rect_form<2>(order::nvd, nvd, uu_rule::any, fl, {&su, &sv});
}

void defcorparagradvec(const array1<float>& dux, const array1<float>& duy, const array1<float>& dvx,
                       const array1<float>& dvy, array1<float>& su, array1<float>& sv) {
  // Both components pass through one sweep, so the face filter and geometry are evaluated once for
  // the pair.
  auto fl = vector2(nullptr, nullptr, &dux, &duy, &dvx, &dvy);
  grad_form<2>(order::none, nullptr, fl, {&su, &sv});
}

void defcorhlpagradvec(const array1<float>& u, const array1<float>& v, const array1<float>& dux,
                       const array1<float>& duy, const array1<float>& dvx, const array1<float>& dvy,
                       array1<float>& su, array1<float>& sv) {
  auto fl = vector2(&u, &v, &dux, &duy, &dvx, &dvy);
  grad_form<2>(order::hlpa, nullptr, fl, {&su, &sv});
}

void defcorgammagradvec(comp_lib::nvd_function nvd, const array1<float>& u, const array1<float>& v,
                        const array1<float>& dux, const array1<float>& duy, const array1<float>& dvx,
                        const array1<float>& dvy, array1<float>& su, array1<float>& sv) {
  auto fl = vector2(&u, &v, &dux, &duy, &dvx, &dvy);
  grad_form<2>(order::nvd, nvd, fl, {&su, &sv});
}

void defcorgammagradvecold(comp_lib::nvd_function nvd, const array1<float>& u, const array1<float>& v,
                           const array1<float>& dux, const array1<float>& duy, const array1<float>& dvx,
                           const array1<float>& dvy, array1<float>& su, array1<float>& sv) {
  // Forwards unchanged, so both names give the same result.
  defcorgammagradvec(nvd, u, v, dux, duy, dvx, dvy, su, sv);
}

}  // namespace zefrin
