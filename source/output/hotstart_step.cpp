// The state of the implicit run's step in a hot-start file, beside the 8-byte fields of hot_kept_group: what
// the first step of a restart reads that the datasets do not hold (or hold only on the active cells, or on a
// mesh only at the nodes). Every field covers every cell, ghost cells included, as 8-byte properties (4-byte
// fields come back exactly); the clock, the step counter and the adaptive step, the solver's status and the
// running sums of the balances are scalar properties. The file is written after the step and before the copy
// of the fields to the previous time level, and a restart makes that copy as the run would have made it: the
// fields of the step go in before it, so that the previous levels the file holds become those two steps back.
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "interpolation/interp_lib.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "output/hotstart.h"
#include "output/hotstart_def.h"
#include "output/out_lib.h"
#include "salinity/sal_def.h"
#include "salinity/salinity.h"
#include "sediment/sed_def.h"
#include "solvers/solv_def.h"
#include "structures/struct_def.h"
#include "temperature/heat_def.h"
#include "temperature/temperature.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin {

namespace {

using out_lib::class_tag;

// One field of the step: its name in the file, its values per cell (1, or nmaxfaces with the face running
// fastest), and how it is read from and put into the model. A previous-level field is the level the
// restart's copy to the previous level moves two steps back; every other field is put in again after the
// set-up, which computes some of them anew from the restored state (face fluxes, eddy viscosity, friction).
// An optional field is taken where the file holds it (the budget's start, once the budget has started).
struct step_field {
  std::string name;
  int per_cell = 1;
  bool previous = false;
  bool optional = false;
  std::function<double(int k, int i)> get;
  std::function<void(int k, int i, double v)> set;
};

step_field cell_field(std::string name, array1<float>& a, bool previous = false) {
  return {std::move(name), 1, previous, false, [&a](int, int i) { return static_cast<double>(a(i)); },
          [&a](int, int i, double v) { a(i) = static_cast<float>(v); }};
}

step_field face_field(std::string name, array2<float>& a) {
  return {std::move(name), geo_def.nmaxfaces, false, false,
          [&a](int k, int i) { return static_cast<double>(a(k, i)); },
          [&a](int k, int i, double v) { a(k, i) = static_cast<float>(v); }};
}

step_field class_field(std::string name, array2<float>& a, int ks, bool previous) {
  return {std::move(name), 1, previous, false, [&a, ks](int, int i) { return static_cast<double>(a(i, ks)); },
          [&a, ks](int, int i, double v) { a(i, ks) = static_cast<float>(v); }};
}

step_field level_field(std::string name, kept_field<1> level) {
  return {std::move(name), 1, true, false, [level](int, int i) { return level.value(i); },
          [level](int, int i, double v) mutable { level.set(i, v); }};
}

// Whether the run is one whose step the file carries: the implicit road (the explicit solver writes no hot
// start and steps on from the datasets).
bool step_road() { return flow_def.isolscheme == solscheme_implicit && flow_def.flux.allocated(); }

// Every field of the step this run holds, in the order of writing; reading, also the optional fields this
// run may take.
std::vector<step_field> step_fields(bool reading) {
  std::vector<step_field> out;
  if (!step_road()) return out;
  flow_def_t& f = flow_def;
  out.push_back(cell_field("Water_Pressure", f.p));
  out.push_back(cell_field("Water_Elevation", f.eta));
  out.push_back(cell_field("Total_Water_Depth", f.h));
  out.push_back(cell_field("Current_Velocity_X", f.u));
  out.push_back(cell_field("Current_Velocity_Y", f.v));
  out.push_back(cell_field("Current_Magnitude", f.uv));
  out.push_back({"Wet", 1, false, false, [&f](int, int i) { return static_cast<double>(f.iwet(i)); },
                 [&f](int, int i, double v) { f.iwet(i) = static_cast<int>(v); }});
  out.push_back(cell_field("Water_Pressure_Previous", f.p1, true));
  out.push_back(cell_field("Total_Water_Depth_Previous", f.h1, true));
  out.push_back(cell_field("Current_Velocity_X_Previous", f.u1, true));
  out.push_back(cell_field("Current_Velocity_Y_Previous", f.v1, true));
  // The held water moves on inside the step, not with the copy to the previous level.
  if (f.phold.allocated()) out.push_back(cell_field("Held_Water_Pressure", f.phold));
  if (f.phold1.allocated()) out.push_back(cell_field("Held_Water_Pressure_Previous", f.phold1));
  out.push_back(face_field("Face_Flux", f.flux));
  out.push_back(face_field("Face_Water_Depth", f.hk));
  // The face bed as the bed change left it; the set-up forms it anew from the cell bed.
  out.push_back(face_field("Face_Bed_Elevation", geo_def.zbk));
  // The bed slopes likewise: the sediment step forms them with the face bed, before the ghost cells of its
  // strings take their bed, and the friction of the next step reads them.
  if (geo_def.dzbx.allocated()) out.push_back(cell_field("Bed_Slope_X", geo_def.dzbx));
  if (geo_def.dzby.allocated()) out.push_back(cell_field("Bed_Slope_Y", geo_def.dzby));
  out.push_back(face_field("Face_Eddy_Viscosity", f.visk));
  out.push_back(cell_field("Eddy_Viscosity", f.vis));
  out.push_back(cell_field("Pressure_Gradient_X", f.dpx));
  out.push_back(cell_field("Pressure_Gradient_Y", f.dpy));
  fric_def_t& fr = fric_def;
  if (fr.cfrict.allocated()) out.push_back(cell_field("Bed_Friction_Coefficient", fr.cfrict));
  if (fr.uelwc.allocated()) out.push_back(cell_field("Bed_Friction_Speed", fr.uelwc));
  // The Manning coefficient the step's last friction evaluation left, from which the next one forms the
  // drag coefficient: formed again at the set-up from the restored depths, it would not be the run's.
  if (fr.coefman.allocated()) out.push_back(cell_field("Manning_Coefficient", fr.coefman));
  sed_def_t& s = sed_def;
  if (s.sedtrans && s.Ctk.allocated()) {
    for (int k = 1; k <= s.nsed; ++k) {
      out.push_back(class_field("Concentration" + class_tag(k), s.Ctk, k, false));
      out.push_back(class_field("Concentration" + class_tag(k) + "_Previous", s.Ctk1, k, true));
      if (s.btk.allocated()) out.push_back(class_field("Correction_Factor" + class_tag(k), s.btk, k, false));
      if (s.btk1.allocated())
        out.push_back(class_field("Correction_Factor" + class_tag(k) + "_Previous", s.btk1, k, true));
      // The potential capacity of the ghost cells too, which the boundaries set and the next step reads;
      // the capacities and transport the output of the restart time writes.
      if (s.CtstarP.allocated())
        out.push_back(class_field("Potential_Capacity" + class_tag(k), s.CtstarP, k, false));
      if (s.Ctkstar.allocated()) out.push_back(class_field("Capacity" + class_tag(k), s.Ctkstar, k, false));
    }
    if (s.Ctstar.allocated()) out.push_back(cell_field("Capacity", s.Ctstar));
    if (s.qtx.allocated()) out.push_back(cell_field("Total_Sediment_Transport_X", s.qtx));
    if (s.qty.allocated()) out.push_back(cell_field("Total_Sediment_Transport_Y", s.qty));
    if (s.dzb.allocated()) out.push_back(cell_field("Bed_Change", s.dzb));
  }
  if (sal_def.calcsal && sal_def.sal1.allocated()) out.push_back(level_field("Salinity_Previous", sal_level()));
  if (heat_def.calcheat && heat_def.heat1.allocated())
    out.push_back(level_field("Temperature_Previous", heat_level()));
  // The bed the sediment budget's "Net" row compares with, once the first counted step has taken it.
  if (s.sedtrans && s.sedbalance && s.zbbal0.allocated() && (reading || s.balstarted))
    out.push_back({"Budget_Start_Bed", 1, false, true, [&s](int, int i) { return s.zbbal0(i); },
                   [&s](int, int i, double v) { s.zbbal0(i) = v; }});
  return out;
}

// The search cursors of the boundary strings' time series: where an interpolation of a degree above one
// looks for its window from, which the wave coupling's look-ahead moves too, so that the window of the next
// step depends on them.
std::vector<int*> series_cursors() {
  bnd_def_t& b = bnd_def;
  std::vector<int*> out;
  for (int s = 1; s <= b.nflux; ++s) out.push_back(&b.fluxbnd(s).inc);
  for (int s = 1; s <= b.nsinglewse; ++s) out.push_back(&b.singlewsebnd(s).inc);
  for (int s = 1; s <= b.nmultiwse; ++s) out.push_back(&b.multiwsebnd(s).inc);
  for (int s = 1; s <= b.nmultiwsevel; ++s) {
    out.push_back(&b.multiwsevelbnd(s).inc);
    out.push_back(&b.multiwsevelbnd(s).incvel);
  }
  return out;
}

// The discharges of the tide gates, weirs and culverts with their level derivatives as the step left them:
// the first evaluation of the next step relaxes a culvert's discharge with its previous value, and every
// one of them stands as the last evaluation before the step's final correction made it.
std::vector<array1<float>*> structure_flows() {
  struct_def_t& st = struct_def;
  std::vector<array1<float>*> out;
  for (array1<float>* a : {&st.tgq, &st.tgdqup, &st.tgdqdn, &st.tgflux, &st.wrq, &st.wrdqup, &st.wrdqdn, &st.wrflux,
                           &st.cvq, &st.cvdqbay, &st.cvdqsea, &st.cvvel})
    if (a->allocated() && a->size() > 0) out.push_back(a);
  return out;
}

// A scalar property of the step: its name, this run's values, whether the file holds them as integers,
// and whether it may be missing (the budget's start, before the first counted step).
struct step_scalar {
  std::string name;
  std::vector<double> values;
  bool integer = false;
  bool optional = false;
};

std::vector<step_scalar> step_scalars(bool reading) {
  std::vector<step_scalar> out;
  if (!step_road()) return out;
  const zefrin_def_t& z = zefrin_def;
  const solv_def_t& sv = solv_def;
  out.push_back({"Time", {z.timesecd}});
  out.push_back({"Set_Time_Step", {z.dtime0}});
  out.push_back({"Time_Step", {z.dtimed}});
  out.push_back({"Step_Number", {static_cast<double>(z.ntime)}, true});
  out.push_back({"Time_Step_Halvings", {static_cast<double>(z.ndtred)}, true});
  out.push_back({"Steps_At_Time_Step", {static_cast<double>(z.ndtsteps)}, true});
  out.push_back({"Solution_Status", {static_cast<double>(sv.solstat)}, true});
  out.push_back({"Residual_Norms", {sv.rnorm(1), sv.rnorm(2), sv.rnorm(3)}});
  std::vector<double> cursors;
  for (const int* c : series_cursors()) cursors.push_back(static_cast<double>(*c));
  if (!cursors.empty()) out.push_back({"Series_Cursors", cursors, true});
  std::vector<double> flows;
  for (const array1<float>* a : structure_flows())
    for (int m = a->lbound(); m <= a->ubound(); ++m) flows.push_back((*a)(m));
  if (!flows.empty()) out.push_back({"Structure_Flows", flows});
  const flow_def_t& f = flow_def;
  if (f.watbal)
    out.push_back({"Water_Balance_Volumes", {f.volstor, f.volflux, f.volbnd, f.volprecip, f.volevap, f.volstormax}});
  const sed_def_t& s = sed_def;
  if (s.sedtrans && s.sedbalance && s.balcum8.allocated()) {
    std::vector<double> cum, store0;
    for (int k = 0; k <= s.nsed; ++k)
      for (int m = 1; m <= 5; ++m) cum.push_back(s.balcum8(k, m));
    for (int k = 0; k <= s.nsed; ++k) store0.push_back(s.balstore0.allocated() ? s.balstore0(k) : 0.0);
    out.push_back({"Budget_Started", {s.balstarted ? 1.0 : 0.0}, true});
    out.push_back({"Budget_Cumulative", cum});
    if (reading || s.balstarted) out.push_back({"Budget_Start_Storage", store0, false, true});
  }
  return out;
}

const std::vector<double>* held(const std::string& name) {
  for (const auto& [n, v] : hot_def.kept.fields)
    if (n == name) return &v;
  return nullptr;
}

// The values a dataset written from the cell field a (every active cell) gives back to the reader: the active
// cells themselves, or on a mesh the cells from the nodes the writer interpolated to.
void dataset_image(const array1<float>& a, array1<float>& image) {
  const int nd = geo_def.ncellsD;
  image.allocate(nd);
  if (geo_def.npolycells > 0) {
    array1<float> node("hot_step.node");
    node.allocate(geo_def.ncellsfull);
    interp_lib::interp_scal_cell2node(a, node, 1);
    interp_lib::interp_scal_node2cell(node, image);
  } else {
    for (int i = 1; i <= nd; ++i) image(i) = a(i);
  }
}

void dataset_image(const array1<float>& x, const array1<float>& y, array1<float>& ix, array1<float>& iy) {
  const int nd = geo_def.ncellsD;
  ix.allocate(nd);
  iy.allocate(nd);
  if (geo_def.npolycells > 0) {
    array2<float> node("hot_step.node");
    node.allocate(2, geo_def.ncellsfull);
    interp_lib::interp_vec_cell2node(x, y, node, 1);
    interp_lib::interp_vec_node2cell(node, ix, iy);
  } else {
    for (int i = 1; i <= nd; ++i) {
      ix(i) = x(i);
      iy(i) = y(i);
    }
  }
}

// The file's field name as a 4-byte cell array.
void as_cells(const std::vector<double>& v, array1<float>& a) {
  a.allocate(geo_def.ncellsD);
  for (int i = 1; i <= a.size(); ++i) a(i) = static_cast<float>(v[static_cast<std::size_t>(i - 1)]);
}

// The first active cell (grid-file id) whose value read, read(i), is not what the file's field writes to its
// dataset, image(i); 0 when every one is.
template <class Read>
int first_changed(const array1<float>& image, Read read) {
  for (int i = 1; i <= geo_def.ncells; ++i) {
    const float a = image(i), b = read(i);
    if (a == b || (std::isnan(a) && std::isnan(b))) continue;
    return geo_def.active2full.allocated() ? geo_def.active2full(i) : i;
  }
  return 0;
}

// The datasets read (water pressure, level, current, concentrations) against the fields of the step the file
// holds: the name and first cell of the first dataset that is not what its field writes (a dataset changed
// after the run wrote the file), or an empty name.
std::pair<std::string, int> changed_dataset() {
  const flow_def_t& f = flow_def;
  array1<float> a("hot_step.a"), b("hot_step.b"), ia("hot_step.ia"), ib("hot_step.ib");
  for (const auto& [name, field] : {std::pair{"Water_Pressure", &f.p}, {"Water_Elevation", &f.eta}}) {
    as_cells(*held(name), a);
    dataset_image(a, ia);
    if (const int c = first_changed(ia, [field](int i) { return (*field)(i); })) return {name, c};
  }
  as_cells(*held("Current_Velocity_X"), a);
  as_cells(*held("Current_Velocity_Y"), b);
  dataset_image(a, b, ia, ib);
  if (const int c = first_changed(ia, [&f](int i) { return f.u(i); })) return {"Current_Velocity", c};
  if (const int c = first_changed(ib, [&f](int i) { return f.v(i); })) return {"Current_Velocity", c};
  const sed_def_t& s = sed_def;
  if (s.sedtrans && s.Ctk.allocated()) {
    for (int k = 1; k <= s.nsed; ++k) {
      const std::string name = "Concentration" + class_tag(k);
      as_cells(*held(name), a);
      dataset_image(a, ia);
      if (const int c = first_changed(ia, [&s, k](int i) { return s.Ctk(i, k); }))
        return {s.nsed == 1 ? std::string("Concentration") : name, c};
    }
  }
  return {"", 0};
}

// The file's values of a field into the model (nothing for an optional field the file does not hold).
void put(const step_field& fd, bool with_previous) {
  if (fd.previous && !with_previous) return;
  const std::vector<double>* held_values = held(fd.name);
  if (held_values == nullptr) return;
  const std::vector<double>& v = *held_values;
  const int nd = geo_def.ncellsD, nk = fd.per_cell;
  for (int i = 1; i <= nd; ++i)
    for (int k = 1; k <= nk; ++k)
      fd.set(k, i, v[static_cast<std::size_t>((i - 1) * nk + (k - 1))]);
}

double scalar(const std::string& name, int m = 0) { return (*held(name))[static_cast<std::size_t>(m)]; }

}  // namespace

std::vector<hot_step_property> hot_step_properties() {
  std::vector<hot_step_property> out;
  const int nd = geo_def.ncellsD;
  for (const step_field& fd : step_fields(true)) out.push_back({fd.name, fd.per_cell * nd, false, fd.optional});
  for (const step_scalar& sc : step_scalars(true))
    out.push_back({sc.name, static_cast<int>(sc.values.size()), sc.integer, sc.optional});
  return out;
}

bool hot_write_step(hid_t pid, orvid::ov_err_t& err) {
  const int nd = geo_def.ncellsD;
  for (const step_field& fd : step_fields(false)) {
    const int nk = fd.per_cell;
    std::vector<double> v(static_cast<std::size_t>(nd * nk));
    for (int i = 1; i <= nd; ++i)
      for (int k = 1; k <= nk; ++k) v[static_cast<std::size_t>((i - 1) * nk + (k - 1))] = fd.get(k, i);
    orvid::ov_write_property_double(pid, fd.name, nd * nk, v, 0, err);
    if (err < 0) return false;
  }
  for (const step_scalar& sc : step_scalars(false)) {
    const int n = static_cast<int>(sc.values.size());
    if (sc.integer) {
      std::vector<int> iv;
      for (double x : sc.values) iv.push_back(static_cast<int>(x));
      orvid::ov_write_property_int(pid, sc.name, n, iv, 0, err);
    } else {
      orvid::ov_write_property_double(pid, sc.name, n, sc.values, 0, err);
    }
    if (err < 0) return false;
  }
  return true;
}

void hot_take_step() {
  hot_def_t& h = hot_def;
  h.step = hot_step_state{};
  if (!step_road()) return;
  const std::string file = rtrim_blanks(h.icfile);
  // What this run's step needs of the file: all of it, or none is taken.
  std::vector<std::string> missing;
  for (const hot_step_property& pr : hot_step_properties()) {
    const std::vector<double>* v = held(pr.name);
    if (!pr.optional && (v == nullptr || static_cast<int>(v->size()) != pr.count)) missing.push_back(pr.name);
  }
  if (!missing.empty()) {
    // An initial condition made elsewhere (levels and currents alone) has no step to lack; a hot-start file
    // does: every one this program wrote holds the water pressure.
    if (!h.kept.held && !h.icpres) return;
    std::string list;
    for (std::size_t m = 0; m < missing.size() && m < 4; ++m) list += (m ? ", " : "") + missing[m];
    if (missing.size() > 4) list += " and " + std::to_string(missing.size() - 4) + " more";
    diag_lib::diag_print_warning(
        "The hot-start file holds the state but not the step that made it: " + file,
        "   It lacks " + list + " in " + std::string(hot_kept_group),
        "   The run goes on from the datasets: the face fluxes, eddy viscosity, friction and wet flags follow",
        "   from the restored levels and currents, the step count and the time step start again, the first",
        "   step is two-level, and the water and sediment budgets count from the restart");
    return;
  }
  const auto [changed, cell] = changed_dataset();
  if (!changed.empty()) {
    diag_lib::diag_print_warning(
        "The dataset " + changed + " of the hot-start file is not the one its run wrote with its step",
        "   First cell: " + std::to_string(cell),
        "   The step of the file is not used: the run goes on from the datasets");
    return;
  }
  h.step.taken = true;
  h.step.time = scalar("Time");
  diag_lib::diag_print_message("Read the step of the run: " + std::string(hot_kept_group));
}

void hot_restore_step() {
  if (!hot_def.step.taken) return;
  for (const step_field& fd : step_fields(true)) put(fd, true);
  sed_def_t& s = sed_def;
  if (s.sedtrans && s.sedbalance && s.balcum8.allocated()) {
    s.balstarted = scalar("Budget_Started") != 0.0;
    for (int k = 0; k <= s.nsed; ++k)
      for (int m = 1; m <= 5; ++m) s.balcum8(k, m) = scalar("Budget_Cumulative", k * 5 + (m - 1));
    if (s.balstarted && held("Budget_Start_Storage") != nullptr)
      for (int k = 0; k <= s.nsed; ++k) s.balstore0(k) = scalar("Budget_Start_Storage", k);
  }
}

void hot_restore_step_end() {
  if (!hot_def.step.taken) return;
  for (const step_field& fd : step_fields(true)) put(fd, false);
  flow_def_t& f = flow_def;
  for (int i = 1; i <= geo_def.ncellsD; ++i) f.iwet1(i) = f.iwet(i);
  zefrin_def_t& z = zefrin_def;
  z.ntime = static_cast<int>(scalar("Step_Number"));
  const std::vector<int*> cursors = series_cursors();
  for (std::size_t m = 0; m < cursors.size(); ++m)
    *cursors[m] = static_cast<int>(scalar("Series_Cursors", static_cast<int>(m)));
  int n = 0;
  for (array1<float>* a : structure_flows())
    for (int m = a->lbound(); m <= a->ubound(); ++m) (*a)(m) = static_cast<float>(scalar("Structure_Flows", n++));
  // The step the run made last: a first step of the same length may be three-level. The adaptive step goes
  // on from where it stood only at the time step the run was set to.
  z.dtime1 = static_cast<float>(scalar("Time_Step"));
  if (scalar("Set_Time_Step") == z.dtime0) {
    z.dtimed = scalar("Time_Step");
    z.dtime = static_cast<float>(z.dtimed);
    z.ndtred = static_cast<int>(scalar("Time_Step_Halvings"));
    z.ndtsteps = static_cast<int>(scalar("Steps_At_Time_Step"));
    solv_def_t& sv = solv_def;
    sv.solstat = static_cast<int>(scalar("Solution_Status"));
    for (int k = 1; k <= 3; ++k) sv.rnorm(k) = static_cast<float>(scalar("Residual_Norms", k - 1));
  }
  if (f.watbal) {
    f.volstor = static_cast<float>(scalar("Water_Balance_Volumes", 0));
    f.volflux = static_cast<float>(scalar("Water_Balance_Volumes", 1));
    f.volbnd = static_cast<float>(scalar("Water_Balance_Volumes", 2));
    f.volprecip = static_cast<float>(scalar("Water_Balance_Volumes", 3));
    f.volevap = static_cast<float>(scalar("Water_Balance_Volumes", 4));
    f.volstormax = static_cast<float>(scalar("Water_Balance_Volumes", 5));
  }
}

}  // namespace zefrin
