// The explicit solver's driver of the common sediment library on a Cartesian grid: the face discharges are
// summed every step, and once per sediment interval the library computes capacities, adaptation and
// correction factors, the explicit solver advances the total-load concentration of every class over the
// whole interval in one finite-volume step with the mean discharges, and the library's bed change of the
// interval is applied to the bed. The boundary values of the open strings are set here too.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "boundaries/bnd_def.h"
#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "explicit/boundaries/exp_bndcond_def.h"
#include "explicit/flow/exp_checks.h"
#include "explicit/exp_global_def.h"
#include "explicit/exp_tel.h"
#include "explicit/sediment/exp_sweep_order.h"
#include "explicit/telescoping/exp_tel_def.h"
#include "explicit/transport/exp_transport_def.h"
#include "explicit/transport/exp_transport_faces.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_cell_parts.h"
#include "sediment/sed_cols.h"
#include "sediment/sed_def.h"
#include "sediment/sed_give.h"
#include "sediment/sed_layers.h"
#include "sediment/sed_morph.h"
#include "sediment/sed_step.h"
#include "utilities/vec_math.h"
#include "structures/structures.h"
#include "utilities/diag_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// The explicit road's cut of every potential capacity (kg/m^3), applied after the capacity formulas and
// before the boundary values and the concentration step use them. It is the road's own fixed bound, not the
// library's maximum `sed_def.Ctmax`: that one follows the capacity-maximum cards and is lowered at the
// sediment set-up to the bed's solid density (1 - porosity) times the grain density, so the two differ in
// any run that sets the card or has a light or very porous bed; the library's formulas still cut at
// Ctmax first where they do.
constexpr float exp_capacity_cap = 200.0f;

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

// The bed of ghost cell i (Cartesian grid) from its active cell.
inline void ghost_bed(int i) {
  geo_def_t& g = geo_def;
  sed_bed().set(i, g.zb(exp_global_def.ghostsrc(i - g.ncells)));
}

void ghost_beds() {
  geo_def_t& g = geo_def;
  if (g.igridtype == gridtype_tel) {
    exp_ghost_beds_tel();
    return;
  }
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) ghost_bed(i);
}

// The neighbours across the four sides of cell i (on a telescoping grid the first slot of each side) and
// the flow through it, positive east and north.
struct side_cells {
  int N, E, S, W;
  float qx, qy;
};
side_cells sides_of(int i) {
  const geo_def_t& g = geo_def;
  if (g.igridtype == gridtype_tel) {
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
  if (geo_def.igridtype == gridtype_tel) {
    const array2<int>& cells = d.ydir ? exp_tel_def.fycells : exp_tel_def.fxcells;
    b = cells(1, t) <= nc ? cells(1, t) : cells(2, t);
    gh = cells(1, t) <= nc ? cells(2, t) : cells(1, t);
    return;
  }
  const int back = flux_back_cell(d, t);
  b = t > nc ? back : t;
  gh = t > nc ? t : back;
}

// The faces of the flux strings in list order, as (active cell, ghost cell) pairs.
template <class F>
void each_flux_face(F visit) {
  const exp_bndcond_def_t& x = exp_bndcond_def;
  for (int m = 1; m <= x.nflux; ++m) {
    const exp_fluxdir_type& d = x.fluxdir(m);
    for (int j = 1; j <= d.nfaces; ++j) {
      int b = 0, gh = 0;
      flux_face_cells(d, d.faces(j), b, gh);
      visit(b, gh);
    }
  }
}

// The unit discharge (m^2/s) that enters level-string cell i through its ghost sides, summed over the sides
// where the values of the strings take the inflow branch (a ghost side whose opposite neighbour is
// advanced and whose discharge points into the domain), times the side's width (m^3/s).
template <class Advanced>
double level_inflow(int i, Advanced advanced) {
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const auto [N, E, S, W, qxi, qyi] = sides_of(i);
  // The cell's mean unit discharges: sides_of gives twice them on a Cartesian grid.
  const double half = g.igridtype == gridtype_tel ? 1.0 : 0.5;
  const double ux = half * static_cast<double>(qxi), uy = half * static_cast<double>(qyi);
  double q = 0.0;
  const double wx = static_cast<double>(g.dy(i)), wy = static_cast<double>(g.dx(i));
  if (W > nc && advanced(E) && ux > 0.0) q += ux * wx;
  if (E > nc && advanced(W) && ux < 0.0) q -= ux * wx;
  if (S > nc && advanced(N) && uy > 0.0) q += uy * wy;
  if (N > nc && advanced(S) && uy < 0.0) q -= uy * wy;
  return q;
}

// The concentration (kg/m^3) of a specified inflow rate: the rate (kg/s) over the discharge entering through
// every inflow face of the strings (m^3/s), as the implicit step gives it; 0 when nothing flows in.
template <class Advanced>
float inflow_rate_concentration(Advanced advanced) {
  const exp_global_def_t& e = exp_global_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const exp_tel_def_t& tel = exp_tel_def;
  const geo_def_t& g = geo_def;
  const bool tele = g.igridtype == gridtype_tel;
  double q = 0.0;
  for (int m = 1; m <= x.nflux; ++m) {
    const exp_fluxdir_type& d = x.fluxdir(m);
    for (int j = 1; j <= d.nfaces; ++j) {
      const int t = d.faces(j);
      int b = 0, gh = 0;
      flux_face_cells(d, t, b, gh);
      const double u = static_cast<double>(tele ? (d.ydir ? tel.fyq(t) : tel.fxq(t)) : (d.ydir ? e.qy(t) : e.qx(t)));
      const double w = static_cast<double>(tele ? (d.ydir ? tel.fylen(t) : tel.fxlen(t)) : (d.ydir ? g.dx(b) : g.dy(b)));
      if (d.sgn * u > 0.0) q += d.sgn * u * w;
    }
  }
  each_level_cell([&](int i) { q += level_inflow(i, advanced); });
  return q > 0.0 ? static_cast<float>(static_cast<double>(sed_def.qsedin) / q) : 0.0f;
}

// The discharge (m^3/s) that enters the domain through each flux-string face over the interval, by the
// face's ghost: the mean of the face's discharge sums, those the concentration step carries sediment with.
// On a Cartesian grid the sums of active cells' faces do not yet hold the step that ends the interval (the
// concentration step adds it), those of ghost faces and of the telescoping faces do. b is the face's active
// cell; a ghost of no flux face has none (b 0).
struct flux_face_inflow {
  std::vector<int> b;
  std::vector<double> q;
  flux_face_inflow() {
    const geo_def_t& g = geo_def;
    const exp_global_def_t& e = exp_global_def;
    const exp_bndcond_def_t& x = exp_bndcond_def;
    const exp_tel_def_t& tel = exp_tel_def;
    const exp_transport_def_t& tr = exp_transport_def;
    const int nc = g.ncells;
    const bool tele = g.igridtype == gridtype_tel;
    const double acc = static_cast<double>(tr.dtsedacc), dt = static_cast<double>(e.dt);
    b.assign(static_cast<std::size_t>(g.ncellsD) + 1, 0);
    q.assign(b.size(), 0.0);
    for (int m = 1; m <= x.nflux; ++m) {
      const exp_fluxdir_type& d = x.fluxdir(m);
      for (int j = 1; j <= d.nfaces; ++j) {
        const int t = d.faces(j);
        int bc = 0, gh = 0;
        flux_face_cells(d, t, bc, gh);
        double in = 0.0;
        if (tele) {
          // Positive east or north; into the domain where the active cell lies east or north of the face.
          const array2<int>& cells = d.ydir ? tel.fycells : tel.fxcells;
          const double u = static_cast<double>(d.ydir ? tel.fyqsed(t) : tel.fxqsed(t)) / acc;
          in = (cells(1, t) == bc ? u : -u) * static_cast<double>(d.ydir ? tel.fylen(t) : tel.fxlen(t));
        } else {
          const adss_type& r = tr.adsscell(t);
          double u = static_cast<double>(d.ydir ? r.fqy : r.fqx);
          if (t <= nc) u += static_cast<double>(d.ydir ? e.qynew(t) : e.qxnew(t)) * dt;
          in = d.sgn * u / acc * static_cast<double>(d.ydir ? g.dx(t) : g.dy(t));
        }
        b[static_cast<std::size_t>(gh)] = bc;
        q[static_cast<std::size_t>(gh)] = in;
      }
    }
  }
};

// The sediment strings' inflow of the interval: each string's class rates spread over its wet inflow faces
// (those of flux strings, which feed the domain through ghost cells) as the concentration of each face's
// discharge, held in the ghost's Ctkstar and marked in ghostrate for the boundary values. Both roads of
// the Cartesian grid and the telescoping one call it first, before their sums become means.
void exp_sed_series() {
  sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  if (s.nsedstr < 1 || !s.ghostrate.allocated()) return;
  for (int t = 1; t <= s.nsedstr; ++t) {
    const sed_bnd_type& r = s.sedstr(t);
    for (int k = 1; k <= r.ncells; ++k) s.ghostrate(g.cell2cell(r.faces(k), r.cells(k))) = 0;
  }
  const flux_face_inflow faces;
  for (int t = 1; t <= s.nsedstr; ++t) {
    // The level strings' cells are not advanced and take their own values: a series there would never
    // enter.
    const sed_bnd_type& r = s.sedstr(t);
    for (int k = 1; k <= r.ncells; ++k)
      if (faces.b[static_cast<std::size_t>(g.cell2cell(r.faces(k), r.cells(k)))] != r.cells(k))
        diag_lib::diag_print_error(
            "Sediment inflow series on a cell the explicit solver does not feed through a flux string",
            "  Path: " + r.path, "  Cell: " + std::to_string(geo_def.active2full(r.cells(k))));
    sedbnd_series(
        t,
        [&](int i, int fc) {
          const std::size_t gh = static_cast<std::size_t>(g.cell2cell(fc, i));
          return faces.b[gh] == i && f.iwet(i) == 1 ? faces.q[gh] : 0.0;
        },
        [&](int i, int fc, int ks, float cb) {
          const int gh = g.cell2cell(fc, i);
          s.Ctkstar(gh, ks) = cb;
          s.ghostrate(gh) = 1;
        });
  }
}

// The boundary values of the strings (zsedbnd_eval_exp) cell by cell: the capacity and concentration of
// every class at a cell of a level string from its neighbours' capacities (or the specified rate), and at
// the ghost of a flux string's face from its boundary cell's.
struct string_values {
  sed_def_t& s = sed_def;
  const exp_global_def_t& e = exp_global_def;
  const flow_def_t& f = flow_def;
  const int nc = geo_def.ncells, n = sed_def.nsed;
  const float fac = sed_def.bcloadfac;
  // Whether the level strings take values (the inflow modes of capacity and of a specified rate).
  const bool level_on = sed_def.isedinflowbc == inflow_capacity || sed_def.isedinflowbc == inflow_rate;
  const bool rate = sed_def.isedinflowbc == inflow_rate;
  // With a specified rate, the concentration of every inflow face.
  const float cb = rate ? inflow_rate_concentration([this](int c) { return advanced(c); }) : 0.0f;

  bool ghost(int c) const { return c > nc; }
  bool advanced(int c) const { return c >= 1 && c <= nc && e.activity(c, 3); }
  float cp(int c, int k) const { return s.CtstarP(c, k); }
  template <class V>
  void set(int i, V value) const {
    for (int k = 1; k <= n; ++k) s.CtstarP(i, k) = value(k);
  }
  // Level cell i: reads the capacities of its four neighbours (of an advanced one only where a side's
  // neighbour across is advanced) and writes its own.
  void level(int i) const {
    const auto [N, E, S, W, qxi, qyi] = sides_of(i);
    // One side with a ghost: the opposite neighbour's capacity, loaded at inflow (or the specified rate's
    // concentration); a cell with no inflow side keeps its own capacity in rate mode.
    auto side = [&](int opp, bool inflow, int t1, int t2, int a1, int a2) {
      if (advanced(opp)) {
        if (!rate) {
          set(i, [&](int k) { return inflow ? fac * cp(opp, k) : cp(opp, k); });
        } else if (inflow) {
          set(i, [&](int) { return cb; });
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
    for (int k = 1; k <= n; ++k) s.Ctk(i, k) = sed_exp_capacity(s.CtstarP(i, k), i, k);
  }
  // The ghost gh of a flux string's face with boundary cell b; a face of a sediment string takes in the
  // concentration of its share of the series (exp_sed_series), whatever the boundary cell's bed holds.
  void flux(int b, int gh) const {
    if (s.ghostrate.allocated() && s.ghostrate(gh) == 1) {
      for (int k = 1; k <= n; ++k) s.CtstarP(gh, k) = s.Ctk(gh, k) = s.Ctkstar(gh, k);
      return;
    }
    for (int k = 1; k <= n; ++k) {
      s.CtstarP(gh, k) = rate ? cb : fac * s.CtstarP(b, k);
      s.Ctk(gh, k) = sed_exp_capacity(s.CtstarP(gh, k), b, k);
    }
  }
};

// The library's bed routines and budget take the length of their step from the flow step; the explicit
// step covers the whole sediment interval, so while they run that interval is their step. The sorting of
// several classes then moves the mixing layer by the bed change the interval really makes, and the layers
// below take all of it (with the flow step they took a fraction dt/interval of it while the bed took the
// whole).
class interval_as_step {
 public:
  explicit interval_as_step(float interval) : flow_step_(zefrin_def.dtime) { zefrin_def.dtime = interval; }
  ~interval_as_step() { zefrin_def.dtime = flow_step_; }
  interval_as_step(const interval_as_step&) = delete;
  interval_as_step& operator=(const interval_as_step&) = delete;

 private:
  float flow_step_;
};

// The sediment budget of the interval, kept when the budget is on and the bed moves: per class (entry 0
// unused) the sediment in the water of the advanced cells before the concentration step (kg) and what
// entered them through their faces to the other cells in the interval (kg). The advanced cells are the
// budget's domain: the cells of level strings and the ghosts of flux strings have imposed concentrations.
struct interval_budget {
  bool on = false;
  std::vector<double> before, inflow;
};

// The sediment of class k in the water of the advanced cells (kg), with their stored volumes: those of
// the start of the interval before the concentration step, of its end after it. The concentration step
// changes C V / btk by the face fluxes and the exchange times the interval.
double held_in_water(int k) {
  const sed_def_t& s = sed_def;
  const exp_global_def_t& e = exp_global_def;
  const exp_transport_def_t& tr = exp_transport_def;
  double m = 0.0;
  for (int i = 1; i <= geo_def.ncells; ++i)
    if (e.activity(i, 3))
      m += static_cast<double>(s.Ctk(i, k)) * static_cast<double>(tr.adsscell(i).vol) / static_cast<double>(s.btk(i, k));
  return m;
}

// What entered the advanced cells through their faces from the other cells (the cells of the level strings,
// the ghosts) in the face fluxes qx, qy (west and south faces, kg/s), summed in cell order: the budget's
// inflow of a class, for both roads of the step.
template <class Flux, class Act, class Cells>
double inflow_to_advanced(int nc, const Flux& qx, const Flux& qy, const Act& act, const Cells& c2c) {
  auto advanced = [&](int c) { return c <= nc && act(c, 3); };
  double in = 0.0;
  for (int i = 1; i <= nc; ++i) {
    if (!act(i, 3)) continue;
    const int w = c2c(4, i), so = c2c(3, i), ea = c2c(2, i), no = c2c(1, i);
    if (!advanced(w)) in += static_cast<double>(qx(i));
    if (!advanced(so)) in += static_cast<double>(qy(i));
    if (!advanced(ea)) in -= static_cast<double>(qx(ea));
    if (!advanced(no)) in -= static_cast<double>(qy(no));
  }
  return in;
}

// The budget report of the interval, in m^3 of solids: the water's gain and the efflux per class, the
// bed's gain per class from the library's changes of the interval, the state against the start of the
// first counted interval.
void report_interval_budget(const interval_budget& budget) {
  sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  const exp_global_def_t& e = exp_global_def;
  const int nc = g.ncells, n = s.nsed;
  const double rho = static_cast<double>(s.rhosed), solid = static_cast<double>(s.solid);
  if (!s.balstarted) {
    for (int i = 1; i <= g.ncellsD; ++i) s.zbbal0(i) = s.zbd1(i);
    s.balstore0(0) = 0.0;
    for (int k = 1; k <= n; ++k) {
      s.balstore0(k) = budget.before[static_cast<std::size_t>(k)] / rho;
      s.balstore0(0) += s.balstore0(k);
    }
    s.balstarted = true;
  }
  std::vector<sed_balance_sums> cur(static_cast<std::size_t>(n + 1)), net(cur);
  for (int k = 1; k <= n; ++k) {
    const std::size_t q = static_cast<std::size_t>(k);
    const double after = held_in_water(k) / rho;
    cur[q].storage = after - budget.before[q] / rho;
    cur[q].efflux = -budget.inflow[q] / rho;
    net[q].storage = after - s.balstore0(k);
    cur[0].storage += cur[q].storage;
    cur[0].efflux += cur[q].efflux;
    net[0].storage += after;
  }
  net[0].storage -= s.balstore0(0);
  for (int i = 1; i <= nc; ++i) {
    if (!e.activity(i, 3)) continue;
    const double area = static_cast<double>(g.areap(i));
    net[0].add_bed((s.zbd(i) - s.zbbal0(i)) * solid * area);
    for (int k = 1; k <= n; ++k) {
      const double v = solid * static_cast<double>(n > 1 ? s.dzbk(i, k) : s.dzb(i)) * area;
      cur[0].add_bed(v);
      cur[static_cast<std::size_t>(k)].add_bed(v);
    }
  }
  sed_balance_report(cur, net);
}

// With several classes the sorting gives each class the bed exchange with the class's new share of the
// mixing layer, which it solves for, where the concentration step exchanged with the share of the
// interval's start; over an interval in which the shares move (a thin mixing layer, a strong exchange) the
// two differ by much, and the water would keep sediment the bed also took, or lose sediment the bed never
// got. The water of each wet advanced cell takes the exchange the bed got instead (the bed-slope and wave
// terms of the exchange move material within the bed, not through the water).
void water_takes_the_sorted_exchange() {
  sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  const exp_global_def_t& e = exp_global_def;
  const exp_transport_def_t& tr = exp_transport_def;
  const flow_def_t& f = flow_def;
  const int nc = g.ncells, n = s.nsed;
  const bool tel = g.igridtype == gridtype_tel;
  const float acc = tr.dtsedacc;
  // The bed mass of a metre of bed change per square metre, over the acceleration of the bed change.
  const float bed = s.solid * s.rhosed / s.scalemorph;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    if (!e.activity(i, 3) || f.iwet(i) == 0) continue;
    const float area = tel ? exp_tel_def.dx(i) * exp_tel_def.dy(i) : g.dx(i) * g.dy(i);
    const float a = s.alphat(i);
    for (int k = 1; k <= n; ++k) {
      const float made = a * s.wsfall(k) * (s.Ctkstar(i, k) - s.Ctk1(i, k)) * area * acc;
      const float given = -s.dzbk(i, k) * bed * area + s.Sb(i, k) * area * acc;
      s.Ctk(i, k) = s.Ctk(i, k) + (given - made) * s.btk(i, k) / tr.adsscell(i).vol;
    }
  }
}

// The cells of a large bed change (count of them, and the test), warned about in cell order with their
// state before the change, which is then made.
template <class Large>
void large_changes(int count, const Large& is_large) {
  const sed_def_t& s = sed_def;
  for (int i = 1; count > 0 && i <= geo_def.ncells; ++i) {
    if (!is_large(i)) continue;
    diag_lib::diag_print_warning("Large bed change");
    print_sedvar(i, 1);
    sed_bed_set(i, s.zbd(i) + static_cast<double>(s.dzb(i)));
    --count;
  }
}

// The plain gradient of the bed at cell i, as the derivative library's operator forms it (the y sum, then
// the x sum, each over the cell's stencil in its order).
struct bed_gradient {
  cell_col<const int> nsx, nsy;
  face_col<const int> isx, isy;
  face_col<const float> wcx, wcy;
  explicit bed_gradient(const gradop_type& gop)
      : nsx(gop.nsx), nsy(gop.nsy), isx(gop.isx), isy(gop.isy), wcx(gop.wcx), wcy(gop.wcy) {}
  [[gnu::always_inline]] inline void operator()(int i, cell_col<const float> zb, cell_col<float> gx, cell_col<float> gy) const {
    float sy = 0.0f;
    for (int j = 1; j <= nsy[i]; ++j) sy += wcy(j, i) * zb[isy(j, i)];
    gy[i] = sy;
    float sx = 0.0f;
    for (int j = 1; j <= nsx[i]; ++j) sx += wcx(j, i) * zb[isx(j, i)];
    gx[i] = sx;
  }
  // The same at a cell whose stencils are the north and south neighbours (i + S, i - S) for y and the east
  // and west ones for x, in that order.
  [[gnu::always_inline]] inline void in_row(int i, int S, cell_col<const float> zb, cell_col<float> gx, cell_col<float> gy) const {
    gy[i] = 0.0f + wcy(1, i) * zb[i + S] + wcy(2, i) * zb[i - S];
    gx[i] = 0.0f + wcx(1, i) * zb[i + 1] + wcx(2, i) * zb[i - 1];
  }
};

// The totals of one class without waves, as sed_total_cell forms them (sums over the one class from 0), in
// two parts: the cell's own (concentration, capacity, suspended fraction), which the update forms with
// the values at hand, and the transport vector, which needs the gradient of the new bed. The gradients
// of the concentration are the implicit road's: this road leaves them at the 0 of their allocation, and
// the sums take that +0 as a constant (r * +0 is the same ±0 or NaN as r times the stored +0).
struct one_class_totals {
  cell_col<float> ct, ctstar, rs, qtx, qty;
  cell_col<const float> ctk, rsk, qbk, h, vis, u, v, dzbx, dzby;
  cell_col<const int> iwet;
  float inv_schmidt, dcoeff;
  one_class_totals()
      : ct(sed_def.Ct), ctstar(sed_def.Ctstar), rs(sed_def.rs), qtx(sed_def.qtx), qty(sed_def.qty), ctk(sed_def.Ctk, 1),
        rsk(sed_def.rsk, 1), qbk(sed_def.qbk, 1), h(flow_def.h), vis(flow_def.vis), u(flow_def.u), v(flow_def.v),
        dzbx(geo_def.dzbx), dzby(geo_def.dzby), iwet(flow_def.iwet), inv_schmidt(1.0f / sed_def.schmidt), dcoeff(sed_def.dcoeff) {}
  // Cell i with its new concentration c, its capacity cs and its suspended fraction r.
  [[gnu::always_inline]] inline void own(int i, float c, float cs, float r) const {
    const float t = 0.0f + c, rc = 0.0f + r * c;
    ct[i] = t;
    ctstar[i] = 0.0f + cs;
    rs[i] = rc / std::max(t, 1.0e-15f);
  }
  [[gnu::always_inline]] inline void transport(int i) const {
    const float r = rsk[i];
    const float t = 0.0f + ctk[i], dx = 0.0f + r * 0.0f, dy = 0.0f + r * 0.0f, qb = 0.0f + qbk[i];
    const float hi = h[i];
    // K meets only the +0 above: its reciprocal form gives the same ±0.
    const float K = hi * vis[i] * inv_schmidt;
    const float x = u[i] * hi * t - K * dx - dcoeff * qb * dzbx[i];
    const float y = v[i] * hi * t - K * dy - dcoeff * qb * dzby[i];
    const float w = static_cast<float>(iwet[i]);
    qtx[i] = x * w;
    qty[i] = y * w;
  }
};

// The faces of a call that carry no slope transport (string faces, hard-bottom faces), as bits 1 << k of
// the cells whose entries they are; the cells set are cleared at the next call.
struct slope_cut_bits {
  std::vector<std::uint8_t> bits;
  std::vector<int> cells;
  void size_to(int nd) {
    if (bits.size() == static_cast<std::size_t>(nd) + 1) return;
    bits.assign(static_cast<std::size_t>(nd) + 1, 0);
    cells.clear();
  }
  void make(const bedslope_parts& bs, int nd) {
    size_to(nd);
    for (int c : cells) bits[static_cast<std::size_t>(c)] = 0;
    cells.clear();
    bs.cut_faces([&](int c, int k) {
      std::uint8_t& b = bits[static_cast<std::size_t>(c)];
      if (b == 0) cells.push_back(c);
      b = static_cast<std::uint8_t>(b | (1u << k));
    });
  }
};

// Whether a call can take the joined road: one grain size without waves, the per-cell terms in one pass,
// the bed gradient without the reconstruction correction, and the start concentrations of the same shape.
bool joined_road_fits() {
  const sed_def_t& s = sed_def;
  if (!s.singlesize || s.nsed != 1 || s.wavesedtrans || der_def.gopall.ischeme == 2) return false;
  // A hard bottom limits what a bed gives in the library's routines (sediment/sed_give.h), which this road
  // forms in passes of its own.
  if (s.nhardbot > 0) return false;
  // The slope term's face bits of a cell fit in a byte.
  if (geo_def.nmaxfaces > 7) return false;
  if (s.icapac != capac_vanrijn && s.icapac != capac_soulsby) return false;
  const auto& a = s.Ctk;
  const auto& b = s.Ctk1;
  return a.allocated() && b.allocated() && a.lbound(1) == b.lbound(1) && a.ubound(1) == b.ubound(1) &&
         a.lbound(2) == b.lbound(2) && a.ubound(2) == b.ubound(2);
}

// A per-cell column for the joined passes, read as a view of cells (and of the one class) is.
template <class T>
struct one_col : cell_col<T> {
  using cell_col<T>::cell_col;
  [[gnu::always_inline]] T& operator()(int i) const { return (*this)[i]; }
  [[gnu::always_inline]] T& operator()(int i, int /*the one class*/) const { return (*this)[i]; }
};
// The three activity columns of the explicit solver (west face, south face, cell advanced).
struct activity_cols {
  cell_col<const bool> west, south, advanced;
  explicit activity_cols(const array2<bool>& a) : west(a, 1), south(a, 2), advanced(a, 3) {}
  [[gnu::always_inline]] bool operator()(int i, int c) const { return c == 1 ? west[i] : c == 2 ? south[i] : advanced[i]; }
};

// The cells of the joined passes in pieces: a run p..q (S > 0) of cells whose four neighbours are the cells
// i - 1 (west), i + 1 (east), i - S (south) and i + S (north) by the grid's own table, with both faces
// computed and advanced and four faces (the interior of a Cartesian grid's rows), or cells p..q (S = 0) to be taken one by
// one by the general form. A run's loop reads its neighbours at fixed offsets and has no branch, which the
// compiler vectorises; both forms take the same operations in the same order, so a cell gets the same bits
// on either. The gradient's pieces: runs whose bed-gradient stencils are the east and west neighbours for x
// and the north and south ones for y, in that order. Made at the first step after set-up (the tables do not
// change in a run), cut at blocks of run_block cells, the unit the threads share.
constexpr int run_block = sed_cell_piece;
struct row_runs {
  struct piece {
    int p, q, S;
    // A gradient run whose cells share their stencil weights: those of its first cell (the x ones east
    // then west, the y ones north then south), which the run then reads once instead of per cell.
    bool same_weights = false;
    float wx1 = 0.0f, wx2 = 0.0f, wy1 = 0.0f, wy2 = 0.0f;
  };
  std::vector<piece> flow, grad;
  std::vector<int> flow_at, grad_at;  // first piece of each block, and one past the last block's
  // The passes of the fluxes, the update and the bed change in one sweep of the blocks (see
  // sweep_blocks): possible when every active cell's neighbours to the north and east are ghosts or
  // cells of higher number, those to the south and west ghosts or cells of lower number, and the cells
  // have no more than those four faces. reach[b] is the last block any cell of blocks 0..b neighbours.
  bool sweep = false;
  std::vector<int> reach;
  // Every active cell's area positive and finite: a signed zero (or a NaN) divided by it is itself.
  bool areas_plain = false;
  // The blocks of a call whose runs took their gradients in the sweep (1), set anew at every call.
  std::vector<char> swept;
  // The per-cell terms in whole blocks of theirs: the blocks holding a cell whose terms the boundary values
  // read (the level strings' cells and their four neighbours, the active cells of the flux strings'
  // faces), as stretches (first cell, count) formed before the boundary values; and per piece of the
  // sweep the stretches of its other blocks (rest_at: first stretch of each piece, and one past the last
  // piece's), formed in the sweep.
  std::vector<std::pair<int, int>> first_terms, rest_terms;
  std::vector<int> rest_at;
  // The boundary values of the strings shared among the threads (see string_values_team): the level cells
  // that read no other level cell's capacity and whose own no level cell reads, once each, in any order;
  // the other level cells in list order; the flux faces (boundary cell, ghost), each ghost once, the last
  // face that sets it (all on one thread, in list order, if a ghost is also an active cell).
  std::vector<int> level_any, level_ordered;
  std::vector<std::pair<int, int>> flux_faces;
  bool flux_any = true;
  // Whether the level cells and the flux faces may take their values at the same time: no face's cells
  // are level cells and no face's ghost is a level cell's neighbour (whose capacity the cell may read).
  bool strings_apart = true;
  // Whether a flux string lists ghosts (north and east strings, whose faces' fluxes are set apart).
  bool ghost_face_strings = false;
  // The ghosts by the block of the one active cell that touches them (ghost_at: first ghost of each
  // block, and one past the last block's), for their beds on the thread that changes that cell's bed;
  // ghosts_own: every ghost touches exactly one active cell, its source (else the list is not used).
  std::vector<int> ghosts, ghost_at;
  bool ghosts_own = false;
  int nc = -1;
  const void* key[3] = {nullptr, nullptr, nullptr};

  template <class Fits>
  static void cut(int nc, const face_col<const int>& c2c, Fits fits, std::vector<piece>& out, std::vector<int>& at) {
    out.clear();
    at.clear();
    for (int a = 1; a <= nc; a += run_block) {
      at.push_back(static_cast<int>(out.size()));
      const int b = std::min(nc, a + run_block - 1);
      int i = a;
      while (i <= b) {
        const int S = c2c(1, i) - i;
        int q = i;
        while (q <= b && S > 0 && c2c(1, q) == q + S && c2c(3, q) == q - S && c2c(2, q) == q + 1 && c2c(4, q) == q - 1 &&
               fits(q, S))
          ++q;
        if (q > i) {
          out.push_back({i, q - 1, S});
          i = q;
        } else if (!out.empty() && out.back().S == 0 && out.back().q == i - 1 && static_cast<int>(out.size()) > at.back()) {
          out.back().q = i++;
        } else {
          out.push_back({i, i, 0});
          ++i;
        }
      }
    }
    at.push_back(static_cast<int>(out.size()));
  }

  void make_if_stale(const exp_global_def_t& e, const gradop_type& gop) {
    const geo_def_t& g = geo_def;
    const void* k[3] = {g.cell2cell.allocated() ? &g.cell2cell(1, 1) : nullptr, e.activity.allocated() ? &e.activity(1, 1) : nullptr,
                        gop.isx.allocated() ? &gop.isx(1, 1) : nullptr};
    if (made && nc == g.ncells && k[0] == key[0] && k[1] == key[1] && k[2] == key[2]) return;
    nc = g.ncells;
    for (int j = 0; j < 3; ++j) key[j] = k[j];
    const face_col<const int> c2c(g.cell2cell);
    // The flow runs' cells have their four faces in the order north, east, south, west, the south and west
    // ones being their neighbours' north and east faces (the bed change's slope term takes those).
    const cell_col<const int> ncface(g.ncface);
    const face_col<const int> f2f(g.face2face);
    cut(nc, c2c,
        [&](int i, int) {
          return e.activity(i, 1) && e.activity(i, 2) && e.activity(i, 3) && ncface[i] == 4 && f2f(3, i) == 1 && f2f(4, i) == 2;
        },
        flow, flow_at);
    const cell_col<const int> nsx(gop.nsx), nsy(gop.nsy);
    const face_col<const int> isx(gop.isx), isy(gop.isy);
    cut(nc, c2c,
        [&](int i, int S) {
          return nsx[i] == 2 && nsy[i] == 2 && isx(1, i) == i + 1 && isx(2, i) == i - 1 && isy(1, i) == i + S && isy(2, i) == i - S;
        },
        grad, grad_at);
    share_weights(gop);
    make_reach(c2c);
    make_terms_split();
    make_string_plan();
    make_ghost_lists(c2c);
    const cell_col<const float> areap(g.areap);
    areas_plain = true;
    for (int i = 1; i <= nc && areas_plain; ++i) areas_plain = areap[i] > 0.0f && std::isfinite(areap[i]);
    made = true;
  }
  bool made = false;
  // Made again at the next call (a new run's set-up: its tables may sit where the last run's did).
  void stale() { made = false; }

  // The gradient runs cut where the weights change: stretches of at least min_same cells whose weights are
  // those of their first cell become runs that read them once; the cells between stay runs that read
  // each cell's own.
  void share_weights(const gradop_type& gop) {
    static constexpr int min_same = 8;
    const face_col<const float> wcx(gop.wcx), wcy(gop.wcy);
    auto same = [&](int a, int b) {
      return bits_of(wcx(1, a)) == bits_of(wcx(1, b)) && bits_of(wcx(2, a)) == bits_of(wcx(2, b)) &&
             bits_of(wcy(1, a)) == bits_of(wcy(1, b)) && bits_of(wcy(2, a)) == bits_of(wcy(2, b));
    };
    std::vector<piece> out;
    std::vector<int> at;
    for (std::size_t b = 0; b + 1 < grad_at.size(); ++b) {
      at.push_back(static_cast<int>(out.size()));
      for (int j = grad_at[b]; j < grad_at[b + 1]; ++j) {
        const piece c = grad[static_cast<std::size_t>(j)];
        if (c.S == 0) {
          out.push_back(c);
          continue;
        }
        int i = c.p;
        while (i <= c.q) {
          int e = i;
          while (e < c.q && same(i, e + 1)) ++e;
          if (e - i + 1 >= min_same) {
            out.push_back({i, e, c.S, true, wcx(1, i), wcx(2, i), wcy(1, i), wcy(2, i)});
          } else if (!out.empty() && out.back().S == c.S && !out.back().same_weights && out.back().q == i - 1 &&
                     static_cast<int>(out.size()) > at.back()) {
            out.back().q = e;
          } else {
            out.push_back({i, e, c.S});
          }
          i = e + 1;
        }
      }
    }
    at.push_back(static_cast<int>(out.size()));
    grad = std::move(out);
    grad_at = std::move(at);
  }
  static std::uint32_t bits_of(float v) { return std::bit_cast<std::uint32_t>(v); }

  void make_string_plan() {
    const geo_def_t& g = geo_def;
    const exp_global_def_t& e = exp_global_def;
    const int nd = g.ncellsD;
    std::vector<int> list;
    each_level_cell([&](int i) { list.push_back(i); });
    std::vector<char> level(static_cast<std::size_t>(nd) + 1, 0), read(level), taken(level);
    auto at = [](std::vector<char>& v, int c) -> char& { return v[static_cast<std::size_t>(c)]; };
    auto in = [&](int c) { return c >= 1 && c <= nd; };
    for (int i : list)
      if (in(i)) at(level, i) = 1;
    // A level cell is alone when for every side with a ghost the cell across is an advanced cell of no
    // level string: it reads only that cell's capacity. Any other may read its four neighbours'.
    auto alone = [&](int i) {
      if (!in(i)) return false;
      const side_cells c = sides_of(i);
      auto fine = [&](int nb, int opp) {
        return !(nb > nc) || (opp >= 1 && opp <= nc && e.activity(opp, 3) && at(level, opp) == 0);
      };
      return fine(c.W, c.E) && fine(c.E, c.W) && fine(c.S, c.N) && fine(c.N, c.S);
    };
    for (int i : list) {
      if (alone(i)) continue;
      const side_cells c = sides_of(i);
      for (int nb : {c.N, c.E, c.S, c.W})
        if (in(nb)) at(read, nb) = 1;
    }
    level_any.clear();
    level_ordered.clear();
    for (int i : list) {
      if (alone(i) && at(read, i) == 0) {
        if (at(taken, i) == 0) level_any.push_back(i);
        at(taken, i) = 1;
      } else {
        level_ordered.push_back(i);
      }
    }
    // The flux faces: the last face of each ghost.
    flux_faces.clear();
    flux_any = true;
    each_flux_face([&](int b, int gh) {
      flux_faces.push_back({b, gh});
      if (gh <= nc) flux_any = false;
    });
    std::vector<char> near(static_cast<std::size_t>(nd) + 1, 0);
    for (int i : list) {
      if (!in(i)) continue;
      const side_cells c = sides_of(i);
      for (int nb : {c.N, c.E, c.S, c.W})
        if (in(nb)) at(near, nb) = 1;
    }
    strings_apart = true;
    for (const auto& [b, gh] : flux_faces)
      if (!in(b) || !in(gh) || at(level, b) != 0 || at(level, gh) != 0 || at(near, gh) != 0) strings_apart = false;
    ghost_face_strings = false;
    exp_faces::each_ghost_face([&](const exp_fluxdir_type&, int) { ghost_face_strings = true; });
    if (flux_any) {
      std::vector<char> seen(static_cast<std::size_t>(nd) + 1, 0);
      std::vector<std::pair<int, int>> last;
      for (std::size_t j = flux_faces.size(); j-- > 0;) {
        const int gh = flux_faces[j].second;
        if (!in(gh)) {
          flux_any = false;
          break;
        }
        if (at(seen, gh) != 0) continue;
        at(seen, gh) = 1;
        last.push_back(flux_faces[j]);
      }
      if (flux_any) flux_faces = std::move(last);
    }
  }

  void make_terms_split() {
    std::vector<char> first(static_cast<std::size_t>(nc) + 2, 0);
    auto mark = [&](int c) {
      if (c >= 1 && c <= nc) first[static_cast<std::size_t>(c)] = 1;
    };
    each_level_cell([&](int i) {
      const side_cells n = sides_of(i);
      for (int c : {i, n.N, n.E, n.S, n.W}) mark(c);
    });
    each_flux_face([&](int b, int) { mark(b); });
    // Whole blocks of the terms (sed_one_size_terms_block cells from the start of each block here): those
    // with a marked cell first, the others in the sweep. Stretches of a few cells would cost the terms'
    // set-up of a block each, more than the sweep saves on them.
    auto add = [](std::vector<std::pair<int, int>>& out, std::size_t from, int p, int n) {
      if (out.size() > from && out.back().first + out.back().second == p)
        out.back().second += n;
      else
        out.push_back({p, n});
    };
    first_terms.clear();
    rest_terms.clear();
    rest_at.clear();
    constexpr int tb = sed_one_size_terms_block;
    for (int a = 1; a <= nc; a += run_block) {
      const int b = std::min(nc, a + run_block - 1);
      rest_at.push_back(static_cast<int>(rest_terms.size()));
      for (int p = a; p <= b; p += tb) {
        const int n = std::min(tb, b - p + 1);
        bool any = false;
        for (int i = p; i < p + n; ++i) any = any || first[static_cast<std::size_t>(i)] != 0;
        if (any)
          add(first_terms, 0, p, n);
        else
          add(rest_terms, static_cast<std::size_t>(rest_at.back()), p, n);
      }
    }
    rest_at.push_back(static_cast<int>(rest_terms.size()));
  }

  void make_ghost_lists(const face_col<const int>& c2c) {
    const geo_def_t& g = geo_def;
    const int nd = g.ncellsD, nblocks = (nc + run_block - 1) / run_block;
    const exp_global_def_t& e = exp_global_def;
    std::vector<int> touched(static_cast<std::size_t>(nd - nc) + 1, 0);
    ghosts_own = g.igridtype == gridtype_cart && e.ghostsrc.allocated() && e.ghostsrc.size() == nd - nc;
    for (int i = 1; ghosts_own && i <= nc; ++i)
      for (int k = 1; k <= g.ncface(i); ++k) {
        const int nb = c2c(k, i);
        if (nb <= nc) continue;
        if (nb > nd || e.ghostsrc(nb - nc) != i) ghosts_own = false;
        else ++touched[static_cast<std::size_t>(nb - nc)];
      }
    for (int j = 1; ghosts_own && j <= nd - nc; ++j) {
      const int src = e.ghostsrc(j);
      ghosts_own = touched[static_cast<std::size_t>(j)] == 1 && src >= 1 && src <= nc;
    }
    ghosts.clear();
    ghost_at.assign(static_cast<std::size_t>(nblocks) + 1, 0);
    if (!ghosts_own) return;
    for (int j = 1; j <= nd - nc; ++j) ++ghost_at[static_cast<std::size_t>((e.ghostsrc(j) - 1) / run_block) + 1];
    for (int b = 0; b < nblocks; ++b) ghost_at[static_cast<std::size_t>(b) + 1] += ghost_at[static_cast<std::size_t>(b)];
    ghosts.assign(static_cast<std::size_t>(nd - nc), 0);
    std::vector<int> fill(ghost_at.begin(), ghost_at.end() - 1);
    for (int j = 1; j <= nd - nc; ++j) ghosts[static_cast<std::size_t>(fill[static_cast<std::size_t>((e.ghostsrc(j) - 1) / run_block)]++)] = nc + j;
  }

  void make_reach(const face_col<const int>& c2c) {
    reach.clear();
    sweep = geo_def.nmaxfaces <= 4 && sweep_reach(nc, run_block, [&](int i, int k) { return c2c(k, i); }, reach);
  }
};

}  // namespace

// What the driver keeps from one interval to the next: the runs of cells (made at the first interval after
// a set-up), the faces without slope transport, the budget of the interval. The transport block holds it,
// so the blocks' reset at a run's set-up leaves nothing of an earlier run.
struct exp_sed_kept {
  row_runs runs;
  slope_cut_bits slope_cuts;
  interval_budget budget;
  bool routine_road = false;  // one grain size through the library's routines (a test's reference)
};

namespace {

exp_sed_kept& kept() {
  std::shared_ptr<exp_sed_kept>& k = exp_transport_def.sed_kept;
  if (!k) k = std::make_shared<exp_sed_kept>();
  return *k;
}

// The boundary values of the strings by the threads of a team, the same as zsedbnd_eval_exp gives: the
// level cells that read only advanced cells of no string (which nothing here writes) and that no level
// cell reads shared among the threads, the others at the same time on one thread in list order (they
// read no cell of the first kind); then the flux faces, each ghost written once: at the same time as the
// level cells where the strings lie apart (no face reads or writes a level cell, no level cell reads a
// face's ghost), else after a barrier. Every thread of the team calls it; it ends without a barrier, so
// the caller orders its values before their readers.
void string_values_team(const string_values& sv, const row_runs& r) {
  if (sv.level_on) {
    const int na = static_cast<int>(r.level_any.size());
    ZEFRIN_OMP(omp for schedule(static) nowait)
    for (int j = 0; j < na; ++j) sv.level(r.level_any[static_cast<std::size_t>(j)]);
    ZEFRIN_OMP(omp single nowait)
    for (int i : r.level_ordered) sv.level(i);
    if (!r.strings_apart) {
      ZEFRIN_OMP(omp barrier)
    }
  }
  const int nf = static_cast<int>(r.flux_faces.size());
  if (r.flux_any) {
    ZEFRIN_OMP(omp for schedule(static) nowait)
    for (int j = 0; j < nf; ++j) sv.flux(r.flux_faces[static_cast<std::size_t>(j)].first, r.flux_faces[static_cast<std::size_t>(j)].second);
  } else {
    ZEFRIN_OMP(omp single nowait)
    for (const auto& [b, gh] : r.flux_faces) sv.flux(b, gh);
  }
}

// The pieces of block blk: run(p, q, S) for a run, one(i) for every other cell, in cell order.
template <class Run, class One>
[[gnu::always_inline]] inline void each_piece(const std::vector<row_runs::piece>& pieces, const std::vector<int>& at, int blk,
                                              Run run, One one) {
  for (int j = at[static_cast<std::size_t>(blk)]; j < at[static_cast<std::size_t>(blk) + 1]; ++j) {
    const row_runs::piece& c = pieces[static_cast<std::size_t>(j)];
    if (c.S > 0)
      run(c.p, c.q, c.S);
    else
      for (int i = c.p; i <= c.q; ++i) one(i);
  }
}

// The step of one grain size in one parallel region (the step routine by routine opens a dozen): the
// per-cell terms, the concentrations, the bed change, then the bed gradients with the totals. In every
// pass a cell writes only its own entries (the slope term: its own column of face coefficients, each
// formed as the face's owner forms it) and reads its neighbours' entries only of what an earlier pass
// wrote, with a barrier between (the fluxes, the update and the bed change: in the order of a sweep that
// keeps those dependences, see sweep_blocks); the short lists (boundary values, the faces without slope
// transport, the structures' cells) run on one thread between passes. The per-cell terms are the explicit
// road's own forms, which the routine road of the step uses too; after them the operations per cell are
// those of the library's routines, in their order, so both roads give the same bits.
//
// The interval is one object: its set-up (the constants, views and switches of the stages) is made on the
// calling thread; in the region every thread takes its own copy (whose views the compiler then keeps at
// hand through the loops) and runs the stages in the order of team(); after the region settle_after_region,
// then the caller's statistics, budget report and the level strings' outflow beds.
//
// The one-size terms (capacity, suspended fraction, adaptation, correction factor) of a cell are read by
// the boundary values (the capacities of the level strings' cells and their four neighbours, and of the
// active cells of the flux strings' faces), by the budget (the correction factor of every advanced cell),
// and in the sweep by the cell's own update (all four), bed change (adaptation) and transport (suspended
// fraction), no other cell's; the terms themselves read no value the step writes but the cell's own bed
// change and suspended total of the last interval, which its bed change and update replace. So the terms'
// blocks that hold a cell the boundary values read are formed first, in a pass before them (the string
// cells then take their boundary values over their terms' capacity), and the other blocks in the sweep,
// in the update of their piece just before its cells' own, on the thread that updates them; every read of
// a cell's terms comes after they are formed on any number of threads, every cell's are formed once (the
// string cells' before their boundary values), and a cell's values do not depend on its block, so the
// bits are those of the pass over all cells. With the budget on (or several classes' terms) the terms
// stay a pass of their own.
class joined_interval {
 public:
  // The set-up, on the calling thread, once the interval is the library's step (interval_as_step) and the
  // ghost faces' discharge sums are means.
  joined_interval(const sed_cell_plan& plan, exp_sed_kept& kept, int& large)
      : plan_(plan),
        runs_(kept.runs),
        budget_(kept.budget),
        large_(large),
        nc(geo_def.ncells),
        nd(geo_def.ncellsD),
        acc(exp_transport_def.dtsedacc),
        dt(exp_global_def.dt),
        morph(sed_def.calcmorph),
        slope(sed_def.bedslope),
        structs(struct_defined()),
        factor(bedchange_factor()),
        ws(sed_def.wsfall(1)),
        inv_schmidt(1.0f / sed_def.schmidt),
        inv_acc(1.0f / acc),
        ad(exp_transport_def.adsscell),
        qx(exp_transport_def.trqx),
        qy(exp_transport_def.trqy),
        ctk(sed_def.Ctk, 1),
        ctk1(sed_def.Ctk1, 1),
        ctkstar(sed_def.Ctkstar, 1),
        zb1(sed_def.zb1),
        dzb(sed_def.dzb),
        zbw(geo_def.zb),
        qbk(sed_def.qbk, 1),
        sb(sed_def.Sb, 1),
        zbd(sed_def.zbd),
        zbd1(sed_def.zbd1),
        uv(flow_def.uv),
        rsk(sed_def.rsk, 1),
        cstar(sed_def.CtstarP, 1),
        alphat(sed_def.alphat),
        btk(sed_def.btk, 1),
        dx(geo_def.dx),
        dy(geo_def.dy),
        zb(geo_def.zb),
        eta(flow_def.eta),
        etanew(exp_global_def.etanew),
        qxn(exp_global_def.qxnew),
        qyn(exp_global_def.qynew),
        vis(flow_def.vis),
        h(flow_def.h),
        c2c(geo_def.cell2cell),
        act(exp_global_def.activity),
        bs(1),
        one_region(!sed_def.aval),
        grad(der_def.gopall),
        zbv(geo_def.zb),
        gx(geo_def.dzbx),
        gy(geo_def.dzby),
        one_size(sed_one_size_terms_fit()),
        terms_in_sweep(one_size && !kept.budget.on),
        wface(interp_def.wface),
        dsxy(geo_def.dsxy),
        iwetc(flow_def.iwet),
        areap(geo_def.areap),
        dcoeff(sed_def.dcoeff),
        zero_source(sed_def.dcoeff * 0.0f) {
    if (morph && slope) kept.slope_cuts.size_to(nd);
    cut = kept.slope_cuts.bits.data();
    cuts_ = &kept.slope_cuts;
    runs_.make_if_stale(exp_global_def, der_def.gopall);
    plain_areas = runs_.areas_plain;
    nblocks = (nc + run_block - 1) / run_block;
    runs_.swept.assign(static_cast<std::size_t>(nblocks), 0);
    strings_any = (sv.level_on && (!runs_.level_any.empty() || !runs_.level_ordered.empty())) || !runs_.flux_faces.empty();
    grad_in_sweep = one_region && !(morph && structs);
    ghosts_in_sweep = grad_in_sweep && runs_.ghosts_own;
  }

  // The interval: the team's stages, then what follows the region on the calling thread.
  void run() {
    ZEFRIN_OMP(omp parallel)
    {
      joined_interval mine(*this);
      mine.team();
    }
    settle_after_region();
  }

 private:
  // ---- The set-up: the constants, views and switches of the stages.
  const sed_cell_plan& plan_;
  row_runs& runs_;
  interval_budget& budget_;
  slope_cut_bits* cuts_ = nullptr;
  // The team's count of large bed changes (each thread's own, my_large, joins it after the sweep).
  int& large_;
  int nc, nd;
  float acc, dt;
  bool morph, slope, structs;
  // The interval and the Schmidt number as reciprocals, formed once (the fluxes multiply by them).
  float factor, ws, inv_schmidt, inv_acc;
  one_col<adss_type> ad;
  one_col<float> qx, qy, ctk, ctk1, ctkstar, zb1, dzb, zbw, qbk, sb;
  // The 8-byte bed the change accumulates in (zbw its rounded copy), and its level at the interval's start.
  one_col<double> zbd, zbd1;
  one_col<const float> uv, rsk, cstar, alphat, btk, dx, dy, zb, eta, etanew, qxn, qyn, vis, h;
  face_col<const int> c2c;
  activity_cols act;
  bedslope_parts bs;
  // Without avalanching (which has its own loops after the region) the interval is one region.
  bool one_region;
  bed_gradient grad;
  cell_col<const float> zbv;
  cell_col<float> gx, gy;
  one_class_totals total;
  bool one_size;
  // The one-size terms join the sweep: those of the cells the boundary values read first, the others' in
  // each block just before its update. Not with the budget, which reads the correction factor of every
  // advanced cell before the sweep: there they are a pass of their own, as are the terms of several classes.
  bool terms_in_sweep;
  string_values sv;
  const std::uint8_t* cut = nullptr;
  // The bed stage's views: the slope term's face weights and lengths, wetness and areas.
  face_col<const float> wface, dsxy;
  cell_col<const int> iwetc;
  cell_col<const float> areap;
  float dcoeff;
  // The slope source of a cell without load, +0 (or -0, or a NaN, as dcoeff gives) over its area: that
  // value itself where every area is positive and finite, without a division per cell.
  float zero_source;
  bool plain_areas = false;
  int nblocks = 0;
  // Whether there are string values to form (they read terms formed on any thread).
  bool strings_any = false;
  // The gradients join the sweep where the bed of no cell changes after it: without structures (whose
  // cells change theirs afterwards) and without avalanching.
  bool grad_in_sweep = false;
  // The ghosts' beds are set in the sweep, by the thread that changes the bed of the cell they touch,
  // where no cell's bed changes after the sweep but at a large change (after which they are set again).
  bool ghosts_in_sweep = false;

  // ---- A thread's own: its blocks in the sweep, its count of large changes, its per-cell terms.
  int t = 0, nt = 1, b0 = 0, b1 = 0;
  int my_large = 0;
  std::optional<sed_one_size_cells>* terms_t = nullptr;

  [[gnu::always_inline]] bool is_large(int i) const { return std::fabs(dzb(i)) > 0.5f * h(i); }
  // The cell's bed change into its 8-byte bed, published at once.
  [[gnu::always_inline]] void add_change(int i) const {
    const double zn = zbd(i) + static_cast<double>(dzb(i));
    zbd(i) = zn;
    zbw(i) = static_cast<float>(zn);
  }

  // The terms of stretch j (first cell, count) of a list.
  void form_terms(const std::vector<std::pair<int, int>>& list, int j) const {
    const auto [first, count] = list[static_cast<std::size_t>(j)];
    (**terms_t)(first, count);
  }

  // The stages of one thread, every thread of the team in this order; the region's end is the team's last
  // barrier. Beside each stage: what it reads and writes, and what it waits for.
  void team() {
#ifdef ZEFRIN_OPENMP
    t = omp_get_thread_num();
    nt = omp_get_num_threads();
#endif
    b0 = sweep_edge(nblocks, t, nt);
    b1 = sweep_edge(nblocks, t + 1, nt);
    std::optional<sed_one_size_cells> terms;
    terms_t = &terms;
    form_start_terms();
    string_values_and_start_beds();
    budget_water_and_ghost_faces();
    sweep();
    after_sweep();
  }

  // The per-cell terms (hiding, capacity cut at exp_capacity_cap, suspended fraction, adaptation,
  // correction factor). Reads each cell's own flow, grain and bed state (and its bed change and suspended
  // total of the last interval); writes that cell's terms only. In the sweep: this thread's share of the
  // blocks the string values read (the others are formed in the sweep, in their update); waits at a
  // barrier where there are string values, which read terms formed on any thread. Else the team's pass
  // over every cell, which ends with its loop's barrier.
  void form_start_terms() {
    if (terms_in_sweep) {
      terms_t->emplace(plan_, exp_capacity_cap);
      const int nfirst = static_cast<int>(runs_.first_terms.size());
      ZEFRIN_OMP(omp for schedule(static) nowait)
      for (int j = 0; j < nfirst; ++j) form_terms(runs_.first_terms, j);
      if (strings_any) {
        ZEFRIN_OMP(omp barrier)
      }
    } else if (one_size) {
      sed_one_size_terms_team(plan_, exp_capacity_cap);
    } else {
      sed_cell_terms_team(plan_, exp_capacity_cap);
    }
  }

  // The string values and the beds of the interval's start. The string values (string_values_team) read
  // the terms of the string cells and their neighbours and write only the capacities and concentrations
  // of their cells. Beside them, what reads none of those: the bed of the interval's start at the ghosts
  // (zb1; that of the active cells is kept in the flux stage), which the bed change of their cells reads;
  // the 8-byte bed's start level (zbd1), which the bed change and avalanching start from; the faces
  // without slope transport (slope_cut_bits, one thread), from that bed before any cell's change, which
  // the bed change reads. Ends with one barrier: the sweep's first stage reads the string cells'
  // concentrations.
  void string_values_and_start_beds() {
    string_values_team(sv, runs_);
    ZEFRIN_OMP(omp for schedule(static) nowait)
    for (int i = nc + 1; i <= nd; ++i) zb1(i) = zb(i);
    if (morph || sed_def.aval) {
      ZEFRIN_OMP(omp for schedule(static) nowait)
      for (int i = 1; i <= nd; ++i) zbd1(i) = zbd(i);
    }
    if (morph && slope) {
      ZEFRIN_OMP(omp single nowait)
      cuts_->make(bs, nd);
    }
    ZEFRIN_OMP(omp barrier)
  }

  // Only where the run has them, on one thread, with a barrier of its own: the budget's water before the
  // update (reads every advanced cell's concentration and volume; writes the budget's sums) and the fluxes
  // through the ghost faces of north and east flux strings (read their ghosts' concentrations and
  // discharge means; write trqx, trqy at those faces, which the update of the cell behind reads).
  void budget_water_and_ghost_faces() {
    if (budget_.on || runs_.ghost_face_strings) {
      ZEFRIN_OMP(omp single)
      {
        if (budget_.on) budget_.before[1] = held_in_water(1);
        exp_faces::ghost_face_fluxes(std::as_const(exp_transport_def.adsscell).view(), [&](int c) { return ctk(c, 1); },
                                     exp_transport_def.trqx.view(), exp_transport_def.trqy.view());
      }
    }
  }

  // Fluxes: the mean discharges of the interval (with the update step's own discharge) and the west and
  // south face fluxes of the cell, from its own and its south and west neighbours' concentrations, beds and
  // levels. A run takes cells whose both faces are computed and which are advanced (the interior of a
  // grid's rows). With keep_start, the cell's concentration of the interval's start too.
  template <bool keep_start>
  [[gnu::always_inline]] void flux(int i, int w, int so, bool all_faces) const {
    zb1(i) = zb(i);
    if constexpr (keep_start) ctk1(i, 1) = ctk(i, 1);
    const float ux = (ad(i).fqx + qxn(i) * dt) * inv_acc;
    const float uy = (ad(i).fqy + qyn(i) * dt) * inv_acc;
    const float cw = ctk(w, 1), cs = ctk(so, 1), ci = ctk(i, 1);
    float fx = ux * (ux > 0.0f ? cw : ci) * dy(i);
    float fy = uy * (uy > 0.0f ? cs : ci) * dx(i);
    const float di = eta(i) - zb(i);
    const float dfx = (di + eta(w) - zb(w)) * dy(i) * 0.5f * ((vis(i) + vis(w)) * 0.5f * inv_schmidt) * (ci - cw) /
                      ((dx(i) + dx(w)) * 0.5f);
    const float dfy = (di + eta(so) - zb(so)) * dx(i) * 0.5f * ((vis(i) + vis(so)) * 0.5f * inv_schmidt) * (ci - cs) /
                      ((dy(i) + dy(so)) * 0.5f);
    qx(i) = all_faces || act(i, 1) ? fx - dfx : fx;
    qy(i) = all_faces || act(i, 2) ? fy - dfy : fy;
  }

  // Update: the cell's own concentration and volume from its faces' fluxes (its east and north faces are
  // its neighbours' entries), the sums cleared, the cell's bed-load rate (with_load) from the new
  // concentration and its own totals.
  template <bool with_load>
  [[gnu::always_inline]] void update(int i, int ea, int no, bool advanced) const {
    const float cs = cstar(i, 1);
    ctkstar(i, 1) = cs;
    // The whole record read and written back (a run's loop moves it as one group).
    adss_type r = ad(i);
    r.fqx = 0.0f;
    r.fqy = 0.0f;
    float c = ctk(i, 1);
    if (advanced || act(i, 3)) {
      const float vnew = (etanew(i) - zb(i)) * dx(i) * dy(i);
      const float ex = alphat(i) * ws * (cs - c) * dx(i) * dy(i);
      c = (c * r.vol + (qx(i) - qx(ea) + qy(i) - qy(no) + ex) * acc * btk(i, 1)) / vnew;
      r.concnew = c;
      ctk(i, 1) = c;
      r.vol = vnew;
    }
    ad(i) = r;
    const float rk = rsk(i);
    if constexpr (with_load) qbk(i) = h(i) * uv(i) * (1.0f - rk) * c;
    total.own(i, c, cs, rk);
  }

  // The bed change of the cell from the exchange with the concentration of the interval's start and the
  // slope source of its own face coefficients (from its and its neighbours' bed-load rates); without
  // structures, whose cells change it afterwards, the bed too, but at the rare cells of a large change,
  // which are warned about with their state before it.
  [[gnu::always_inline]] void bed(int i) {
    if (!morph) {
      dzb(i) = 0.0f;
      return;
    }
    if (slope) bs.source_with_faces(i, cut[static_cast<std::size_t>(i)]);
    dzb(i) = bedchange_of(alphat(i), ws, ctk1(i, 1), ctkstar(i, 1), sb(i, 1), factor);
    if (structs) return;
    if (is_large(i))
      ++my_large;
    else
      add_change(i);
  }

  // The same over a run of cells whose neighbours lie at fixed offsets: the slope source of
  // bedslope_parts' source_with_faces with the faces in the order north, east (the cell's own), south,
  // west (its neighbours' north and east faces), the same operations in the same order, without the table
  // look-ups; most cells carry no load, whose sum is +0. The face coefficients stay in registers: the
  // explicit solver assembles no equation, so nothing reads them after the cell's own source, and their
  // column of the shared coefficients (a sixth of the bytes the step writes) is left as it was.
  template <bool moving, bool sl, bool st>
  [[gnu::always_inline]] void bed_run(int p, int q, int S) {
    if constexpr (!moving) {
      for (int i = p; i <= q; ++i) dzb(i) = 0.0f;
      return;
    }
    // The faces only in stretches where a cell carries load: the run is looked at in pieces of bed_chunk
    // cells, and consecutive pieces of the same kind (with load or without) go through the loop together.
    static constexpr int bed_chunk = 16;
    const auto qbk_t = qbk;
    auto any_load = [&](int a, int b) __attribute__((always_inline)) {
      for (int i = a; i <= b; ++i)
        if (qbk_t(i) > 1.0e-10f) return true;
      return false;
    };
    int nl = 0;
    if constexpr (!sl) {
      if (plain_areas)
        bed_cells<sl, st, true, false>(p, q, S, nl);
      else
        bed_cells<sl, st, false, false>(p, q, S, nl);
    } else {
      int a = p;
      while (a <= q) {
        int b = std::min(q, a + bed_chunk - 1);
        const bool any = any_load(a, b);
        while (b < q && any_load(b + 1, std::min(q, b + bed_chunk)) == any) b = std::min(q, b + bed_chunk);
        if (plain_areas) {
          if (any)
            bed_cells<sl, st, true, true>(a, b, S, nl);
          else
            bed_cells<sl, st, true, false>(a, b, S, nl);
        } else {
          if (any)
            bed_cells<sl, st, false, true>(a, b, S, nl);
          else
            bed_cells<sl, st, false, false>(a, b, S, nl);
        }
        a = b + 1;
      }
    }
    my_large += nl;
  }

  // Cells a..b of a run; with faces, the slope term's four faces of every cell, else (where no cell of
  // a..b carries load) the source of a cell without load alone, which is what the faces would give. Every
  // ?: of floats goes through vec_math::pick, and a condition of two tests is one & of both (an && is a
  // branch again), so that the loop vectorises.
  template <bool sl, bool st, bool plain, bool faces>
  [[gnu::always_inline]] void bed_cells(int a, int b, int S, int& nl_out) const {
    using vec_math::pick;
    const float zero = 0.0f;
    // The views as locals, whose addresses the loop then reads once.
    const auto qbk_t = qbk, zb1_t = zb1, sb_t = sb, dzb_t = dzb, zbw_t = zbw, ctk1_t = ctk1, ctkstar_t = ctkstar;
    const auto zbd_t = zbd;
    const auto alphat_t = alphat, h_t = h;
    const auto wface_t = wface, dsxy_t = dsxy;
    const auto iwet_t = iwetc;
    const auto area_t = areap;
    const std::uint8_t* const cut_t = cut;
    const float dcoeff_t = dcoeff, zero_source_t = zero_source, ws_t = ws, factor_t = factor;
    int nl = nl_out;
    ZEFRIN_OMP(omp simd reduction(+ : nl))
    for (int i = a; i <= b; ++i) {
      float sbi = 0.0f;
      if constexpr (sl && !faces) {
        sbi = plain ? zero_source_t : dcoeff_t * 0.0f / area_t[i];
        sb_t(i, 1) = sbi;
      } else if constexpr (sl) {
        const float qi = qbk_t(i);
        const bool loaded = qi > 1.0e-10f;
        const int wi = iwet_t[i];
        const float zi = zb1_t(i);
        const unsigned c = cut_t[static_cast<std::size_t>(i)];
        float sum = 0.0f;
        // Face k of the cell toward nb, formed as its owner forms it (the cell itself, mine, or nb): the
        // owner's face kf, with the owner's bed-load rate on the (1 - w) side of the harmonic mean; 0 on a
        // face without slope transport.
        auto face = [&](int k, int nb, bool mine, int kf) __attribute__((always_inline)) {
          const int owner = mine ? i : nb;
          const float qn = qbk_t(nb), w = wface_t(kf, owner);
          const float qo = mine ? qi : qn, qt = mine ? qn : qi;
          const float qf = pick((qn > 1.0e-10f) & loaded, 1.0f / (w / qt + (1.0f - w) / qo), zero);
          const float an = pick((c >> k & 1u) == 0u, static_cast<float>(iwet_t[nb] * wi) * dsxy_t(kf, owner) * qf, zero);
          sum += an * (zb1_t(nb) - zi);
        };
        face(1, i + S, true, 1);
        face(2, i + 1, true, 2);
        face(3, i - S, false, 1);
        face(4, i - 1, false, 2);
        // Without load the source is +0 over the area, that value itself where every area is plain.
        if constexpr (plain)
          sbi = pick(loaded, dcoeff_t * sum / area_t[i], zero_source_t);
        else
          sbi = pick(loaded, dcoeff_t * sum / area_t[i], dcoeff_t * 0.0f / area_t[i]);
        sb_t(i, 1) = sbi;
      } else {
        sbi = sb_t(i, 1);
      }
      const float d = bedchange_of(alphat_t(i), ws_t, ctk1_t(i, 1), ctkstar_t(i, 1), sbi, factor_t);
      dzb_t(i) = d;
      if constexpr (!st) {
        // A large change is counted and left for the warning after the sweep: the bed is stored as it was
        // (its 8-byte bed plus +0, which rounds to the stored bed).
        const bool large_d = std::fabs(d) > 0.5f * h_t(i);
        nl += large_d ? 1 : 0;
        const double zn = zbd_t(i) + static_cast<double>(pick(large_d, zero, d));
        zbd_t(i) = zn;
        zbw_t(i) = static_cast<float>(zn);
      }
    }
    nl_out = nl;
  }

  // The bed gradients of a piece from the neighbours' new beds, and the cells' transport with their own
  // gradients.
  [[gnu::always_inline]] void grad_piece(const row_runs::piece& c) const {
    if (c.same_weights) {
      const int S = c.S;
      const float wx1 = c.wx1, wx2 = c.wx2, wy1 = c.wy1, wy2 = c.wy2;
      ZEFRIN_OMP(omp simd)
      for (int i = c.p; i <= c.q; ++i) {
        gy[i] = 0.0f + wy1 * zbv[i + S] + wy2 * zbv[i - S];
        gx[i] = 0.0f + wx1 * zbv[i + 1] + wx2 * zbv[i - 1];
        total.transport(i);
      }
    } else if (c.S > 0) {
      ZEFRIN_OMP(omp simd)
      for (int i = c.p; i <= c.q; ++i) {
        grad.in_row(i, c.S, zbv, gx, gy);
        total.transport(i);
      }
    } else {
      for (int i = c.p; i <= c.q; ++i) {
        grad(i, zbv, gx, gy);
        total.transport(i);
      }
    }
  }

  // The gradients of block blk: the pieces the sweep may take (swept: runs whose neighbours are all active
  // cells, no ghost's bed, which is set after the sweep), or the others.
  void grad_blk(int blk, bool swept) const {
    auto in_sweep = [&](const row_runs::piece& c) { return c.S > 0 && c.p - c.S >= 1 && c.q + c.S <= nc; };
    for (int j = runs_.grad_at[static_cast<std::size_t>(blk)]; j < runs_.grad_at[static_cast<std::size_t>(blk) + 1]; ++j) {
      const row_runs::piece& c = runs_.grad[static_cast<std::size_t>(j)];
      if (in_sweep(c) == swept) grad_piece(c);
    }
  }

  template <bool keep_start>
  void flux_blk(int blk) const {
    each_piece(
        runs_.flow, runs_.flow_at, blk,
        [&](int p, int q, int S) {
          ZEFRIN_OMP(omp simd)
          for (int i = p; i <= q; ++i) flux<keep_start>(i, i - 1, i - S, true);
        },
        [&](int i) { flux<keep_start>(i, c2c(4, i), c2c(3, i), false); });
  }

  // The update of block blk, with the terms of the rest of its block first where they join the sweep.
  template <bool with_load>
  void update_blk(int blk) const {
    if (terms_in_sweep)
      for (int j = runs_.rest_at[static_cast<std::size_t>(blk)]; j < runs_.rest_at[static_cast<std::size_t>(blk) + 1]; ++j)
        form_terms(runs_.rest_terms, j);
    each_piece(
        runs_.flow, runs_.flow_at, blk,
        [&](int p, int q, int S) {
          ZEFRIN_OMP(omp simd)
          for (int i = p; i <= q; ++i) update<with_load>(i, i + 1, i + S, true);
        },
        [&](int i) { update<with_load>(i, c2c(2, i), c2c(1, i), false); });
  }

  template <bool keep_start, bool with_load>
  void bed_blk(int blk) {
    each_piece(
        runs_.flow, runs_.flow_at, blk,
        [&](int p, int q, int S) {
          if (structs)
            bed_run<keep_start, with_load, true>(p, q, S);
          else
            bed_run<keep_start, with_load, false>(p, q, S);
        },
        [&](int i) { bed(i); });
  }

  // The fluxes, the update and the bed change of the cells: three passes with a barrier between, or where
  // the numbering allows (row_runs::sweep) one sweep of the thread's blocks in the order of sweep_blocks,
  // with barriers where it has the team meet; the gradients with the transport join it where they can.
  // After it, the ghosts' beds from the cells whose beds changed (the caller's barrier follows).
  template <bool keep_start, bool with_load>
  void flux_update_bed() {
    if (!runs_.sweep) {
      ZEFRIN_OMP(omp for schedule(static))
      for (int blk = 0; blk < nblocks; ++blk) flux_blk<keep_start>(blk);
      ZEFRIN_OMP(omp for schedule(static))
      for (int blk = 0; blk < nblocks; ++blk) update_blk<with_load>(blk);
      ZEFRIN_OMP(omp for schedule(static))
      for (int blk = 0; blk < nblocks; ++blk) bed_blk<keep_start, with_load>(blk);
      if (ghosts_in_sweep) {
        ZEFRIN_OMP(omp for schedule(static) nowait)
        for (int i = nc + 1; i <= nd; ++i) ghost_bed(i);
      }
      return;
    }
    sweep_blocks(
        runs_.reach, b0, b1, t == 0, [&](int b) { flux_blk<keep_start>(b); }, [&](int b) { update_blk<with_load>(b); },
        [&](int b) { bed_blk<keep_start, with_load>(b); },
        [](int) {
          ZEFRIN_OMP(omp barrier)
        },
        grad_in_sweep,
        [&](int b) {
          grad_blk(b, true);
          runs_.swept[static_cast<std::size_t>(b)] = 1;
        });
    if (ghosts_in_sweep)
      for (int j = runs_.ghost_at[static_cast<std::size_t>(b0)]; j < runs_.ghost_at[static_cast<std::size_t>(b1)]; ++j)
        ghost_bed(runs_.ghosts[static_cast<std::size_t>(j)]);
  }

  // The sweep (flux_update_bed): the fluxes (read the mean discharges, the concentrations, beds and levels
  // of the cell and its south and west neighbours; write the cell's west and south face fluxes, its bed and
  // concentration of the interval's start), the update (reads the cell's faces' fluxes and terms; writes its
  // concentration, volume, bed-load rate and own totals, and forms the terms of the rest of its block
  // first), the bed change (reads the cell's and its neighbours' bed-load rates and start beds; writes its
  // slope source, bed change and, without structures, its bed), and where they join it the gradients with
  // the transport and the ghosts' beds. Then this thread's count of large changes into the team's.
  void sweep() {
    if (morph && slope)
      flux_update_bed<true, true>();
    else if (morph)
      flux_update_bed<true, false>();
    else if (slope)
      flux_update_bed<false, true>();
    else
      flux_update_bed<false, false>();
    if (my_large > 0) {
      ZEFRIN_OMP(omp atomic)
      large_ += my_large;
    }
  }

  // After the bed change, on one thread: the hard-bottom limit of the capacities, the warnings of large
  // changes in cell order (with the cell's state before its change, then made), avalanching.
  void after_bed() const {
    if (morph) {
      check_hardbottom();
      large_changes(large_, [this](int i) { return is_large(i); });
    }
    if (sed_def.aval) avalanche();
  }

  // After a barrier for the whole team: the budget's inflow (one thread; reads the face fluxes of every
  // advanced cell); with structures and morphology, their bed change (one thread, struct_dzb) and then
  // every cell's bed from its change (the team, counting the large ones); in one region (no avalanching),
  // the hard-bottom limit beside the gradients where the sweep set the ghosts' beds and no bed changed
  // largely, else the work after the bed change (one thread) and the ghosts' beds after it (a barrier
  // each); the concentrations of the interval's start at the ghosts; and the gradients with the transport
  // (the pieces the sweep left, or all of them again after a large change). Avalanching runs its own
  // loops: with it the gradients and totals take a region of their own, after this one.
  void after_sweep() {
    ZEFRIN_OMP(omp barrier)
    if (budget_.on) {
      ZEFRIN_OMP(omp single)
      exp_sed_budget_inflow(1, inflow_to_advanced(nc, qx, qy, act, c2c) * static_cast<double>(acc));
    }
    if (morph && structs) {
      ZEFRIN_OMP(omp single)
      struct_dzb(sed_def.dzb, sed_def.dzbk, 1);
      int& large = large_;
      ZEFRIN_OMP(omp for schedule(static) reduction(+ : large))
      for (int i = 1; i <= nc; ++i) {
        if (is_large(i))
          ++large;
        else
          add_change(i);
      }
    }
    if (one_region) {
      gradients_after_sweep();
    } else if (morph) {
      ZEFRIN_OMP(omp for schedule(static) nowait)
      for (int i = nc + 1; i <= nd; ++i) ctk1(i, 1) = ctk(i, 1);
    }
  }

  // In one region: where the sweep set the ghosts' beds and no cell's bed changes after it (no large
  // change: every thread reads the count after the barrier before), the hard-bottom limit (which writes
  // only the capacities of its cells, read by nothing below) beside the gradients; else after the beds'
  // last change, with the ghosts' beds after it. The concentrations of the interval's start at the ghosts
  // (of the active cells: in the flux stage), which nothing in the step reads. The bed gradients from the
  // neighbours' new beds, and the cell's transport with its own gradient: the pieces the sweep left, or
  // every piece again after a large change (made since on this thread). The region's end is the barrier
  // after them.
  void gradients_after_sweep() {
    const bool settled = ghosts_in_sweep && large_ == 0;
    if (settled) {
      if (morph && sed_def.nhardbot > 0) {
        ZEFRIN_OMP(omp single nowait)
        check_hardbottom();
      }
    } else {
      ZEFRIN_OMP(omp single)
      after_bed();
      ZEFRIN_OMP(omp for schedule(static))
      for (int i = nc + 1; i <= nd; ++i) ghost_bed(i);
    }
    if (morph) {
      ZEFRIN_OMP(omp for schedule(static) nowait)
      for (int i = nc + 1; i <= nd; ++i) ctk1(i, 1) = ctk(i, 1);
    }
    const bool again = large_ > 0;
    ZEFRIN_OMP(omp for schedule(static) nowait)
    for (int blk = 0; blk < nblocks; ++blk) {
      grad_blk(blk, false);
      if (runs_.swept[static_cast<std::size_t>(blk)] == 0 || again) grad_blk(blk, true);
    }
  }

  // After the region, on the calling thread (and a parallel loop of its own): with avalanching, the work
  // after the bed change, the ghosts' beds and every cell's gradients with the transport.
  void settle_after_region() const {
    if (one_region) return;
    after_bed();
    ghost_beds();
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      grad(i, zbv, gx, gy);
      total.transport(i);
    }
  }
};

// The interval of one grain size on the joined road: the interval's set-up on the calling thread (the
// boundary series, the mixing coefficient, the morphology switch, the budget's sums, the interval as the
// library's step, the ghost faces' means), the interval object's run, then the statistics, the budget
// report and the level strings' outflow beds.
void sed_exp_joined(const sed_cell_plan& plan) {
  sed_def_t& s = sed_def;
  exp_transport_def_t& tr = exp_transport_def;
  exp_sed_kept& k = kept();
  exp_sed_series();
  sed_mixing_coefficient();  // the implicit step's rule
  s.calcmorph = !(zefrin_def.timehrs < s.tStartMorph || s.scalemorph < 1.0e-6f);
  interval_budget& budget = k.budget;
  budget.on = s.sedbalance && s.calcmorph;
  if (budget.on) {
    budget.before.assign(2, 0.0);
    budget.inflow.assign(2, 0.0);
  }
  const interval_as_step step(tr.dtsedacc);
  exp_faces::mean_ghost_faces(tr.adsscell.view(), tr.dtsedacc);
  int large = 0;
  joined_interval(plan, k, large).run();
  sed_step_stat();
  if (budget.on) report_interval_budget(budget);
  zbndzb_exp();
}

}  // namespace

void exp_sed_use_routine_road(bool on) { kept().routine_road = on; }

void exp_sed_tables_changed() { kept().runs.stale(); }

bool exp_sed_budget_kept() { return kept().budget.on; }

void exp_sed_budget_inflow(int k, double kg) { kept().budget.inflow[static_cast<std::size_t>(k)] += kg; }

void exp_sediment_library() {
  exp_transport_def_t& tr = exp_transport_def;
  const exp_global_def_t& e = exp_global_def;
  const int nc = geo_def.ncells;
  auto ad = tr.adsscell.view();
  const float dt = e.dt;
  exp_faces::sum_ghost_faces(ad, e.qxnew, e.qynew, dt);
  tr.dtsedacc += dt;
  if (tr.dtsedacc < e.dtsed) {
    const auto qxn = std::as_const(e.qxnew).view();
    const auto qyn = std::as_const(e.qynew).view();
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      ad(i).fqx += qxn(i) * dt;
      ad(i).fqy += qyn(i) * dt;
    }
    return;
  }
  // The step's own discharges join the sums of the active cells in sed_exp's first flux pass, which also
  // takes their means; its last pass sets those sums back to 0.
  exp_check_sediment_interval();
  sed_exp();
  exp_faces::reset_ghost_faces(ad);
  tr.dtsedacc = 0.0f;
}

void sed_exp_front() {
  sed_def_t& s = sed_def;
  geo_def_t& g = geo_def;
  const zefrin_def_t& z = zefrin_def;
  const int nc = g.ncells, nd = g.ncellsD, n = s.nsed;
  exp_sed_series();

  {
    // The interval's start level of the bed, in 4 and 8 bytes.
    kept_field<1> level = sed_bed_level();
    sed_bed().shift(level);
  }
  if (!s.singlesize) {
    // The bed layers at the start of the interval are the previous level of the sorting and of the layer
    // update (as zb1 is of the bed): without it every interval would sort from the initial bed.
    sed_layers_verify();
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nd; ++i) sed_layers_shift(i);
  }
  sed_mixing_coefficient();  // the implicit step's rule
  // Hiding, capacity, its limit, adaptation and correction factors in one pass where the formulas allow;
  // none of the last two reads what the boundary values change.
  const bool fused = sed_one_size_terms(exp_capacity_cap) || sed_cell_terms(exp_capacity_cap);
  if (!fused) {
    sed_capacity();
    if (s.ibedslope == bedslope_bailard) bedslopecor_bailard();
    auto cp = s.CtstarP.view();
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i)
      for (int k = 1; k <= n; ++k) cp(i, k) = std::min(cp(i, k), exp_capacity_cap);
  }
  zsedbnd_eval_exp();
  s.calcmorph = !(z.timehrs < s.tStartMorph || s.scalemorph < 1.0e-6f);
  if (!fused) {
    adaptcoef();
    if (s.ibt == btk_exponential) btklogexp();
    if (s.ibt == btk_rouse) btklogrouse();
  }
  if (n > 1) mixing_layer();
  // The concentrations at the start of the interval, which the concentration step exchanges with the bed:
  // the bed change is made from them.
  if (s.calcmorph) s.Ctk1 = s.Ctk;
  // The exchange of the interval is made with those concentrations: over a hard bottom it takes no more
  // than the bed holds.
  if (s.calcmorph) sed_hard_capacity(static_cast<double>(exp_transport_def.dtsedacc));
  interval_budget& budget = kept().budget;
  budget.on = s.sedbalance && s.calcmorph;
  if (budget.on) {
    budget.before.assign(static_cast<std::size_t>(n + 1), 0.0);
    budget.inflow.assign(static_cast<std::size_t>(n + 1), 0.0);
    for (int k = 1; k <= n; ++k) budget.before[static_cast<std::size_t>(k)] = held_in_water(k);
  }
}

void sed_exp() {
  sed_def_t& s = sed_def;
  exp_transport_def_t& tr = exp_transport_def;
  const exp_global_def_t& e = exp_global_def;
  const flow_def_t& f = flow_def;
  geo_def_t& g = geo_def;
  const int nc = g.ncells, n = s.nsed;
  if (!kept().routine_road && joined_road_fits()) {
    const sed_cell_plan plan = sed_cell_terms_plan();
    if (plan.fit) {
      sed_exp_joined(plan);
      return;
    }
  }
  sed_exp_front();

  // Mean discharges of the interval: those of the ghost faces of north and east strings here, those of the
  // active cells in the first class's flux pass (with the update step's own discharge, which the driver
  // has not added to them).
  const float acc = tr.dtsedacc, dt = e.dt;
  auto ad = tr.adsscell.view();
  exp_faces::mean_ghost_faces(ad, acc);
  auto qx = tr.trqx.view();
  auto qy = tr.trqy.view();
  auto ctk = s.Ctk.view();
  auto ctkstar = s.Ctkstar.view();
  const auto cstar = std::as_const(s.CtstarP).view();
  const auto alphat = std::as_const(s.alphat).view();
  const auto btk = std::as_const(s.btk).view();
  const auto wsfall = std::as_const(s.wsfall).view();
  const auto c2c = std::as_const(g.cell2cell).view();
  const auto dx = std::as_const(g.dx).view();
  const auto dy = std::as_const(g.dy).view();
  const auto zb = std::as_const(g.zb).view();
  const auto eta = std::as_const(f.eta).view();
  const auto etanew = std::as_const(e.etanew).view();
  const auto qxn = std::as_const(e.qxnew).view();
  const auto qyn = std::as_const(e.qynew).view();
  const auto vis = std::as_const(f.vis).view();
  const auto act = std::as_const(e.activity).view();
  // As on the joined road: the interval and the Schmidt number as reciprocals.
  const float inv_schmidt = 1.0f / s.schmidt, inv_acc = 1.0f / acc;
  const bool sorted = !s.singlesize;
  const auto pbk = std::as_const(s.pbk).view();
  if (n < 1) {
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      ad(i).fqx = 0.0f;
      ad(i).fqy = 0.0f;
    }
  }
  // The concentration step of every class: all cells from the concentrations before it. The flux through
  // a closed north or east edge is the ghost's entry of the flux arrays, 0 from their allocation; the
  // boundary faces of north and east flux strings are set first.
  for (int k = 1; k <= n; ++k) {
    exp_faces::ghost_face_fluxes(std::as_const(tr.adsscell).view(), [&](int c) { return ctk(c, k); }, qx, qy);
    const bool first = k == 1, last = k == n;
    // Two passes. The first writes the west and south face fluxes of its own cell (and the first class the
    // cell's mean discharges), reading neighbours' concentrations, levels and viscosities that nobody
    // writes in it. The second, after the barrier, reads the neighbours' fluxes and writes only its own
    // cell; no cell reads another's concentration there, so the copy into Ctk joins it. Every class reads
    // the volume of the previous call; the last stores the new one and clears the cell's sums.
    ZEFRIN_OMP(omp parallel)
    {
      ZEFRIN_OMP(omp for schedule(static))
      for (int i = 1; i <= nc; ++i) {
        float ux = ad(i).fqx, uy = ad(i).fqy;
        if (first) {
          ux = (ux + qxn(i) * dt) * inv_acc;
          uy = (uy + qyn(i) * dt) * inv_acc;
          ad(i).fqx = ux;
          ad(i).fqy = uy;
        }
        float fx = ux * ctk(ux > 0.0f ? c2c(4, i) : i, k) * dy(i);
        float fy = uy * ctk(uy > 0.0f ? c2c(3, i) : i, k) * dx(i);
        const float di = eta(i) - zb(i);
        if (act(i, 1)) {
          const int w = c2c(4, i);
          fx -= (di + eta(w) - zb(w)) * dy(i) * 0.5f * ((vis(i) + vis(w)) * 0.5f * inv_schmidt) *
                (ctk(i, k) - ctk(w, k)) / ((dx(i) + dx(w)) * 0.5f);
        }
        if (act(i, 2)) {
          const int so = c2c(3, i);
          fy -= (di + eta(so) - zb(so)) * dx(i) * 0.5f * ((vis(i) + vis(so)) * 0.5f * inv_schmidt) *
                (ctk(i, k) - ctk(so, k)) / ((dy(i) + dy(so)) * 0.5f);
        }
        qx(i) = fx;
        qy(i) = fy;
      }
      ZEFRIN_OMP(omp for schedule(static))
      for (int i = 1; i <= nc; ++i) {
        ctkstar(i, k) = sorted ? cstar(i, k) * pbk(i, k, 1) : cstar(i, k);
        if (last) {
          ad(i).fqx = 0.0f;
          ad(i).fqy = 0.0f;
        }
        if (!act(i, 3)) continue;
        const int ea = c2c(2, i), no = c2c(1, i);
        const float vnew = (etanew(i) - zb(i)) * dx(i) * dy(i);
        const float ex = alphat(i) * wsfall(k) * (ctkstar(i, k) - ctk(i, k)) * dx(i) * dy(i);
        ad(i).concnew = (ctk(i, k) * ad(i).vol + (qx(i) - qx(ea) + qy(i) - qy(no) + ex) * acc * btk(i, k)) / vnew;
        ctk(i, k) = ad(i).concnew;
        if (last) ad(i).vol = vnew;
      }
    }
    if (exp_sed_budget_kept()) exp_sed_budget_inflow(k, inflow_to_advanced(nc, qx, qy, act, c2c) * static_cast<double>(acc));
  }
  sed_exp_back();
}

void sed_exp_back() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  geo_def_t& g = geo_def;
  const int nc = g.ncells, n = s.nsed;
  const interval_as_step step(exp_transport_def.dtsedacc);
  // The slope term only feeds the bed change (and the wave term adds to it): without morphology this
  // interval the totals need the bed-load rates alone.
  // The terms from bed to bed give what the bed holds after the exchange, which is made with the
  // concentrations of the interval's start (Ctk1).
  const array2<float>& exchanged = s.calcmorph ? s.Ctk1 : s.Ctk;
  if (s.bedslope && (s.calcmorph || s.wavesedtrans)) bedslope(exchanged);
  if (s.bedslope && !s.calcmorph && !s.wavesedtrans) sed_bedload();
  if (s.wavesedtrans) sed_wave(exchanged);
  if (s.calcmorph) {
    // The bed takes what the water gave it in the interval: the concentration step's exchange is made with
    // the concentrations at the start of the interval (after the step the bed would see the new ones, and
    // sediment would be made or lost by the exchange rate times their difference).
    std::swap(s.Ctk, s.Ctk1);
    if (s.singlesize) {
      bedchange();
    } else {
      // One sorting per interval, not outer iterations: the mixing layer takes the whole of its new
      // composition (half of it, as the iterations take it, would leave each class's layers off the class
      // bed change the water gave, the total kept).
      bedchangesort(false);
    }
    std::swap(s.Ctk, s.Ctk1);
    if (!s.singlesize) water_takes_the_sorted_exchange();
    struct_dzb(s.dzb, s.dzbk, n);
    check_hardbottom();
    // A bed the sorting still took past its hard bottom (the exchange is limited at the interval's start
    // composition) goes back to it from the water of the cell, of the volume its concentration refers to.
    const exp_global_def_t& e = exp_global_def;
    const exp_transport_def_t& tr = exp_transport_def;
    sed_hard_guard(
        [&](int i) { return e.activity(i, 3) && f.iwet(i) == 1 ? static_cast<double>(tr.adsscell(i).vol) : 0.0; });
    if (!s.singlesize) bedgrad();
  }
  if (!s.singlesize) {
    sedpercentile(50, s.d50);
    sedpercentile(90, s.d90);
  }
  // The bed changes only with morphology on, by the change of the interval: outside it dzb holds the
  // change of an earlier interval.
  {
    auto dzb = s.dzb.view();
    const auto h = std::as_const(f.h).view();
    if (s.calcmorph) {
      // The bed of every cell in parallel but the cells of a large change, rare, which are warned about
      // (with their state before the change) and changed afterwards in cell order on this thread.
      auto large_k = [&](int i) { return std::fabs(dzb(i)) > 0.5f * h(i); };
      int large = 0;
      ZEFRIN_OMP(omp parallel for schedule(static) reduction(+ : large))
      for (int i = 1; i <= nc; ++i) {
        if (large_k(i))
          ++large;
        else
          sed_bed_set(i, s.zbd(i) + static_cast<double>(dzb(i)));
      }
      large_changes(large, large_k);
    } else {
      ZEFRIN_OMP(omp parallel for schedule(static))
      for (int i = 1; i <= nc; ++i) dzb(i) = 0.0f;
    }
  }
  if (s.aval) avalanche();
  ghost_beds();
  der_lib::der_grad_eval(der_def.gopall, 0, g.zb, g.dzbx, g.dzby);
  sed_total();
  sed_step_stat();
  if (kept().budget.on) report_interval_budget(kept().budget);
  zbndzb_exp();
}

float sed_exp_capacity(float potential, int i, int k) {
  const sed_def_t& s = sed_def;
  return s.singlesize ? potential : potential * s.pbk(i, k, 1);
}

void zsedbnd_eval_exp() {
  const string_values sv;
  if (sv.level_on) each_level_cell([&](int i) { sv.level(i); });
  each_flux_face([&](int b, int gh) { sv.flux(b, gh); });
}

void zbndzb_exp() {
  geo_def_t& g = geo_def;
  const int nc = g.ncells;
  each_level_cell([&](int i) {
    const auto [N, E, S, W, qx, qy] = sides_of(i);
    // At outflow the bed follows the interior neighbour upstream of the boundary.
    // The neighbour's bed in 8 bytes.
    auto from = [&](int j) { sed_bed_set(i, sed_bed().value(j)); };
    if (qx > 0.0f && E > nc) from(W);
    if (qx <= 0.0f && W > nc) from(E);
    if (qy > 0.0f && N > nc) from(S);
    if (qy <= 0.0f && S > nc) from(N);
  });
  ghost_beds();
}

}  // namespace zefrin
