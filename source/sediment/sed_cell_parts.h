// The per-cell parts of the library's bed-side routines (bed-load rate and bed-slope term, bed change of one
// grain size, totals), for the routines themselves and for a caller that runs them inside its own parallel
// passes over the cells: both then compute the same operations in the same order. Each part writes only
// the cell it is given (the bed-slope face part: both entries of the faces that cell owns).
#pragma once

#include <algorithm>
#include <utility>

#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_cols.h"
#include "sediment/sed_def.h"
#include "steering/wave_flowgrid_def.h"

namespace zefrin {

// The bed-slope diffusion term of class ks: the bed-load rate of a cell, the coefficients of the faces a
// cell owns (both entries of a face are written by its owner, from the rates of the two cells), the faces
// that carry no slope transport (open-string faces and hard-bottom faces, on one thread after the faces),
// and the exchange source of a cell from the coefficients and the bed at the start of the interval.
class bedslope_parts {
 public:
  explicit bedslope_parts(int ks)
      : acoef_(flow_def.acoef), c2c_(std::as_const(geo_def.cell2cell)), f2f_(std::as_const(geo_def.face2face)),
        kxyface_(std::as_const(geo_def.kxyface)), dsxy_(std::as_const(geo_def.dsxy)), wface_(std::as_const(interp_def.wface)),
        ncface_(std::as_const(geo_def.ncface)), nxyface_(std::as_const(geo_def.nxyface)), iwet_(std::as_const(flow_def.iwet)),
        h_(std::as_const(flow_def.h)), uv_(std::as_const(flow_def.uv)), areap_(std::as_const(geo_def.areap)),
        zb1_(std::as_const(sed_def.zb1)), qbk_(sed_def.qbk, ks), sb_(sed_def.Sb, ks), rsk_(std::as_const(sed_def.rsk), ks),
        ctk_(std::as_const(sed_def.Ctk), ks), nc_(geo_def.ncells), dcoeff_(sed_def.dcoeff) {}

  [[gnu::always_inline]] inline void load(int i) const { qbk_[i] = h_[i] * uv_[i] * (1.0f - rsk_[i]) * ctk_[i]; }

  [[gnu::always_inline]] inline void faces(int i) const {
    const float qi = qbk_[i];
    const int wi = iwet_[i];
    for (int j = 1; j <= nxyface_[i]; ++j) {
      const int k = kxyface_(j, i);
      const int nb = c2c_(k, i);
      const float w = wface_(k, i);
      const float qn = qbk_[nb];
      const float qf = (qn > 1.0e-10f && qi > 1.0e-10f) ? 1.0f / (w / qn + (1.0f - w) / qi) : 0.0f;
      const float a = static_cast<float>(iwet_[nb] * wi) * dsxy_(k, i) * qf;
      acoef_(k, i) = a;
      if (nb <= nc_) acoef_(f2f_(k, i), nb) = a;
    }
  }

  // One thread, after every cell's faces.
  void cut() const {
    cut_faces([this](int c, int k) { acoef_(k, c) = 0.0f; });
  }

  // The coefficients of cell i's own faces and its source in one: each face's coefficient is formed with
  // the operations and data of the face's owner (the lower-numbered active cell, or the active cell of a
  // face to a ghost), so it has the bits the owner's face part gives, and the cell writes only its own
  // column of acoef. cut holds a bit 1 << k for each face k that carries no slope transport (what cut()
  // zeroes). Needs the bed-load rates of the cell and its neighbours.
  [[gnu::always_inline]] inline void source_with_faces(int i, unsigned cut) const {
    const float qi = qbk_[i];
    if (!(qi > 1.0e-10f)) {
      // No load at the cell: every face's rate is 0 (cut or not), so is every coefficient (0 times a
      // non-negative length ratio), and the sum of 0 times finite bed differences is +0.
      const float zero = *static_cast<const volatile float*>(&zero_);
      float* const a = acoef_.column(i);
      const int nf = ncface_[i];
      for (int k = 0; k < nf; ++k) a[k] = zero;
      sb_[i] = dcoeff_ * 0.0f / areap_[i];
      return;
    }
    const int wi = iwet_[i];
    const float zi = zb1_[i];
    float sum = 0.0f;
    for (int k = 1; k <= ncface_[i]; ++k) {
      const int nb = c2c_(k, i);
      float a = 0.0f;
      if ((cut >> k & 1u) == 0u) {
        const float qn = qbk_[nb];
        if (nb > i) {
          const float w = wface_(k, i);
          const float qf = (qn > 1.0e-10f && qi > 1.0e-10f) ? 1.0f / (w / qn + (1.0f - w) / qi) : 0.0f;
          a = static_cast<float>(iwet_[nb] * wi) * dsxy_(k, i) * qf;
        } else {
          const int kn = f2f_(k, i);
          const float w = wface_(kn, nb);
          const float qf = (qi > 1.0e-10f && qn > 1.0e-10f) ? 1.0f / (w / qi + (1.0f - w) / qn) : 0.0f;
          a = static_cast<float>(wi * iwet_[nb]) * dsxy_(kn, nb) * qf;
        }
      }
      acoef_(k, i) = a;
      sum += a * (zb1_[nb] - zi);
    }
    sb_[i] = dcoeff_ * sum / areap_[i];
  }

  // The faces cut() zeroes, as bits 1 << k of the cells whose entries they are, each (cell, bits) once
  // into out (one thread, with the bed of the interval's start).
  template <class Out>
  void cut_faces(Out out) const {
    const sed_def_t& s = sed_def;
    const geo_def_t& g = geo_def;
    const bnd_def_t& b = bnd_def;
    for (int st = 1; st <= b.nbndstr; ++st) {
      const bndstr_type& r = b.bndstr(st);
      for (int j = 1; j <= r.ncells; ++j) out(r.cells(j), r.faces(j));
    }
    // A bed a gate or weir holds neither takes nor gives.
    for (int c = 1; c <= nc_; ++c) {
      if (s.bedshare(c) != 0.0f) continue;
      for (int k = 1; k <= g.ncface(c); ++k) {
        const int n = c2c_(k, c);
        out(c, k);
        if (n <= nc_) out(n, f2f_(k, c));
      }
    }
    for (int j = 1; j <= s.nhardbot; ++j) {
      const int c = s.idhardbot(j);
      if (s.hardzb(c) < g.zb(c)) continue;
      for (int k = 1; k <= g.ncface(c); ++k) {
        const int n = c2c_(k, c);
        if (s.hardzb(n) >= g.zb(n) || g.zb(n) < g.zb(c)) {
          out(c, k);
          if (n <= nc_) out(n, f2f_(k, c));
        }
      }
    }
  }

  // The transport (kg/s) down the slope out of cell i through its face k, from the coefficients: negative
  // where the neighbour is the higher.
  [[gnu::always_inline]] inline float outflow(int i, int k) const {
    return dcoeff_ * acoef_(k, i) * (zb1_[i] - zb1_[c2c_(k, i)]);
  }

  [[gnu::always_inline]] inline void source(int i) const {
    float sum = 0.0f;
    const float zi = zb1_[i];
    for (int k = 1; k <= ncface_[i]; ++k) sum += acoef_(k, i) * (zb1_[c2c_(k, i)] - zi);
    sb_[i] = dcoeff_ * sum / areap_[i];
  }

 private:
  face_col<float> acoef_;
  face_col<const int> c2c_, f2f_, kxyface_;
  face_col<const float> dsxy_, wface_;
  cell_col<const int> ncface_, nxyface_, iwet_;
  cell_col<const float> h_, uv_, areap_, zb1_;
  cell_col<float> qbk_, sb_;
  cell_col<const float> rsk_, ctk_;
  int nc_;
  float dcoeff_;
  // Zero, not known to the compiler, so that a cell's few zero coefficients are stores, not a call.
  float zero_ = 0.0f;
};

// The bed change of one grain size over the library's step (zefrin_def.dtime): the exchange with the
// concentration ctk plus the slope source, scaled by the morphologic factor and the bed's solid mass.
inline float bedchange_factor() {
  const sed_def_t& s = sed_def;
  return s.scalemorph * zefrin_def.dtime / s.solid / s.rhosed;
}
inline float bedchange_of(float alphat, float ws, float ctk, float ctkstar, float sb, float factor) {
  return (alphat * ws * (ctk - ctkstar) + sb) * factor;
}

// The totals over the classes of one cell: concentration, capacity, suspended fraction and the total-load
// transport vector (advection, diffusion, bed slope, waves), zero at dry cells.
class sed_total_cell {
 public:
  sed_total_cell()
      : s_(sed_def), w_(wave_flowgrid_def), n_(s_.nsed), ctsum_(col_of(sed_def.Ct)), ctstar_(col_of(sed_def.Ctstar)),
        rs_(col_of(sed_def.rs)), qtx_(col_of(sed_def.qtx)), qty_(col_of(sed_def.qty)), ctk_(table_of(std::as_const(s_.Ctk))),
        ctkstar_(table_of(std::as_const(s_.Ctkstar))), rsk_(table_of(std::as_const(s_.rsk))),
        qbk_(table_of(std::as_const(s_.qbk))), dctkx_(table_of(std::as_const(s_.dCtkx))),
        dctky_(table_of(std::as_const(s_.dCtky))), h_(col_of(std::as_const(flow_def.h))),
        vis_(col_of(std::as_const(flow_def.vis))), u_(col_of(std::as_const(flow_def.u))),
        v_(col_of(std::as_const(flow_def.v))), iwet_(col_of(std::as_const(flow_def.iwet))),
        dzbx_(col_of(std::as_const(geo_def.dzbx))), dzby_(col_of(std::as_const(geo_def.dzby))),
        schmidt_(s_.schmidt), dcoeff_(s_.dcoeff), waves_(s_.wavesedtrans) {}

  [[gnu::always_inline]] inline void operator()(int i) const {
    const int n = n_;
    float ct = 0.0f, cs = 0.0f, rc = 0.0f, dx = 0.0f, dy = 0.0f, qb = 0.0f;
    for (int k = 1; k <= n; ++k) {
      ct += ctk_(i, k);
      cs += ctkstar_(i, k);
      rc += rsk_(i, k) * ctk_(i, k);
      dx += rsk_(i, k) * dctkx_(i, k);
      dy += rsk_(i, k) * dctky_(i, k);
      qb += qbk_(i, k);
    }
    ctsum_[i] = ct;
    ctstar_[i] = cs;
    rs_[i] = rc / std::max(ct, 1.0e-15f);
    const float K = h_[i] * vis_[i] / schmidt_;
    float x = u_[i] * h_[i] * ct - K * dx - dcoeff_ * qb * dzbx_[i];
    float y = v_[i] * h_[i] * ct - K * dy - dcoeff_ * qb * dzby_[i];
    if (waves_) {
      float q = 0.0f;
      for (int k = 1; k <= n; ++k) q += s_.Qws(i, k);
      x += q * w_.wunitx(i);
      y += q * w_.wunity(i);
    }
    qtx_[i] = x * static_cast<float>(iwet_[i]);
    qty_[i] = y * static_cast<float>(iwet_[i]);
  }

 private:
  const sed_def_t& s_;
  const wave_flowgrid_def_t& w_;
  int n_;
  sed_col<float> ctsum_, ctstar_, rs_, qtx_, qty_;
  sed_table<const float> ctk_, ctkstar_, rsk_, qbk_, dctkx_, dctky_;
  sed_col<const float> h_, vis_, u_, v_;
  sed_col<const int> iwet_;
  sed_col<const float> dzbx_, dzby_;
  float schmidt_, dcoeff_;
  bool waves_;
};

}  // namespace zefrin
