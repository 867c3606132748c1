// The step of the implicit run in a hot-start file, beside the 8-byte fields of hot_kept_group: what the
// first step of a restart reads that the datasets do not hold (or hold only on the active cells, or on a mesh
// only at the nodes). The components declare its pieces (their restart steps of the set-up,
// utilities/restart_def.h): the fields of every cell, ghost cells included, as 8-byte properties (4-byte
// fields come back exactly), and the clock, the step counter and the adaptive step, the solver's status and
// the running sums of the balances as scalar properties. The file is written after the step and before the
// copy of the fields to the previous time level, and a restart makes that copy as the run would have made
// it: the fields of the step go in before it, so that the previous levels the file holds become those two
// steps back.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_lib.h"
#include "output/hotstart.h"
#include "output/hotstart_def.h"
#include "output/out_lib.h"
#include "sediment/sed_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/restart_state.h"

namespace zefrin {

namespace {

using out_lib::class_tag;

const std::vector<double>* held(const std::string& name) { return restart_file_values(hot_kept_group, name); }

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
    hot_dataset_image(a, ia);
    if (const int c = first_changed(ia, [field](int i) { return (*field)(i); })) return {name, c};
  }
  as_cells(*held("Current_Velocity_X"), a);
  as_cells(*held("Current_Velocity_Y"), b);
  hot_dataset_image(a, b, ia, ib);
  if (const int c = first_changed(ia, [&f](int i) { return f.u(i); })) return {"Current_Velocity", c};
  if (const int c = first_changed(ib, [&f](int i) { return f.v(i); })) return {"Current_Velocity", c};
  const sed_def_t& s = sed_def;
  if (s.sedtrans && s.Ctk.allocated()) {
    for (int k = 1; k <= s.nsed; ++k) {
      const std::string name = "Concentration" + class_tag(k);
      as_cells(*held(name), a);
      hot_dataset_image(a, ia);
      if (const int c = first_changed(ia, [&s, k](int i) { return s.Ctk(i, k); }))
        return {s.nsed == 1 ? std::string("Concentration") : name, c};
    }
  }
  return {"", 0};
}

}  // namespace

void hot_dataset_image(const array1<float>& a, array1<float>& image) {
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

void hot_dataset_image(const array1<float>& x, const array1<float>& y, array1<float>& ix, array1<float>& iy) {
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

void hot_take_step() {
  hot_def_t& h = hot_def;
  h.step = hot_step_state{};
  const std::vector<const restart_piece*> pieces = hot_step_pieces();
  if (pieces.empty()) return;
  const std::string file = rtrim_blanks(h.icfile);
  // What this run's step needs of the file: all of it, or none is taken.
  std::vector<std::string> missing;
  for (const restart_piece* p : pieces)
    if (!p->optional && held(p->name) == nullptr) missing.push_back(p->name);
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
  diag_lib::diag_print_message("Read the step of the run: " + std::string(hot_kept_group));
}

void hot_restore_step() {
  if (hot_def.step.taken) restart_put(hot_kept_group, restart_at::start);
}

void hot_restore_step_end() {
  if (!hot_def.step.taken) return;
  restart_put(hot_kept_group, restart_at::end);
  flow_def_t& f = flow_def;
  for (int i = 1; i <= geo_def.ncellsD; ++i) f.iwet1(i) = f.iwet(i);
}

}  // namespace zefrin
