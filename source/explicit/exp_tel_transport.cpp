// Transport of the explicit solver on a telescoping grid: the salinity and sediment records set up with
// each cell's water volume, the face discharges summed every step on the face lists, the salinity
// advanced once per salinity interval by one conservative upwind update over the whole interval (no
// diffusion on this grid), and the total-load concentrations of the sediment library once per sediment
// interval (upwind, with diffusion through the wet interior faces). Every face's flux enters both its cells with opposite signs, so the salt moved
// across a refinement interface is the same on both sides.
#include <algorithm>
#include <utility>
#include <vector>

#include "explicit/exp_global_def.h"
#include "explicit/exp_tel.h"
#include "explicit/exp_tel_def.h"
#include "explicit/exp_transport_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "salinity/sal_def.h"
#include "salinity/salinity.h"
#include "sediment/sed_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

// Sizes the records and face sums that the salinity and sediment updates advance, and stores each
// cell's starting water volume in them. That volume is the storage term of the first interval's
// balance, so the start levels, the beds and the cell sizes must be set before this runs. The
// records cover ncellsD cells, whereas the updates advance only the first ncells.
void initialize_transport_tel() {
  exp_transport_def_t& tr = exp_transport_def;
  exp_tel_def_t& t = exp_tel_def;
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const int nd = g.ncellsD;
  auto volume = [&](int i) { return (f.eta(i) - g.zb(i)) * t.dx(i) * t.dy(i); };
  tr.dtsalacc = 0.0f;
  tr.dtsedacc = 0.0f;
  if (sal_def.calcsal) {
    tr.saltcell.allocate(nd);
    for (int i = 1; i <= nd; ++i) tr.saltcell(i) = salt_type{0.0f, static_cast<double>(volume(i)), 0.0, 0.0};
    t.fxqsal.allocate(t.nfacex);
    t.fyqsal.allocate(t.nfacey);
    // Every salinity string sets its own cells on this grid.
    const sal_def_t& s = sal_def;
    tr.salcells.allocate(s.nsalstr);
    for (int m = 1; m <= s.nsalstr; ++m) {
      exp_salstr_type& c = tr.salcells(m);
      c.ncells = s.salstr(m).ncells;
      c.cells.allocate(c.ncells);
      for (int k = 1; k <= c.ncells; ++k) c.cells(k) = s.salstr(m).cells(k);
    }
  }
  if (sed_def.sedtrans) {
    tr.adsscell.allocate(nd);
    for (int i = 1; i <= nd; ++i) {
      tr.adsscell(i) = adss_type{};
      tr.adsscell(i).vol = volume(i);
    }
    // Allocated only when nothing has done so before, so an existing array keeps its size and
    // contents.
    if (!f.acoef.allocated()) f.acoef.allocate(g.nmaxfaces, nd);
    t.fxqsed.allocate(t.nfacex);
    t.fyqsed.allocate(t.nfacey);
  }
}

// Every call adds discharge times dt to the face sums; the salinity itself moves only once the
// summed time reaches dtsal. It needs the final discharges and levels of the step, since the
// volume at the end of the interval comes from etanew.
void update_salinity_tel() {
  exp_transport_def_t& tr = exp_transport_def;
  exp_tel_def_t& t = exp_tel_def;
  const exp_global_def_t& e = exp_global_def;
  sal_def_t& s = sal_def;
  const int nc = geo_def.ncells, nx = t.nfacex, ny = t.nfacey;
  const float dt = e.dt;
  const auto fxs = t.fxqsal.view();
  const auto fys = t.fyqsal.view();
  const auto fxq = std::as_const(t.fxqnew).view();
  const auto fyq = std::as_const(t.fyqnew).view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int f = 1; f <= nx; ++f) fxs(f) += fxq(f) * dt;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int f = 1; f <= ny; ++f) fys(f) += fyq(f) * dt;
  tr.dtsalacc += dt;
  // The interval ends on a whole step and can run past dtsal: with dt 0.4 and dtsal 1.0 the third
  // call goes on with 1.2 s. The sums are therefore divided by the summed time, not by dtsal.
  if (tr.dtsalacc < e.dtsal) return;
  const float acc = tr.dtsalacc;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int f = 1; f <= nx; ++f) fxs(f) /= acc;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int f = 1; f <= ny; ++f) fys(f) /= acc;

  // Boundary salinities at the cells of the strings.
  bndsaleval();
  // Set before the fluxes, so that a face drawing water from a string's cell carries the boundary
  // salinity. A cell listed by two strings keeps the value of the later one.
  for (int m = 1; m <= s.nsalstr; ++m) {
    const exp_salstr_type& c = tr.salcells(m);
    for (int k = 1; k <= c.ncells; ++k) s.sal(c.cells(k)) = s.salstr(m).salbnd;
  }

  const auto fxc = std::as_const(t.fxcells).view();
  const auto fyc = std::as_const(t.fycells).view();
  const auto fxlen = std::as_const(t.fxlen).view();
  const auto fylen = std::as_const(t.fylen).view();
  const auto fxt = t.fxtrans.view();
  const auto fyt = t.fytrans.view();
  const auto tf = std::as_const(t.telfaceid).view();
  const auto dx = std::as_const(t.dx).view();
  const auto dy = std::as_const(t.dy).view();
  const auto zb = std::as_const(geo_def.zb).view();
  const auto etanew = std::as_const(e.etanew).view();
  const auto act = std::as_const(e.activity).view();
  const auto sal = s.sal.view();
  const auto sal1 = s.sal1.view();
  auto sc = tr.saltcell.view();
  const double dacc = static_cast<double>(acc);
  // Each loop writes only its own face's or cell's entries; the end of each loop orders the reads of the
  // face fluxes and the salinities after their writes.
  ZEFRIN_OMP(omp parallel)
  {
    // A positive discharge runs from the second cell of the face into the first and carries the
    // second's salinity; a negative one carries the first's. A mean of 2 m^2/s out of a cell at 30
    // through a face 5 m long gives a flux of 300.
    ZEFRIN_OMP(omp for schedule(static))
    for (int f = 1; f <= nx; ++f) fxt(f) = fxs(f) * sal(fxs(f) > 0.0f ? fxc(2, f) : fxc(1, f)) * fxlen(f);
    ZEFRIN_OMP(omp for schedule(static))
    for (int f = 1; f <= ny; ++f) fyt(f) = fys(f) * sal(fys(f) > 0.0f ? fyc(2, f) : fyc(1, f)) * fylen(f);
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      // An inactive cell keeps both its salinity and its stored volume, so the two still belong
      // together when it becomes active again.
      if (!act(i, 3)) continue;
      // An empty slot points to face 0. The flux loops start at 1 and never write that entry, so
      // it has to hold 0 for this sum to be right.
      const float net = fxt(tf(7, i)) + fxt(tf(8, i)) - fxt(tf(3, i)) - fxt(tf(4, i)) + fyt(tf(5, i)) + fyt(tf(6, i)) -
                        fyt(tf(1, i)) - fyt(tf(2, i));
      const float v = (etanew(i) - zb(i)) * dx(i) * dy(i);
      // Old content plus what came in, divided by the new volume: 100 m^3 at 30 with a net flux of
      // 5 over 10 s holds 3050, and in 102 m^3 that gives about 29.9. Double precision keeps a
      // small gain from being lost against a large content.
      const double content = static_cast<double>(sal(i)) * sc(i).vol + static_cast<double>(net) * dacc;
      sal1(i) = static_cast<float>(content / static_cast<double>(v));
      sc(i).vol = static_cast<double>(v);
    }
    // Only active cells are copied, because sal1 was not written for the others in this pass.
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i)
      if (act(i, 3)) sal(i) = sal1(i);
  }
  t.fxqsal.fill(0.0f);
  t.fyqsal.fill(0.0f);
  tr.dtsalacc = 0.0f;
}

// The reset comes after sed_exp_tel because the concentration step still reads the summed time and
// the face sums.
void exp_sediment_library_tel() {
  exp_transport_def_t& tr = exp_transport_def;
  exp_tel_def_t& t = exp_tel_def;
  const float dt = exp_global_def.dt;
  const int nx = t.nfacex, ny = t.nfacey;
  const auto fxs = t.fxqsed.view();
  const auto fys = t.fyqsed.view();
  const auto fxq = std::as_const(t.fxqnew).view();
  const auto fyq = std::as_const(t.fyqnew).view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int f = 1; f <= nx; ++f) fxs(f) += fxq(f) * dt;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int f = 1; f <= ny; ++f) fys(f) += fyq(f) * dt;
  tr.dtsedacc += dt;
  if (tr.dtsedacc < exp_global_def.dtsed) return;
  sed_exp_tel();
  t.fxqsed.fill(0.0f);
  t.fyqsed.fill(0.0f);
  tr.dtsedacc = 0.0f;
}

// The concentration step divides the face sums in place, so the step after it finds interval means
// in fxqsed and fyqsed.
void sed_exp_tel() {
  sed_exp_front();
  exp_tel_concentrations();
  sed_exp_back();
}

// Advances each class explicitly over the summed time: advection, diffusion and bed exchange are
// all taken from the concentrations at the start of the interval. The face sums become means here,
// so it may run only once per interval.
void exp_tel_concentrations() {
  sed_def_t& s = sed_def;
  exp_transport_def_t& tr = exp_transport_def;
  exp_tel_def_t& t = exp_tel_def;
  const exp_global_def_t& e = exp_global_def;
  const int nc = geo_def.ncells, nd = geo_def.ncellsD, nx = t.nfacex, ny = t.nfacey, n = s.nsed;
  const float acc = tr.dtsedacc;
  const auto fxs = t.fxqsed.view();
  const auto fys = t.fyqsed.view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int f = 1; f <= nx; ++f) fxs(f) /= acc;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int f = 1; f <= ny; ++f) fys(f) /= acc;
  const auto fxc = std::as_const(t.fxcells).view();
  const auto fyc = std::as_const(t.fycells).view();
  const auto fxlen = std::as_const(t.fxlen).view();
  const auto fylen = std::as_const(t.fylen).view();
  const auto fxt = t.fxtrans.view();
  const auto fyt = t.fytrans.view();
  const auto tf = std::as_const(t.telfaceid).view();
  const auto dx = std::as_const(t.dx).view();
  const auto dy = std::as_const(t.dy).view();
  const auto zb = std::as_const(geo_def.zb).view();
  const auto eta = std::as_const(flow_def.eta).view();
  const auto etanew = std::as_const(e.etanew).view();
  const auto vis = std::as_const(flow_def.vis).view();
  const auto act = std::as_const(e.activity).view();
  auto ad = tr.adsscell.view();
  const float schmidt = s.schmidt;
  // Cell numbers start at 1, and the size reaches ncellsD so that a face touching a ghost cell
  // also has an entry to add to.
  std::vector<float> work(static_cast<std::size_t>(nd) + 1);
  for (int k = 1; k <= n; ++k) {
    const auto ctk = std::as_const(s.Ctk).view();
    // Advective fluxes of every face, the boundary faces as well: upwind concentration.
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int f = 1; f <= nx; ++f) fxt(f) = fxs(f) * ctk(fxs(f) > 0.0f ? fxc(2, f) : fxc(1, f), k) * fxlen(f);
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int f = 1; f <= ny; ++f) fyt(f) = fys(f) * ctk(fys(f) > 0.0f ? fyc(2, f) : fyc(1, f), k) * fylen(f);
    // Diffusion through the wet interior faces, scattered into both cells: one thread, face by face.
    std::fill(work.begin(), work.end(), 0.0f);
    auto diffuse = [&](int f, bool xface) {
      const bool bnd = xface ? t.fxbnd(f) : t.fybnd(f), wet = xface ? t.fxwet(f) : t.fywet(f);
      // The wet flag is cleared in update_wetdry_tel_pre only when both cells are dry, so a face
      // with one dry cell still diffuses.
      if (bnd || !wet) return;
      const int a = xface ? fxc(1, f) : fyc(1, f), b = xface ? fxc(2, f) : fyc(2, f);
      const float len = xface ? fxlen(f) : fylen(f);
      const float dist = xface ? (dx(a) + dx(b)) * 0.5f : (dy(a) + dy(b)) * 0.5f;
      // The flux into cell a, positive when b has the higher concentration. With both depths 2,
      // length 10, both viscosities 0.5, schmidt 1, concentrations 1 and 3 and distance 10, a
      // gains 2 and b loses 2.
      const float d = -((eta(a) - zb(a)) + (eta(b) - zb(b))) * len * 0.5f * ((vis(a) + vis(b)) * 0.5f / schmidt) *
                      (ctk(a, k) - ctk(b, k)) / dist;
      work[static_cast<std::size_t>(a)] += d;
      work[static_cast<std::size_t>(b)] -= d;
    };
    for (int j = 1; j <= t.ntelfacex; ++j) diffuse(t.telfacex(j), true);
    for (int j = 1; j <= t.ntelfacey; ++j) diffuse(t.telfacey(j), false);
    for (int j = 1; j <= t.nregfacex; ++j) diffuse(t.regfacex(j), true);
    for (int j = 1; j <= t.nregfacey; ++j) diffuse(t.regfacey(j), false);
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      // Set before the activity test, so inactive cells get a capacity as well.
      s.Ctkstar(i, k) = sed_exp_capacity(s.CtstarP(i, k), i, k);
      if (!act(i, 3)) continue;
      const float net = fxt(tf(7, i)) + fxt(tf(8, i)) - fxt(tf(3, i)) - fxt(tf(4, i)) + fyt(tf(5, i)) + fyt(tf(6, i)) -
                        fyt(tf(1, i)) - fyt(tf(2, i));
      const float vnew = (etanew(i) - zb(i)) * dx(i) * dy(i);
      // Exchange with the bed: positive, a gain for the water, while the capacity exceeds the
      // concentration, and negative when the water carries more than that.
      const float ex = s.alphat(i) * s.wsfall(k) * (s.Ctkstar(i, k) - ctk(i, k)) * dx(i) * dy(i);
      // btk scales the fluxes and the exchange but not the stored content. The volume is still the
      // one from the start of the interval.
      ad(i).concnew = (ctk(i, k) * ad(i).vol + (net + work[static_cast<std::size_t>(i)] + ex) * acc * s.btk(i, k)) / vnew;
    }
    // concnew has one entry per cell for all classes, so it must be copied out before the next
    // class overwrites it.
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i)
      if (act(i, 3)) s.Ctk(i, k) = ad(i).concnew;
  }
  // Stored only after the last class, since every class starts from the same old volume.
  if (n >= 1) {
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i)
      if (act(i, 3)) ad(i).vol = (etanew(i) - zb(i)) * dx(i) * dy(i);
  }
}

}  // namespace zefrin
