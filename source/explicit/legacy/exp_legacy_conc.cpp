// The concentration models of the explicit solver's own sediment step, each advanced once per sediment
// interval by one conservative update from the mean face discharges, as the explicit salinity is: the
// suspended sand of the "A-D" formulation (pickup and deposition from the Lund-KAMO formula, its bed load to
// the legacy transport) and cohesive sediment (erosion above a critical stress, settling below another,
// boundary concentrations of the river strings from a file, fixed ones at the water-level strings).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "boundaries/bnd_def.h"
#include "explicit/boundaries/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/legacy/exp_legacy.h"
#include "explicit/legacy/exp_legacy_cells.h"
#include "explicit/legacy/exp_legacy_def.h"
#include "explicit/boundaries/exp_structures_def.h"
#include "explicit/transport/exp_transport_def.h"
#include "explicit/transport/exp_transport_faces.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/card_file.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// The cell behind a boundary face cell t on the side of its south (ydir) or west face: for a ghost face
// cell the active cell it borders.
int behind(int t, bool ydir) {
  const int nc = geo_def.ncells;
  return t > nc ? exp_global_def.ghostsrc(t - nc) : geo_def.cell2cell(ydir ? 3 : 4, t);
}

// Advective and diffusive face fluxes of the west and south face of an active cell (m^3/s of sediment):
// upwind with the mean discharges, less the diffusion with the mean coefficient of the two cells over the
// current depth. A cell writes its own two faces.
template <class Rec>
struct face_flux {
  using col_t = exp_legacy_cells::col<const float>;
  exp_legacy_cells::col<const Rec> c;
  exp_legacy_cells::neighbours c2c{geo_def.cell2cell};
  col_t dx{std::as_const(geo_def.dx)}, dy{std::as_const(geo_def.dy)}, zb{std::as_const(geo_def.zb)};
  col_t eta{std::as_const(flow_def.eta)};
  exp_legacy_cells::col<const bool> act1{std::as_const(exp_global_def.activity), 1};
  exp_legacy_cells::col<const bool> act2{std::as_const(exp_global_def.activity), 2};
  exp_legacy_cells::col<float> qxu{exp_transport_def.trqx}, qyv{exp_transport_def.trqy};

  [[gnu::always_inline]] void at(int i) const {
    const int w = c2c(4, i), s = c2c(3, i);
    const float fqx = static_cast<float>(c(i).fqx), fqy = static_cast<float>(c(i).fqy);
    float fx = fqx * c(fqx > 0.0f ? w : i).conc * dy(i);
    float fy = fqy * c(fqy > 0.0f ? s : i).conc * dx(i);
    const float hi = eta(i) - zb(i);
    if (act1(i))
      fx -= (c(i).conc - c(w).conc) * 0.5f * (c(i).diff + c(w).diff) * 0.5f * (hi + eta(w) - zb(w)) * dy(i) /
            (0.5f * (dx(i) + dx(w)));
    if (act2(i))
      fy -= (c(i).conc - c(s).conc) * 0.5f * (c(i).diff + c(s).diff) * 0.5f * (hi + eta(s) - zb(s)) * dx(i) /
            (0.5f * (dy(i) + dy(s)));
    qxu(i) = fx;
    qyv(i) = fy;
  }
};

template <class Rec>
void face_fluxes(const array1<Rec>& cells) {
  const face_flux<Rec> f{exp_legacy_cells::col<const Rec>{cells}};
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= geo_def.ncells; ++i) f.at(i);
}

// The new concentration of a computed cell from its content in the stored volume and the net face flux
// over the interval T, into the new volume; the volume in the record's width (the cohesive records keep it
// in double). A cell whose level is imposed takes fixed(conc). The discharge sums back to 0. A cell writes
// its own record and reads only the face fluxes of its neighbours, which the loop before made.
template <class Rec>
struct conservative {
  exp_legacy_cells::col<Rec> c;
  int nc = geo_def.ncells;
  exp_legacy_cells::col<const float> eta{std::as_const(exp_global_def.etanew)};
  exp_legacy_cells::col<const float> zb{std::as_const(geo_def.zb)};
  exp_legacy_cells::neighbours c2c{geo_def.cell2cell};
  exp_legacy_cells::col<const float> dx{std::as_const(geo_def.dx)};
  exp_legacy_cells::col<const float> dy{std::as_const(geo_def.dy)};
  exp_legacy_cells::col<const bool> act3{std::as_const(exp_global_def.activity), 3};
  exp_legacy_cells::col<const float> qxu{std::as_const(exp_transport_def.trqx)};
  exp_legacy_cells::col<const float> qyv{std::as_const(exp_transport_def.trqy)};

  template <class Fixed>
  [[gnu::always_inline]] void apply(int i, float T, Fixed fixed) const {
    apply_with(i, T, fixed, qxu(c2c(2, i)), qyv(c2c(1, i)));
  }
  // The same with the fluxes of the east and north faces given.
  template <class Fixed>
  [[gnu::always_inline]] void apply_with(int i, float T, Fixed fixed, float qe, float qn) const {
    using vol_t = decltype(Rec{}.vol);
    Rec& r = c(i);
    r.fqx = r.fqy = 0;
    if (!act3(i)) {
      r.conc = fixed(r.conc);
      return;
    }
    const vol_t vol = static_cast<vol_t>(eta(i) - zb(i)) * static_cast<vol_t>(dx(i)) * static_cast<vol_t>(dy(i));
    const double net = static_cast<double>(qxu(i) - qe + qyv(i) - qn) * static_cast<double>(T);
    r.concnew = static_cast<float>((static_cast<double>(r.conc) * static_cast<double>(r.vol) + net) /
                                   static_cast<double>(vol));
    r.vol = vol;
    r.conc = r.concnew;
  }
};

template <class Rec, class Fixed>
void conservative_update(array1<Rec>& cells, float T, Fixed fixed) {
  const conservative<Rec> u{exp_legacy_cells::col<Rec>{cells}};
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= u.nc; ++i) u.apply(i, T, fixed);
}

// No sediment crosses a closed north or east edge: the flux read there is the ghost's entry.
void zero_ghost_fluxes() {
  exp_transport_def_t& tr = exp_transport_def;
  for (int i = geo_def.ncells + 1; i <= geo_def.ncellsD; ++i) {
    tr.trqx(i) = 0.0f;
    tr.trqy(i) = 0.0f;
  }
}

}  // namespace

// ---- Advection-diffusion suspended sediment ----------------------------------------------------------

void st_adeq() {
  update_q_forsedtrans();
  st_adeq_cells();
  const exp_global_def_t& e = exp_global_def;
  auto ad = exp_transport_def.adsscell.view();
  const int nc = geo_def.ncells, nd = geo_def.ncellsD;
  for (int j = 1; j <= nd - nc; ++j) ad(nc + j).diff = ad(e.ghostsrc(j)).diff;
}

void st_adeq_cells() {
  const exp_global_def_t& e = exp_global_def;
  exp_legacy_def_t& l = exp_legacy_def;
  exp_transport_def_t& tr = exp_transport_def;
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  const sed_def_t& s = sed_def;
  const int nc = g.ncells, opt = e.lkopt;
  const double d = static_cast<double>(l.d50), rhow = static_cast<double>(f.rhow);
  const double rhos = static_cast<double>(s.rhosed), grav = static_cast<double>(f.grav);
  // The grain's part of the formula, once for the call: one grain size.
  const exp_lk_grain gr = exp_lk_grain_of(d, 1.0e-6, rhow, rhos, grav);
  const double T = static_cast<double>(tr.dtsedacc);
  const float scalebed = s.scalebed;
  const bool waves = e.wavesinline;
  auto ad = tr.adsscell.view();
  auto qsx = l.qsedx.view();
  auto qsy = l.qsedy.view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    adss_type& a = ad(i);
    qsx(i) = qsy(i) = 0.0f;
    a.ero = a.dep = a.diff = 0.0f;
    if (f.iwet(i) != 1) continue;
    const float u = e.ucnew(i), v = e.vcnew(i);
    const double h = static_cast<double>(e.etanew(i) - g.zb(i));
    const double speed = std::sqrt(static_cast<double>(u) * static_cast<double>(u) + static_cast<double>(v) * static_cast<double>(v));
    double H = 0.0, per = 0.0, db = 0.0, phi = 0.0;
    if (waves) {
      const wave_flowgrid_def_t& wv = wave_flowgrid_def;
      H = std::min(static_cast<double>(wv.Whgt(i)), 0.699999988079071 * h);
      per = static_cast<double>(wv.Wper(i));
      db = std::fabs(static_cast<double>(wv.wavediss(i)));
      phi = std::fabs(static_cast<double>(wv.waveangle(i)) - std::atan2(static_cast<double>(v), static_cast<double>(u)));
    }
    const exp_lk_out o = exp_lundkamo(gr, H, per, db, speed, h, phi, opt);
    if (speed > 0.0) {
      qsx(i) = static_cast<float>(static_cast<double>(scalebed) * o.qb * static_cast<double>(u) / speed);
      qsy(i) = static_cast<float>(static_cast<double>(scalebed) * o.qb * static_cast<double>(v) / speed);
    }
    a.ero = static_cast<float>(o.cR * o.ws);
    // One interval never settles more than 99 % of the load.
    const double vdep = T * o.ws >= o.Fs ? 0.99 * h / T : o.ws * h / o.Fs;
    a.dep = static_cast<float>(static_cast<double>(a.conc) * vdep);
    a.diff = waves ? f.vis(i) : f.vis(i) / 0.7f;
  }
}

void update_adss_conc() {
  exp_transport_def_t& tr = exp_transport_def;
  const exp_global_def_t& e = exp_global_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const bnd_def_t& b = bnd_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const float T = tr.dtsedacc;
  auto ad = tr.adsscell.view();
  // 1. Exchange with the bed, taken from the water the concentration refers to (the stored volume), so the
  // water loses what the bed gains; the sums become mean discharges.
  const auto dx = std::as_const(g.dx).view();
  const auto dy = std::as_const(g.dy).view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    ad(i).conc -= (ad(i).dep - ad(i).ero) * T * dx(i) * dy(i) / ad(i).vol;
    ad(i).fqx /= T;
    ad(i).fqy /= T;
  }
  // 2. Boundaries, on one thread. The ghost outside a river string holds the concentration inside it.
  for (int k = 1; k <= x.nflux; ++k) {
    const exp_fluxdir_type& d = x.fluxdir(k);
    for (int j = 1; j <= d.nfaces; ++j) {
      const int t = d.faces(j), s = behind(t, d.ydir);
      if (d.sgn == 1)
        ad(s).conc = ad(t).conc;
      else
        ad(t).conc = ad(s).conc;
    }
  }
  // Ghost face cells carry no summed discharge: nothing enters through north and east strings.
  zero_ghost_fluxes();
  // Water entering through a single water-level string brings the concentration of the next cell in.
  for (int m = 1; m <= b.nsinglewse; ++m) {
    const auto& str = b.singlewsebnd(m);
    for (int k = 1; k <= str.ncells; ++k) {
      const int v = str.cells(k);
      const int n = g.cell2cell(1, v), ea = g.cell2cell(2, v), s = g.cell2cell(3, v), w = g.cell2cell(4, v);
      const float sx = e.qx(v) + e.qx(ea), sy = e.qy(v) + e.qy(n);
      if (sx > 0.0f && w > nc) ad(v).conc = ad(ea).conc;
      if (sx <= 0.0f && ea > nc) ad(v).conc = ad(w).conc;
      if (sy > 0.0f && s > nc) ad(v).conc = ad(n).conc;
      if (sy <= 0.0f && n > nc) ad(v).conc = ad(s).conc;
    }
  }
  // 3.-4. Face fluxes.
  face_fluxes(tr.adsscell);
  // 5.-6. Conservative update of the computed cells over the interval; the others keep their value.
  conservative_update(tr.adsscell, T, [](float c) { return c; });
}

void exp_culvert_sediment() {
  exp_structures_def_t& st = exp_structures_def;
  const exp_global_def_t& e = exp_global_def;
  const geo_def_t& g = geo_def;
  exp_transport_def_t& tr = exp_transport_def;
  auto ad = tr.adsscell.view();
  // The sediment content of the culvert cells, then the exchange of every culvert, then the concentration
  // of each culvert cell from its summed content once.
  for (int k = 1; k <= st.ncul; ++k)
    for (int i : {st.culcell1(k), st.culcell2(k)}) ad(i).concnew = ad(i).conc * ad(i).vol;
  for (int k = 1; k <= st.ncul; ++k) {
    const int i1 = st.culcell1(k), i2 = st.culcell2(k);
    st.culsalq(k) = st.culq(k) * (st.culq(k) >= 0.0f ? ad(i1).conc : ad(i2).conc);
    ad(i1).concnew -= e.dt * st.culsalq(k);
    ad(i2).concnew += e.dt * st.culsalq(k);
  }
  for (int j = 1; j <= st.nculcell; ++j) {
    const int c = st.culcell(j);
    const float v = (e.etanew(c) - g.zb(c)) * g.dx(c) * g.dy(c);
    ad(c).concnew = ad(c).concnew / v;
    ad(c).vol = v;
    ad(c).conc = ad(c).concnew;
  }
}

// ---- Cohesive sediment -------------------------------------------------------------------------------

void cohes_sums() {
  const exp_global_def_t& e = exp_global_def;
  const int nc = geo_def.ncells;
  const float dt = e.dt;
  const exp_legacy_cells::col<const float> qxn{std::as_const(e.qxnew)}, qyn{std::as_const(e.qynew)};
  const exp_legacy_cells::col<cohes_type> ch{exp_legacy_def.cohescell};
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    ch(i).fqx += static_cast<double>(qxn(i) * dt);
    ch(i).fqy += static_cast<double>(qyn(i) * dt);
  }
}

// The sediment interval of the cohesive model: three passes over the cells, each cell's work of the
// separate steps done in their order while its record is at hand (the records are wide):
//   1. this step's discharges into the sums, the bed shear stress, erosion or deposition and diffusion
//      coefficient (no erosion where it could take the bed below its hard bottom), the exchange with the
//      bed over the interval and the mean discharges;
//   2. the advective and diffusive face fluxes of its west and south faces, from pass 1 of the cell and
//      of its west and south neighbours;
//   3. from pass 2 of the cell and of its east and north neighbours: the conservative update, the
//      level-string cells at the fixed value, the exchange into the bed change and, when due (bed) and no
//      rubble mound divides a deposit first, the bed update.
// The passes run in one loop, each one row behind the one before where it needs to (lagged_passes). What
// the separate steps did on one thread between them reads nothing the passes make and is done before:
// the boundary concentrations from the file (ghost cells, which no pass writes), the ghost faces' mean
// discharges and the beds that inflow boundaries keep (the passes add to a bed change only in pass 3).
// The fluxes of the file's strings on the north and east sides, from the concentration of the cell behind
// after pass 1, are made in pass 3 of that cell, the one pass that reads them.
// Returns whether the bed was updated.
bool cohes_interval(bool bed) {
  const exp_global_def_t& e = exp_global_def;
  exp_legacy_def_t& l = exp_legacy_def;
  exp_transport_def_t& tr = exp_transport_def;
  const exp_structures_def_t& st = exp_structures_def;
  const exp_legacy_cells::cells c;
  const exp_cohes_consts k = exp_cohes_run_consts();
  const float dt = e.dt, T = tr.dtsedacc;
  const double Td = static_cast<double>(T);
  const wave_flowgrid_def_t& wv = wave_flowgrid_def;
  const auto ch = c.ch;
  // Before the passes, on this thread: the boundaries.
  zero_ghost_fluxes();
  const bool filebc = tr.cohflowbc;
  if (filebc) {
    exp_faces::mean_ghost_faces(l.cohescell.view(), Td);
    update_cohes_flow_bc();
  }
  keep_inflow_beds();
  bed = bed && !(st.structures && st.rubblemound && st.nrm > 0);
  // The passes take copies of what they read (views, constants): each thread's own, which no call to a
  // library function can change, so that they stay in registers.
  using fcol = exp_legacy_cells::col<const float>;
  const fcol wh{wv.Whgt}, wp{wv.Wper}, wl{wv.Wlen};
  const face_flux<cohes_type> ff{exp_legacy_cells::col<const cohes_type>{l.cohescell}};
  const conservative<cohes_type> cons{ch};
  const exp_legacy_cells::morph mo;
  const exp_legacy_cells::hard_floor hf;
  const float wsebc = tr.cohes_wsebc;
  const int nc = c.nc;
  const exp_legacy_cells::col<const unsigned char> gface{std::as_const(l.ghostface)};
  // Pass 1 over a range of cells, a block at a time: the cells' values into the block's arrays, the
  // exchange over them, the results back into the records.
  const double rTd = 1.0 / Td;
  const auto pass1 = [=](int first, int last) {
    exp_cohes_block b;
    for (int i0 = first; i0 <= last; i0 += exp_cohes_block::cap) {
      const int n = std::min(exp_cohes_block::cap, last - i0 + 1);
      b.n = n;
      for (int q = 0; q < n; ++q) {
        const int i = i0 + q;
        cohes_type& r = ch(i);
        // The record some cells on, on its way while this one is worked (the first pass is the first to read
        // the records in an interval, from memory).
        __builtin_prefetch(&ch(std::min(i + 24, last)), 1);
        // The sums of this step in, then their means over the interval.
        r.fqx = (r.fqx + static_cast<double>(c.qxn(i) * dt)) * rTd;
        r.fqy = (r.fqy + static_cast<double>(c.qyn(i) * dt)) * rTd;
        b.h[q] = c.eta(i) - c.zb(i);
        b.qu[q] = 0.5f * (c.qxn(i) + c.qxn(c.c2c(2, i)));
        b.qv[q] = 0.5f * (c.qyn(i) + c.qyn(c.c2c(1, i)));
        b.conc[q] = r.conc;
        b.tce[q] = r.tce;
        b.tcd[q] = r.tcd;
        b.rx[q] = c.dx(i) * c.dy(i) / static_cast<float>(r.vol);
        if (k.waves) {
          b.H[q] = wh(i);
          b.T[q] = wp(i);
          b.L[q] = wl(i);
        }
      }
      exp_cohesive_block(k, b, T);
      for (int q = 0; q < n; ++q) {
        cohes_type& r = ch(i0 + q);
        if (hf.on) hf.cohesive(i0 + q, c.dzb(i0 + q), r.conc, b.rx[q], T, b.ero[q], b.dep[q], b.conc[q]);
        r.taub = b.taub[q];
        r.ero = b.ero[q];
        r.dep = b.dep[q];
        r.diff = b.diff[q];
        r.conc = b.conc[q];
      }
    }
  };
  const auto pass2 = [=](int i) __attribute__((always_inline)) { ff.at(i); };
  const auto pass3 = [=](int i) __attribute__((always_inline)) {
    const int ea = c.c2c(2, i), n = c.c2c(1, i);
    float qe = cons.qxu(ea), qn = cons.qyv(n);
    if (filebc && (ea > nc || n > nc)) {
      // A string's ghost face: its flux from this cell's concentration after pass 1, kept as the
      // boundary step keeps it.
      const auto conc = [&](int m) { return ff.c(m).conc; };
      if (ea > nc && (gface(ea - nc) & 1)) {
        qe = exp_faces::ghost_face_flux<float>(ff.c(ea), conc, ea, i, false);
        ff.qxu(ea) = qe;
      }
      if (n > nc && (gface(n - nc) & 2)) {
        qn = exp_faces::ghost_face_flux<float>(ff.c(n), conc, n, i, true);
        ff.qyv(n) = qn;
      }
    }
    cons.apply_with(i, T, [wsebc](float) { return wsebc; }, qe, qn);
    const float v = c.dzb(i) + (ch(i).dep - ch(i).ero) * T;
    if (bed)
      mo.apply_change(c, i, v);
    else
      c.dzb(i) = v;
  };
  exp_legacy_cells::lagged_passes(nc, l.lag_ahead, l.lag_behind, pass1, pass2, pass3);
  exp_faces::reset_ghost_faces(l.cohescell.view());
  if (bed) ghost_beds();
  return bed;
}

// The records of the boundary file on to the model time and the boundary concentrations from them. The
// face fluxes of the strings on the north and east sides follow in the interval's third pass (those of the
// others are faces of active cells, made with theirs): inflowing water carries the boundary concentration
// on every side.
void update_cohes_flow_bc() {
  exp_legacy_def_t& l = exp_legacy_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const int nflux = x.nflux;
  const float t = zefrin_def.timehrs;
  card_file& f = *l.cohbcstream;
  const float rhosed = sed_def.rhosed;
  // 1. Records on while the clock has reached the later time.
  while (t >= l.cohbctime(2)) {
    l.cohbctime(1) = l.cohbctime(2);
    for (int k = 1; k <= nflux; ++k) l.cohbcconc(1, k) = l.cohbcconc(2, k);
    const int first = f.next_line_number();
    int status = io_ok;
    {
      list_reader r(f);
      r >> l.cohbctime(2);
      for (int k = 1; k <= nflux; ++k) r >> l.cohbcconc(2, k);
      status = r.status();
      r.finish();
    }
    if (status == io_end)
      diag_lib::diag_print_error("Cohesive boundary file ended: " + f.name(),
                                 "  No record after " + ffmt::num(l.cohbctime(1)) + " hours");
    if (status != io_ok)
      diag_lib::diag_print_error("Could not read the cohesive boundary file: " + f.name(),
                                 "  Line " + std::to_string(first) + ": " + (first <= f.line_count() ? f.line(first) : ""));
    for (int k = 1; k <= nflux; ++k) l.cohbcconc(2, k) = l.cohbcconc(2, k) / (1000.0f * rhosed);
  }
  // 2. Linear in time (extrapolated before the first record) at the ghost outside each string.
  auto ch = l.cohescell.view();
  for (int k = 1; k <= nflux; ++k) {
    const float c = l.cohbcconc(1, k) + (t - l.cohbctime(1)) / (l.cohbctime(2) - l.cohbctime(1)) *
                                            (l.cohbcconc(2, k) - l.cohbcconc(1, k));
    for (int j = 1; j <= x.fluxdir(k).nfaces; ++j) ch(l.cohbccell(k, j)).conc = c;
  }
}

}  // namespace zefrin
