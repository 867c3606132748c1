// The explicit solver's rubble mounds and culverts: their set-up (active cells, the mound's base as the
// bed, the start level of mound cells, the mound face lists, the culvert cell list), the porous continuity
// of mound cells, the porous face equation of mound faces and the culvert exchange. All of it runs on the
// calling thread: the lists are short, and the mound and culvert corrections follow the parallel loops
// whose values they replace.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "explicit/exp_global_def.h"
#include "explicit/legacy/exp_legacy.h"
#include "explicit/legacy/exp_legacy_def.h"
#include "explicit/boundaries/exp_structures_def.h"
#include "explicit/telescoping/exp_tel_def.h"
#include "explicit/transport/exp_transport_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "output/hotstart_def.h"
#include "salinity/sal_def.h"
#include "sediment/sed_def.h"
#include "sediment/sed_bedlevel.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/math_const.h"

namespace zefrin {

namespace {

// The active cell of a grid-file number; a number that names no active cell stops the run.
int active_cell(int id, const char* card) {
  const geo_def_t& g = geo_def;
  const int a = id >= 1 && id <= g.full2active.size() ? g.full2active(id) : 0;
  if (a < 1 || a > g.ncells)
    diag_lib::diag_print_error("Structure cell is not an active cell of the grid", std::string("  Card: ") + card,
                               "  Value: " + std::to_string(id), "  File: " + rtrim_blanks(zefrin_def.ctlfile));
  return a;
}

void refresh_ghosts() {
  const exp_global_def_t& e = exp_global_def;
  geo_def_t& g = geo_def;
  flow_def_t& f = flow_def;
  const int nc = g.ncells, nd = g.ncellsD;
  auto copy = [&](int gh, int s) {
    sed_bed().set(gh, g.zb(s));
    f.eta(gh) = f.eta(s);
    exp_global_def.etanew(gh) = e.etanew(s);
  };
  if (g.igridtype == gridtype_tel) {
    for (int k = 1; k <= exp_tel_def.nghostpair; ++k) copy(exp_tel_def.ghostpair(2, k), exp_tel_def.ghostpair(1, k));
    return;
  }
  for (int j = 1; j <= nd - nc; ++j) copy(nc + j, e.ghostsrc(j));
}

// The x- and y-faces whose discharge the porous-flow equation gives: of every mound cell, its west and
// south faces, and those of its east and north neighbours where these are not mound cells.
void mound_faces(const std::vector<char>& mound, const std::vector<float>& ca, const std::vector<float>& cb) {
  exp_structures_def_t& st = exp_structures_def;
  const geo_def_t& g = geo_def;
  const int nd = g.ncellsD;
  auto is_mound = [&](int c) { return c >= 1 && c <= nd && mound[static_cast<std::size_t>(c)] != 0; };

  // x-faces: the west face of every mound cell, and the west face of its east neighbour when that is open.
  st.nrmu = 0;
  for (int m = 1; m <= st.nrm; ++m) st.nrmu += is_mound(g.cell2cell(2, st.rmcell(m))) ? 1 : 2;
  for (array1<float>* a : {&st.rmulen, &st.rmua, &st.rmub}) a->allocate(st.nrmu);
  st.rmucell.allocate(st.nrmu);
  int d = 0;
  for (int m = 1; m <= st.nrm; ++m) {
    const int j = st.rmcell(m), w = g.cell2cell(4, j), ea = g.cell2cell(2, j);
    const float a = ca[static_cast<std::size_t>(j)], b = cb[static_cast<std::size_t>(j)];
    ++d;
    st.rmucell(d) = j;
    st.rmulen(d) = is_mound(w) ? 0.5f * (g.dx(j) + g.dx(w)) : 0.5f * g.dx(j);
    st.rmua(d) = a;
    st.rmub(d) = b;
    if (!is_mound(ea)) {
      ++d;
      st.rmucell(d) = ea;
      st.rmulen(d) = 0.5f * g.dx(j);
      st.rmua(d) = a;
      st.rmub(d) = b;
    }
  }
  diag_lib::diag_console_line(" Structures - U face mod = " + std::to_string(d) + " " + std::to_string(st.nrmu));

  st.nrmv = 0;
  for (int m = 1; m <= st.nrm; ++m) st.nrmv += is_mound(g.cell2cell(1, st.rmcell(m))) ? 1 : 2;
  for (array1<float>* a : {&st.rmvlen, &st.rmva, &st.rmvb}) a->allocate(st.nrmv);
  st.rmvcell.allocate(st.nrmv);
  d = 0;
  for (int m = 1; m <= st.nrm; ++m) {
    const int j = st.rmcell(m), s = g.cell2cell(3, j), n = g.cell2cell(1, j);
    const float a = ca[static_cast<std::size_t>(j)], b = cb[static_cast<std::size_t>(j)];
    ++d;
    st.rmvcell(d) = j;
    st.rmvlen(d) = is_mound(s) ? 0.5f * (g.dy(j) + g.dy(s)) : 0.5f * g.dy(j);
    st.rmva(d) = a;
    st.rmvb(d) = b;
    if (!is_mound(n)) {
      ++d;
      st.rmvcell(d) = n;
      st.rmvlen(d) = 0.5f * g.dy(j);
      st.rmva(d) = a;
      st.rmvb(d) = b;
    }
  }
  std::string u = "", v = "";
  for (int k = 1; k <= st.nrmu; ++k) u += " " + std::to_string(st.rmucell(k));
  for (int k = 1; k <= st.nrmv; ++k) v += " " + std::to_string(st.rmvcell(k));
  diag_lib::diag_console_line(" SRM - u faces:");
  diag_lib::diag_console_line(u);
  diag_lib::diag_console_line(" SRM - v faces:");
  diag_lib::diag_console_line(v);
  diag_lib::diag_console_line(" Structures - V face mod = " + std::to_string(d) + " " + std::to_string(st.nrmv));
}

void init_mounds() {
  exp_structures_def_t& st = exp_structures_def;
  exp_global_def_t& e = exp_global_def;
  geo_def_t& g = geo_def;
  flow_def_t& f = flow_def;
  const int nd = g.ncellsD;
  std::vector<char> mound(static_cast<std::size_t>(nd + 1), 0);
  std::vector<float> ca(static_cast<std::size_t>(nd + 1), 0.0f), cb(static_cast<std::size_t>(nd + 1), 0.0f);
  for (int m = 1; m <= st.nrm; ++m) {
    st.rmcellid(m) = st.rmcell(m);
    const int j = active_cell(st.rmcell(m), "STRUCT_RM");
    mound[static_cast<std::size_t>(j)] = 1;
    ca[static_cast<std::size_t>(j)] = st.rma(m);
    cb[static_cast<std::size_t>(j)] = st.rmb(m);
    st.rmcell(m) = j;
  }
  // The porous-flow faces of the Cartesian momentum update. The telescoping one has no porous-flow
  // equation (its mound cells act through continuity alone), and its cell2cell does not list one
  // neighbour per side: no lists there.
  if (g.igridtype != gridtype_tel) mound_faces(mound, ca, cb);

  // The mound's base becomes the bed; the start level follows it.
  const double floor09 = 0.9 * static_cast<double>(e.drydep);
  const bool warm = !hot_def.coldstart;
  for (int m = 1; m <= st.nrm; ++m) {
    const int j = st.rmcell(m);
    st.rmdep(m) = -g.zb(j);
    sed_bed().set(j, -st.rmbase);
    // A cold start begins at level 0 (dry cells with 0.9 drydep of water); a warm start keeps the level it
    // read, raised the same way where it is too shallow.
    const double start = warm ? static_cast<double>(f.eta(j)) : 0.0;
    const double level = start - static_cast<double>(g.zb(j)) > floor09 ? start : static_cast<double>(g.zb(j)) + floor09;
    f.eta(j) = static_cast<float>(level);
    e.etanew(j) = f.eta(j);
  }
  // The base is the hard bottom of a mound cell that has one, as an elevation like every hard bottom.
  sed_def_t& sd = sed_def;
  for (int m = 1; m <= st.nrm; ++m)
    for (int i = 1; i <= sd.nhardbot; ++i)
      if (sd.idhardbot(i) == st.rmcell(m)) {
        sd.hardbotzb(i) = -st.rmbase;
        sd.hardzb(st.rmcell(m)) = -st.rmbase;
      }
  // The transport volumes follow the new start level.
  exp_transport_def_t& tr = exp_transport_def;
  for (int m = 1; m <= st.nrm; ++m) {
    const int j = st.rmcell(m);
    const float v = (e.etanew(j) - g.zb(j)) * g.dx(j) * g.dy(j);
    if (tr.saltcell.allocated()) tr.saltcell(j).vol = static_cast<double>(v);
    if (tr.adsscell.allocated()) tr.adsscell(j).vol = v;
    if (exp_legacy_def.cohescell.allocated()) exp_legacy_def.cohescell(j).vol = static_cast<double>(v);
  }
}

void init_culverts() {
  exp_structures_def_t& st = exp_structures_def;
  const geo_def_t& g = geo_def;
  st.culq.allocate(st.ncul);
  st.culq.fill(0.0f);
  if (sal_def.calcsal || exp_global_def.adeq_on) st.culsalq.allocate(st.ncul);
  std::vector<char> flag(static_cast<std::size_t>(g.ncells + 1), 0);
  for (int k = 1; k <= st.ncul; ++k) {
    st.culcell1(k) = active_cell(st.culcell1(k), "STRUCT_CUL");
    st.culcell2(k) = active_cell(st.culcell2(k), "STRUCT_CUL");
    flag[static_cast<std::size_t>(st.culcell1(k))] = 1;
    flag[static_cast<std::size_t>(st.culcell2(k))] = 1;
  }
  st.nculcell = 0;
  for (int i = 1; i <= g.ncells; ++i) st.nculcell += flag[static_cast<std::size_t>(i)];
  st.culcell.allocate(st.nculcell);
  int n = 0;
  for (int i = 1; i <= g.ncells; ++i)
    if (flag[static_cast<std::size_t>(i)] != 0) st.culcell(++n) = i;
  for (int j = 1; j <= st.nculcell; ++j)
    diag_lib::diag_console_line(" " + std::to_string(j) + " " + std::to_string(st.culcell(j)));
}

}  // namespace

void initialize_structures_cwr() {
  const exp_structures_def_t& st = exp_structures_def;
  if (!st.structures) return;
  if (st.rubblemound) {
    init_mounds();
    // The water a mound cell holds is in its pores (a cell listed twice takes its last porosity, as the
    // continuity does).
    for (int k = 1; k <= st.nrm; ++k) exp_global_def.cellpor(st.rmcell(k)) = st.rmpor(k);
    // The legacy morphology divides a mound cell's bed change by its porosity, once for each listing.
    exp_legacy_def_t& l = exp_legacy_def;
    if (l.moundpor.allocated())
      for (int k = 1; k <= st.nrm; ++k) l.moundpor(st.rmcell(k)) *= st.rmpor(k);
  }
  if (st.culverts) init_culverts();
  refresh_ghosts();
}

int exp_mound_continuity() {
  const exp_structures_def_t& st = exp_structures_def;
  if (!st.structures || !st.rubblemound) return 0;
  exp_global_def_t& e = exp_global_def;
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const double hfloor = 0.1 * static_cast<double>(e.drydep);
  int short_of = 0;
  for (int k = 1; k <= st.nrm; ++k) {
    const int m = st.rmcell(k), ea = g.cell2cell(2, m), n = g.cell2cell(1, m);
    const bool computed = e.activity(m, 3);
    if (computed)
      e.etanew(m) = f.eta(m) + (1.0f / st.rmpor(k)) * e.dt *
                                   ((e.qxnew(m) - e.qxnew(ea)) * g.dy(m) + (e.qynew(m) - e.qynew(n)) * g.dx(m)) /
                                   (g.dx(m) * g.dy(m));
    const double dep = static_cast<double>(e.etanew(m)) - static_cast<double>(g.zb(m));
    // The main pass may have marked the cell on its open continuity; the porous one decides.
    if (e.outshare(m) < 0.0f) e.outshare(m) = 1.0f;
    if (computed && e.etanew(m) < f.eta(m) && dep < hfloor - exp_level_rounding(g.zb(m))) {
      e.outshare(m) = -1.0f;
      short_of = 1;
    }
    if (dep <= hfloor) e.etanew(m) = static_cast<float>(static_cast<double>(g.zb(m)) + hfloor);
    f.iwet(m) = dep <= static_cast<double>(e.drydep) ? 0 : 1;
  }
  return short_of;
}

float exp_mound_face_q_k(float q, float dt, float grav, float rhow, float hi, float hw, float etai, float etaw,
                         float pi, float pw, float len, float cor, float a, float b, float speed) {
  // The level term of the open face over the path through the stones, against the linear and the
  // quadratic resistance, both on the new discharge.
  const float p = (hi + hw) * (etai - etaw) / len;
  const float fp = -0.5f * (hi + hw) * (pi - pw) / (rhow * len);
  return (q + dt * (-0.5f * grav * p + fp + cor)) / (1.0f + dt * grav * a + dt * grav * b * speed);
}

void exp_mound_faces() {
  const exp_structures_def_t& st = exp_structures_def;
  if (!st.structures || !st.rubblemound) return;
  exp_global_def_t& e = exp_global_def;
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const met_def_t& m = met_def;
  const bool pf = (m.presfield || m.metstapres) && m.pressatm.allocated();
  auto pres = [&](int c) { return pf ? m.pressatm(c) : 0.0f; };
  auto h = [&](int c) { return f.eta(c) - g.zb(c); };
  for (int k = 1; k <= st.nrmu; ++k) {
    const int j = st.rmucell(k);
    if (!e.activity(j, 1)) continue;
    const int w = g.cell2cell(4, j);
    e.qxnew(j) = exp_mound_face_q_k(e.qx(j), e.dt, f.grav, f.rhow, h(j), h(w), f.eta(j), f.eta(w), pres(j), pres(w),
                                    st.rmulen(k), f.fcor0 * e.qy(j), st.rmua(k), st.rmub(k),
                                    0.5f * (f.uv(j) + f.uv(w)));
  }
  for (int k = 1; k <= st.nrmv; ++k) {
    const int j = st.rmvcell(k);
    if (!e.activity(j, 2)) continue;
    const int s = g.cell2cell(3, j);
    e.qynew(j) = exp_mound_face_q_k(e.qy(j), e.dt, f.grav, f.rhow, h(j), h(s), f.eta(j), f.eta(s), pres(j), pres(s),
                                    st.rmvlen(k), -f.fcor0 * e.qx(j), st.rmva(k), st.rmvb(k),
                                    0.5f * (f.uv(j) + f.uv(s)));
  }
}

// The explicit solver's culvert law, its own and not struct_lib::culvert_flow_k of the implicit structures:
// a circular pipe between any two cells, one orifice-plus-friction balance for every regime,
// Q = A sqrt(|dL| / (0.9 / g + K)): the entrance and exit losses together 1.8 velocity heads, the Manning
// friction along the pipe K = 6.25 n^2 L / R^1.33, and the flow area and hydraulic radius of a part-full
// pipe from polynomial fits in the relative depth. The law was fitted with g = 9.8 and keeps it whatever
// the run's gravity. The implicit structures' law (box or circular barrel, inlet and outlet control, the
// run's gravity) is another law for another model, not a second copy of this one.
float exp_culvert_q(float l1, float l2, float inv, float dia, float fric, float len) {
  constexpr float g_fit = 9.8f;  // m/s^2, the law's own
  l1 = std::max(l1, inv);
  l2 = std::max(l2, inv);
  const float dl = l1 - l2, lm = 0.5f * (l1 + l2);
  if (lm <= inv) return 0.0f;
  float a, r;
  if (lm > inv + dia) {
    a = 0.25f * pi_f * dia * dia;
    r = a / (pi_f * dia);
  } else {
    // Part-full pipe: area and wetted perimeter fitted in the relative depth, both 1 when full.
    const float y = (lm - inv) / dia;
    a = 0.25f * pi_f * dia * dia * (1.72f * y * y - 1.15f * y * y * y + 0.43f * y);
    const float pw = pi_f * dia * (2.15f * y * y * y - 3.3f * y * y + 2.15f * y);
    r = a / pw;
  }
  const float k = 6.25f * fric * fric * len / std::pow(r, 1.33f);
  const float q = a * std::sqrt(std::fabs(dl) / (0.9f / g_fit + k));
  return dl >= 0.0f ? q : -q;
}

void update_culverts() {
  exp_structures_def_t& st = exp_structures_def;
  if (!st.structures || !st.culverts) return;
  exp_global_def_t& e = exp_global_def;
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  for (int k = 1; k <= st.ncul; ++k) {
    const int i1 = st.culcell1(k), i2 = st.culcell2(k);
    float q = exp_culvert_q(f.eta(i1), f.eta(i2), st.culinv(k), st.culdia(k), st.culfric(k), st.cullen(k));
    // No water leaves a dry end.
    if ((q > 0.0f && f.iwet(i1) == 0) || (q < 0.0f && f.iwet(i2) == 0)) q = 0.0f;
    st.culq(k) = q;
  }
  const double hfloor = 0.1 * static_cast<double>(e.drydep);
  for (int k = 1; k <= st.ncul; ++k) {
    const int i1 = st.culcell1(k), i2 = st.culcell2(k);
    // The withdrawal stops at a tenth of the drying depth in the cell the water leaves: the next step
    // divides by that depth.
    const int src = st.culq(k) >= 0.0f ? i1 : i2;
    const double area = static_cast<double>(g.dx(src)) * static_cast<double>(g.dy(src));
    const double avail = std::max(0.0, (static_cast<double>(e.etanew(src)) - static_cast<double>(g.zb(src)) - hfloor) * area);
    if (std::fabs(static_cast<double>(st.culq(k))) * static_cast<double>(e.dt) > avail)
      st.culq(k) = static_cast<float>(std::copysign(avail / static_cast<double>(e.dt), static_cast<double>(st.culq(k))));
    e.etanew(i1) = e.etanew(i1) - st.culq(k) * e.dt / (g.dx(i1) * g.dy(i1));
    e.etanew(i2) = e.etanew(i2) + st.culq(k) * e.dt / (g.dx(i2) * g.dy(i2));
  }
  if (sal_def.calcsal) exp_culvert_salt();
  if (exp_global_def.adeq_on) exp_culvert_sediment();  // after the salt: culsalq ends with the sediment
  for (int j = 1; j <= st.nculcell; ++j) f.eta(st.culcell(j)) = e.etanew(st.culcell(j));
  // Ghost levels follow their cells again: by the pairs on a telescoping grid, by the sources on a
  // Cartesian one.
  auto copy = [&](int gh, int s) {
    f.eta(gh) = f.eta(s);
    e.etanew(gh) = e.etanew(s);
  };
  if (g.igridtype == gridtype_tel) {
    for (int k = 1; k <= exp_tel_def.nghostpair; ++k) copy(exp_tel_def.ghostpair(2, k), exp_tel_def.ghostpair(1, k));
    return;
  }
  const int nc = g.ncells, nd = g.ncellsD;
  for (int j = 1; j <= nd - nc; ++j) copy(nc + j, e.ghostsrc(j));
}

}  // namespace zefrin
