// The concentration models of the explicit solver's own sediment step, each advanced once per sediment
// interval by one conservative update from the mean face discharges, as the explicit salinity is: the
// suspended sand of the "A-D" formulation (pickup and deposition from the Lund-KAMO formula, its bed load to
// the legacy transport) and cohesive sediment (erosion above a critical stress, settling below another,
// boundary concentrations of the river strings from a file, fixed ones at the water-level strings).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "boundaries/bnd_def.h"
#include "explicit/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/exp_legacy.h"
#include "explicit/exp_legacy_def.h"
#include "explicit/exp_structures_def.h"
#include "explicit/exp_transport_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/card_file.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/diag_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// The cell behind a boundary face cell t on the side of its south (ydir) or west face: for a ghost face
// cell the active cell it borders.
int behind(int t, bool ydir) {
  const int nc = geo_def.ncells;
  return t > nc ? exp_global_def.ghostsrc(t - nc) : geo_def.cell2cell(ydir ? 3 : 4, t);
}

// Advective and diffusive face fluxes of the west and south face of every active cell (m^3/s of
// sediment): upwind with the mean discharges, less the diffusion with the mean coefficient of the two
// cells over the current depth. Each cell writes its own two faces.
template <class Rec>
void face_fluxes(const array1<Rec>& cells) {
  exp_transport_def_t& tr = exp_transport_def;
  const exp_global_def_t& e = exp_global_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const auto c = cells.view();
  const auto c2c = std::as_const(g.cell2cell).view();
  const auto dx = std::as_const(g.dx).view();
  const auto dy = std::as_const(g.dy).view();
  const auto zb = std::as_const(g.zb).view();
  const auto eta = std::as_const(flow_def.eta).view();
  const auto act = std::as_const(e.activity).view();
  auto qxu = tr.trqx.view();
  auto qyv = tr.trqy.view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const int w = c2c(4, i), s = c2c(3, i);
    const float fqx = static_cast<float>(c(i).fqx), fqy = static_cast<float>(c(i).fqy);
    float fx = fqx * c(fqx > 0.0f ? w : i).conc * dy(i);
    float fy = fqy * c(fqy > 0.0f ? s : i).conc * dx(i);
    const float hi = eta(i) - zb(i);
    if (act(i, 1))
      fx -= (c(i).conc - c(w).conc) * 0.5f * (c(i).diff + c(w).diff) * 0.5f * (hi + eta(w) - zb(w)) * dy(i) /
            (0.5f * (dx(i) + dx(w)));
    if (act(i, 2))
      fy -= (c(i).conc - c(s).conc) * 0.5f * (c(i).diff + c(s).diff) * 0.5f * (hi + eta(s) - zb(s)) * dx(i) /
            (0.5f * (dy(i) + dy(s)));
    qxu(i) = fx;
    qyv(i) = fy;
  }
}

std::string hours_text(float t) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", static_cast<double>(t));
  return b;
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
  const exp_global_def_t& e = exp_global_def;
  exp_legacy_def_t& l = exp_legacy_def;
  exp_transport_def_t& tr = exp_transport_def;
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  const sed_def_t& s = sed_def;
  const int nc = g.ncells, nd = g.ncellsD, opt = e.lkopt;
  const double d = static_cast<double>(l.d50), rhow = static_cast<double>(f.rhow);
  const double rhos = static_cast<double>(s.rhosed), grav = static_cast<double>(f.grav);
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
    const exp_lk_out o = exp_lundkamo(H, per, db, speed, h, d, phi, 1.0e-6, rhow, rhos, opt, grav);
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
  for (int j = 1; j <= nd - nc; ++j) ad(nc + j).diff = ad(e.ghostsrc(j)).diff;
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
  const auto eta = std::as_const(e.etanew).view();
  const auto zb = std::as_const(g.zb).view();
  // 1. Exchange with the bed; the sums become mean discharges.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    ad(i).conc -= (ad(i).dep - ad(i).ero) * T / (eta(i) - zb(i));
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
  // 5.-6. Conservative update of the computed cells over the interval.
  const auto c2c = std::as_const(g.cell2cell).view();
  const auto dx = std::as_const(g.dx).view();
  const auto dy = std::as_const(g.dy).view();
  const auto act = std::as_const(e.activity).view();
  const auto qxu = std::as_const(tr.trqx).view();
  const auto qyv = std::as_const(tr.trqy).view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    if (!act(i, 3)) continue;
    const float vol = (eta(i) - zb(i)) * dx(i) * dy(i);
    const double net = static_cast<double>(qxu(i) - qxu(c2c(2, i)) + qyv(i) - qyv(c2c(1, i))) * static_cast<double>(T);
    ad(i).concnew = static_cast<float>((static_cast<double>(ad(i).conc) * static_cast<double>(ad(i).vol) + net) /
                                       static_cast<double>(vol));
    ad(i).vol = vol;
  }
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    if (act(i, 3)) ad(i).conc = ad(i).concnew;
    ad(i).fqx = ad(i).fqy = 0.0f;
  }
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

void st_cohesive() {
  const exp_global_def_t& e = exp_global_def;
  exp_legacy_def_t& l = exp_legacy_def;
  const exp_transport_def_t& tr = exp_transport_def;
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  exp_cohes_consts c;
  c.rhow = f.rhow;
  c.viskin = f.viskin;
  c.e = tr.cohes_e;
  c.wsmax = tr.cohes_wsmax;
  c.cmax = tr.cohes_cmax;
  c.cpeak = tr.cohes_cpeak;
  c.difffac = tr.cohes_difffac;
  c.waves = e.wavesinline;
  const int nc = g.ncells;
  auto ch = l.cohescell.view();
  const auto c2c = std::as_const(g.cell2cell).view();
  // Each cell's exchange reads and writes its own record alone.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const float h = e.etanew(i) - g.zb(i);
    const float u = 0.5f * (e.qxnew(i) + e.qxnew(c2c(2, i))) / h;
    const float v = 0.5f * (e.qynew(i) + e.qynew(c2c(1, i))) / h;
    float H = 0.0f, T = 0.0f, L = 0.0f;
    if (c.waves) {
      H = wave_flowgrid_def.Whgt(i);
      T = wave_flowgrid_def.Wper(i);
      L = wave_flowgrid_def.Wlen(i);
    }
    cohes_type& r = ch(i);
    const exp_cohes_out o = exp_cohesive_k(c, h, u, v, H, T, L, r.conc, r.tce, r.tcd);
    r.taub = o.taub;
    r.ero = o.ero;
    r.dep = o.dep;
    r.diff = o.diff;
  }
}

void update_cohes_conc() {
  exp_legacy_def_t& l = exp_legacy_def;
  const exp_transport_def_t& tr = exp_transport_def;
  const exp_global_def_t& e = exp_global_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells, nd = g.ncellsD;
  const float T = tr.dtsedacc;
  const double Td = static_cast<double>(T);
  auto ch = l.cohescell.view();
  const auto eta = std::as_const(e.etanew).view();
  const auto zb = std::as_const(g.zb).view();
  // 1. Exchange with the bed; the sums become mean discharges.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    ch(i).conc -= (ch(i).dep - ch(i).ero) * T / (eta(i) - zb(i));
    ch(i).fqx /= Td;
    ch(i).fqy /= Td;
  }
  // 2. Boundaries, on one thread: the rivers' concentrations from the file.
  zero_ghost_fluxes();
  if (tr.cohflowbc) {
    for (int k = 1; k <= x.nflux; ++k) {
      const exp_fluxdir_type& d = x.fluxdir(k);
      if (d.nfaces < 1 || d.faces(1) <= nc) continue;
      for (int j = 1; j <= d.nfaces; ++j) {
        cohes_type& r = ch(d.faces(j));
        if (d.ydir)
          r.fqy /= Td;
        else
          r.fqx /= Td;
      }
    }
    update_cohes_flow_bc();
  }
  // 3.-4. Face fluxes of the active cells.
  face_fluxes(l.cohescell);
  // 5. Conservative update of the computed cells over the interval.
  const auto c2c = std::as_const(g.cell2cell).view();
  const auto dx = std::as_const(g.dx).view();
  const auto dy = std::as_const(g.dy).view();
  const auto act = std::as_const(e.activity).view();
  const auto qxu = std::as_const(tr.trqx).view();
  const auto qyv = std::as_const(tr.trqy).view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    if (!act(i, 3)) continue;
    const double vol = static_cast<double>(eta(i) - zb(i)) * static_cast<double>(dx(i)) * static_cast<double>(dy(i));
    const double net = static_cast<double>(qxu(i) - qxu(c2c(2, i)) + qyv(i) - qyv(c2c(1, i))) * Td;
    ch(i).concnew = static_cast<float>((static_cast<double>(ch(i).conc) * ch(i).vol + net) / vol);
    ch(i).vol = vol;
  }
  // 6.-8. Sums back to 0; the computed cells take their new value, the level-string cells the fixed one.
  const float wsebc = tr.cohes_wsebc;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nd; ++i) {
    ch(i).fqx = ch(i).fqy = 0.0;
    if (i > nc) continue;
    ch(i).conc = act(i, 3) ? ch(i).concnew : wsebc;
  }
}

void update_cohes_flow_bc() {
  exp_legacy_def_t& l = exp_legacy_def;
  exp_transport_def_t& tr = exp_transport_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const geo_def_t& g = geo_def;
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
                                 "  No record after " + hours_text(l.cohbctime(1)) + " hours");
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
  // 3. The face fluxes of the strings: inflowing water carries the boundary concentration on every side.
  for (int k = 1; k <= nflux; ++k) {
    const exp_fluxdir_type& d = x.fluxdir(k);
    for (int j = 1; j <= d.nfaces; ++j) {
      const int m = d.faces(j);
      if (d.ydir) {
        const float q = static_cast<float>(ch(m).fqy);
        tr.trqy(m) = ch(q > 0.0f ? behind(m, true) : m).conc * q * g.dx(m);
      } else {
        const float q = static_cast<float>(ch(m).fqx);
        tr.trqx(m) = ch(q > 0.0f ? behind(m, false) : m).conc * q * g.dy(m);
      }
    }
  }
}

}  // namespace zefrin
