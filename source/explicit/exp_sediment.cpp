// The explicit solver's driver of the common sediment library on a Cartesian grid: the face discharges are
// summed every step, and once per sediment interval the library computes capacities, adaptation and
// correction factors, the explicit solver advances the total-load concentration of every class over the
// whole interval in one finite-volume step with the mean discharges, and the library's bed change of the
// interval is applied to the bed. The boundary values of the open strings are set here too.
#include <cmath>
#include <string>
#include <utility>

#include "boundaries/bnd_def.h"
#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "explicit/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/exp_tel.h"
#include "explicit/exp_tel_def.h"
#include "explicit/exp_transport_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"
#include "sediment/sed_layers.h"
#include "sediment/sed_morph.h"
#include "sediment/sed_step.h"
#include "structures/structures.h"
#include "utilities/diag_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// The cells of the water-level strings, kinds in the order single, tidal, multiple, multiple with velocity.
template <class F>
void each_level_cell(F visit) {
  const bnd_def_t& b = bnd_def;
  for (int s = 1; s <= b.nsinglewse; ++s)
    for (int j = 1; j <= b.singlewsebnd(s).ncells; ++j) visit(b.singlewsebnd(s).cells(j));
  for (int s = 1; s <= b.ntidal; ++s)
    for (int j = 1; j <= b.tidalbnd(s).ncells; ++j) visit(b.tidalbnd(s).cells(j));
  for (int s = 1; s <= b.nmultiwse; ++s)
    for (int j = 1; j <= b.multiwsebnd(s).ncells; ++j) visit(b.multiwsebnd(s).cells(j));
  for (int s = 1; s <= b.nmultiwsevel; ++s)
    for (int j = 1; j <= b.multiwsevelbnd(s).ncells; ++j) visit(b.multiwsevelbnd(s).cells(j));
}

// The active cell across a flux string's boundary face from face cell t: for a ghost face cell (north and
// east strings) the cell it borders, else the ghost west or south of t.
int flux_back_cell(const exp_fluxdir_type& d, int t) {
  const int nc = geo_def.ncells;
  return t > nc ? exp_global_def.ghostsrc(t - nc) : geo_def.cell2cell(d.ydir ? 3 : 4, t);
}

void ghost_beds() {
  const exp_global_def_t& e = exp_global_def;
  geo_def_t& g = geo_def;
  const int nc = g.ncells;
  if (g.igridtype == 1) {
    exp_ghost_beds_tel();
    return;
  }
  for (int j = 1; j <= g.ncellsD - nc; ++j) g.zb(nc + j) = g.zb(e.ghostsrc(j));
}

// The neighbours across the four sides of cell i (on a telescoping grid the first slot of each side) and
// the flow through it, positive east and north.
struct side_cells {
  int N, E, S, W;
  float qx, qy;
};
side_cells sides_of(int i) {
  const geo_def_t& g = geo_def;
  if (g.igridtype == 1) {
    const exp_tel_def_t& t = exp_tel_def;
    const flow_def_t& f = flow_def;
    return {t.telcellid(1, i), t.telcellid(3, i), t.telcellid(5, i), t.telcellid(7, i), f.u(i) * f.h(i), f.v(i) * f.h(i)};
  }
  const exp_global_def_t& e = exp_global_def;
  const int N = g.cell2cell(1, i), E = g.cell2cell(2, i);
  return {N, E, g.cell2cell(3, i), g.cell2cell(4, i), e.qx(i) + e.qx(E), e.qy(i) + e.qy(N)};
}

// The active cell b and the ghost cell gh of boundary face t of a flux string.
void flux_face_cells(const exp_fluxdir_type& d, int t, int& b, int& gh) {
  const int nc = geo_def.ncells;
  if (geo_def.igridtype == 1) {
    const array2<int>& cells = d.ydir ? exp_tel_def.fycells : exp_tel_def.fxcells;
    b = cells(1, t) <= nc ? cells(1, t) : cells(2, t);
    gh = cells(1, t) <= nc ? cells(2, t) : cells(1, t);
    return;
  }
  const int back = flux_back_cell(d, t);
  b = t > nc ? back : t;
  gh = t > nc ? t : back;
}

}  // namespace

void exp_sediment_library() {
  exp_transport_def_t& tr = exp_transport_def;
  const exp_global_def_t& e = exp_global_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const int nc = geo_def.ncells;
  auto ad = tr.adsscell.view();
  const auto qxn = std::as_const(e.qxnew).view();
  const auto qyn = std::as_const(e.qynew).view();
  const float dt = e.dt;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    ad(i).fqx += qxn(i) * dt;
    ad(i).fqy += qyn(i) * dt;
  }
  // North and east strings: the boundary face is the ghost's own south or west face.
  auto each_ghost_face = [&](auto visit) {
    for (int s = 1; s <= x.nflux; ++s) {
      const exp_fluxdir_type& d = x.fluxdir(s);
      for (int j = 1; j <= d.nfaces; ++j)
        if (d.faces(j) > nc) visit(d, d.faces(j));
    }
  };
  each_ghost_face([&](const exp_fluxdir_type& d, int m) {
    if (d.ydir)
      ad(m).fqy += qyn(m) * dt;
    else
      ad(m).fqx += qxn(m) * dt;
  });
  tr.dtsedacc += dt;
  if (tr.dtsedacc < e.dtsed) return;
  sed_exp();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    ad(i).fqx = 0.0f;
    ad(i).fqy = 0.0f;
  }
  each_ghost_face([&](const exp_fluxdir_type&, int m) {
    ad(m).fqx = 0.0f;
    ad(m).fqy = 0.0f;
  });
  tr.dtsedacc = 0.0f;
}

void sed_exp_front() {
  sed_def_t& s = sed_def;
  geo_def_t& g = geo_def;
  const zefrin_def_t& z = zefrin_def;
  const int nc = g.ncells, nd = g.ncellsD, n = s.nsed;

  for (int i = 1; i <= nd; ++i) s.zb1(i) = g.zb(i);
  switch (s.ihidexpform) {
    case 1: hidexpegiazaroff(); break;
    case 2: hidexpparker(); break;
    case 3: hidexpwu(); break;
    case 4: hidexpashidamichiue(); break;
    case 5: hidexphayashi(); break;
    default: break;
  }
  if (s.ibedslope == 1) bedslopecor_dey();
  switch (s.icapac) {
    case 1: sedcapac_lundkamo(); break;
    case 2: sedcapac_vanrijn(); break;
    case 3: sedcapac_watanabe(); break;
    case 4: sedcapac_soulsby(); break;
    case 5: wucapac(); break;
    default: break;
  }
  if (s.ibedslope == 2) bedslopecor_bailard();
  {
    auto cp = s.CtstarP.view();
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i)
      for (int k = 1; k <= n; ++k) cp(i, k) = std::min(cp(i, k), 200.0f);
  }
  zsedbnd_eval_exp();
  s.calcmorph = !(z.timehrs < s.tStartMorph || s.scalemorph < 1.0e-6f);
  adaptcoef();
  if (s.ibt == 1) btklogexp();
  if (s.ibt == 2) btklogrouse();
  if (n > 1) mixing_layer();
}

void sed_exp() {
  sed_def_t& s = sed_def;
  exp_transport_def_t& tr = exp_transport_def;
  const exp_global_def_t& e = exp_global_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const flow_def_t& f = flow_def;
  geo_def_t& g = geo_def;
  const int nc = g.ncells, nd = g.ncellsD, n = s.nsed;
  sed_exp_front();

  // Mean discharges of the interval.
  const float acc = tr.dtsedacc;
  auto ad = tr.adsscell.view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    ad(i).fqx /= acc;
    ad(i).fqy /= acc;
  }
  for (int m = 1; m <= x.nflux; ++m) {
    const exp_fluxdir_type& d = x.fluxdir(m);
    for (int j = 1; j <= d.nfaces; ++j) {
      const int t = d.faces(j);
      if (t <= nc) continue;
      if (d.ydir)
        ad(t).fqy /= acc;
      else
        ad(t).fqx /= acc;
    }
  }

  // The concentration step of every class: all cells from the concentrations before it.
  auto qx = tr.trqx.view();
  auto qy = tr.trqy.view();
  const auto c2c = std::as_const(g.cell2cell).view();
  const auto dx = std::as_const(g.dx).view();
  const auto dy = std::as_const(g.dy).view();
  const auto zb = std::as_const(g.zb).view();
  const auto eta = std::as_const(f.eta).view();
  const auto etanew = std::as_const(e.etanew).view();
  const auto vis = std::as_const(f.vis).view();
  const auto act = std::as_const(e.activity).view();
  const float schmidt = s.schmidt;
  for (int k = 1; k <= n; ++k) {
    const auto ctk = std::as_const(s.Ctk).view();
    // A closed north or east edge carries nothing: its ghost entries stay 0.
    for (int i = nc + 1; i <= nd; ++i) qx(i) = qy(i) = 0.0f;
    for (int m = 1; m <= x.nflux; ++m) {
      const exp_fluxdir_type& d = x.fluxdir(m);
      for (int j = 1; j <= d.nfaces; ++j) {
        const int t = d.faces(j), back = flux_back_cell(d, t);
        if (d.ydir) {
          const float q = ad(t).fqy;
          qy(t) = q * ctk(q > 0.0f ? back : t, k) * dx(t);
        } else {
          const float q = ad(t).fqx;
          qx(t) = q * ctk(q > 0.0f ? back : t, k) * dy(t);
        }
      }
    }
    // Each loop writes only its own cell; the barriers order the reads of the neighbours' fluxes.
    ZEFRIN_OMP(omp parallel)
    {
      ZEFRIN_OMP(omp for schedule(static))
      for (int i = 1; i <= nc; ++i) {
        const float ux = ad(i).fqx, uy = ad(i).fqy;
        qx(i) = ux * ctk(ux > 0.0f ? c2c(4, i) : i, k) * dy(i);
        qy(i) = uy * ctk(uy > 0.0f ? c2c(3, i) : i, k) * dx(i);
        const float di = eta(i) - zb(i);
        if (act(i, 1)) {
          const int w = c2c(4, i);
          qx(i) -= (di + eta(w) - zb(w)) * dy(i) * 0.5f * ((vis(i) + vis(w)) * 0.5f / schmidt) *
                   (ctk(i, k) - ctk(w, k)) / ((dx(i) + dx(w)) * 0.5f);
        }
        if (act(i, 2)) {
          const int so = c2c(3, i);
          qy(i) -= (di + eta(so) - zb(so)) * dx(i) * 0.5f * ((vis(i) + vis(so)) * 0.5f / schmidt) *
                   (ctk(i, k) - ctk(so, k)) / ((dy(i) + dy(so)) * 0.5f);
        }
      }
      ZEFRIN_OMP(omp for schedule(static))
      for (int i = 1; i <= nc; ++i) {
        s.Ctkstar(i, k) = s.CtstarP(i, k);
        if (!act(i, 3)) continue;
        const int ea = c2c(2, i), no = c2c(1, i);
        const float vnew = (etanew(i) - zb(i)) * dx(i) * dy(i);
        const float ex = s.alphat(i) * s.wsfall(k) * (s.Ctkstar(i, k) - ctk(i, k)) * dx(i) * dy(i);
        ad(i).concnew = (ctk(i, k) * ad(i).vol + (qx(i) - qx(ea) + qy(i) - qy(no) + ex) * acc * s.btk(i, k)) / vnew;
      }
      ZEFRIN_OMP(omp for schedule(static))
      for (int i = 1; i <= nc; ++i)
        if (act(i, 3)) s.Ctk(i, k) = ad(i).concnew;
    }
  }
  if (n >= 1) {
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i)
      if (act(i, 3)) ad(i).vol = (etanew(i) - zb(i)) * dx(i) * dy(i);
  }
  sed_exp_back();
}

void sed_exp_back() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  geo_def_t& g = geo_def;
  const zefrin_def_t& z = zefrin_def;
  const int nc = g.ncells, n = s.nsed;
  const float acc = exp_transport_def.dtsedacc;
  if (s.bedslope) bedslope();
  if (s.wavesedtrans) sed_wave();
  if (s.calcmorph) {
    if (s.singlesize)
      bedchange();
    else
      bedchangesort();
    struct_dzb(s.dzb, s.dzbk, n);
    check_hardbottom();
    if (!s.singlesize) bedgrad();
  }
  if (!s.singlesize) {
    sedpercentile(50, s.d50);
    sedpercentile(90, s.d90);
  }
  // The bed changes only with morphology on: outside it dzb holds the change of an earlier interval.
  if (s.calcmorph) {
    const float scale = acc / z.dtime;
    for (int i = 1; i <= nc; ++i) {
      if (std::fabs(s.dzb(i)) > 0.5f * f.h(i)) {
        diag_lib::diag_print_warning("Large bed change");
        print_sedvar(i, 1);
      }
      g.zb(i) = g.zb(i) + s.dzb(i) * scale;
    }
  } else {
    for (int i = 1; i <= nc; ++i) s.dzb(i) = 0.0f;
  }
  if (s.aval) avalanche();
  ghost_beds();
  der_lib::der_grad_eval(der_def.gopall, 0, g.zb, g.dzbx, g.dzby);
  sed_total();
  sed_step_stat();
  zbndzb_exp();
}

void zsedbnd_eval_exp() {
  sed_def_t& s = sed_def;
  const exp_global_def_t& e = exp_global_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells, n = s.nsed;
  const float fac = s.bcloadfac;
  auto ghost = [&](int c) { return c > nc; };
  auto advanced = [&](int c) { return c >= 1 && c <= nc && e.activity(c, 3); };
  auto set = [&](int i, auto value) {
    for (int k = 1; k <= n; ++k) s.CtstarP(i, k) = value(k);
  };
  auto cp = [&](int c, int k) { return s.CtstarP(c, k); };
  if (s.isedinflowbc == 1 || s.isedinflowbc == 2) {
    const bool rate = s.isedinflowbc == 2;
    each_level_cell([&](int i) {
      const auto [N, E, S, W, qxi, qyi] = sides_of(i);
      // One side with a ghost: the opposite neighbour's capacity, loaded at inflow (or the specified rate's
      // concentration); a cell with no inflow side keeps its own capacity in rate mode.
      auto side = [&](int opp, bool inflow, int t1, int t2, int a1, int a2) {
        if (advanced(opp)) {
          if (!rate) {
            set(i, [&](int k) { return inflow ? fac * cp(opp, k) : cp(opp, k); });
          } else if (inflow) {
            const float uh = f.uv(opp) * f.h(opp);
            if (uh > 0.0f) set(i, [&](int) { return s.qsedin / uh / s.rhosed; });
          }
        } else if (ghost(t1)) {
          set(i, [&](int k) { return 0.5f * (cp(a1, k) + cp(opp, k)); });
        } else if (ghost(t2)) {
          set(i, [&](int k) { return 0.5f * (cp(a2, k) + cp(opp, k)); });
        }
      };
      if (ghost(W)) side(E, qxi > 0.0f, N, S, S, N);
      if (ghost(E)) side(W, qxi < 0.0f, N, S, S, N);
      if (ghost(S)) side(N, qyi > 0.0f, W, E, E, W);
      if (ghost(N)) side(S, qyi < 0.0f, W, E, E, W);
      for (int k = 1; k <= n; ++k) s.Ctk(i, k) = s.CtstarP(i, k);
    });
  }
  for (int m = 1; m <= x.nflux; ++m) {
    const exp_fluxdir_type& d = x.fluxdir(m);
    for (int j = 1; j <= d.nfaces; ++j) {
      // The boundary cell is the active one of the face, the ghost the other.
      int b = 0, gh = 0;
      flux_face_cells(d, d.faces(j), b, gh);
      for (int k = 1; k <= n; ++k) {
        s.CtstarP(gh, k) = fac * s.CtstarP(b, k);
        s.Ctk(gh, k) = s.CtstarP(gh, k);
      }
    }
  }
}

void zbndzb_exp() {
  geo_def_t& g = geo_def;
  const int nc = g.ncells;
  each_level_cell([&](int i) {
    const auto [N, E, S, W, qx, qy] = sides_of(i);
    // At outflow the bed follows the interior neighbour upstream of the boundary.
    if (qx > 0.0f && E > nc) g.zb(i) = g.zb(W);
    if (qx <= 0.0f && W > nc) g.zb(i) = g.zb(E);
    if (qy > 0.0f && N > nc) g.zb(i) = g.zb(S);
    if (qy <= 0.0f && S > nc) g.zb(i) = g.zb(N);
  });
  ghost_beds();
}

}  // namespace zefrin
