// The group hot_kept_group of a hot-start file: its properties the cell count ("Cells", ghost cells
// included) and the pieces of the restart state that the components declare for it (utilities/restart_def.h):
// the fields a run carries in 8 bytes (the sediment's bed and layers, salinity, temperature) beside their
// 4-byte datasets, and the step of the implicit run (hotstart_step.cpp). The 4-byte datasets stay what every
// other reader takes; a restart from a file that holds both goes on from the 8-byte values the run held,
// instead of from their rounding.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "orvid.h"
#include "output/hotstart.h"
#include "output/hotstart_def.h"
#include "output/hotstart_props.h"
#include "utilities/diag_lib.h"
#include "utilities/restart_state.h"

namespace zefrin {

namespace {

std::string number(const char* format, double x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, format, x);
  return buf;
}

// The pieces of the group this run has: the 8-byte fields, and on the road whose step the file carries (the
// implicit one; the explicit solver writes no hot start) the step.
std::vector<const restart_piece*> kept_pieces() {
  const bool step = flow_def.isolscheme == solscheme_implicit && flow_def.flux.allocated();
  std::vector<const restart_piece*> out;
  for (const restart_piece* p : restart_pieces(hot_kept_group))
    if (step || p->at == restart_at::with_dataset) out.push_back(p);
  return out;
}

}  // namespace

std::vector<const restart_piece*> hot_step_pieces() {
  std::vector<const restart_piece*> out;
  for (const restart_piece* p : kept_pieces())
    if (p->at != restart_at::with_dataset) out.push_back(p);
  return out;
}

void hot_write_kept(const std::string& file) {
  const std::vector<const restart_piece*> pieces = kept_pieces();
  if (std::none_of(pieces.begin(), pieces.end(), [](const restart_piece* p) { return restart_valid(*p); })) return;
  const int nd = geo_def.ncellsD;
  hot_write_property_group(file, hot_kept_group, "8-byte fields",
                           [&](hid_t pid, orvid::ov_err_t& err) { return hot_write_pieces(pid, pieces, nd, err); });
}

void hot_read_kept(const std::string& file) {
  hot_def.kept = hot_kept_fields{};
  // Only what this run has: a kept field the file lacks restarts from its 4-byte dataset, a piece of the step
  // it lacks leaves the step out (hot_take_step).
  const std::vector<const restart_piece*> wanted = kept_pieces();
  const hot_group_read got = hot_read_property_group(file, hot_kept_group, [&](hid_t pid, orvid::ov_err_t& err) {
    return hot_read_pieces(pid, hot_kept_group, wanted, geo_def.ncellsD, err);
  });
  hot_def.kept.held = got.held;
  const auto held = [](const restart_piece* p) { return restart_file_values(hot_kept_group, p->name) != nullptr; };
  if (got.ok) {
    if (std::any_of(wanted.begin(), wanted.end(), held))
      diag_lib::diag_print_message("Read the 8-byte fields: " + std::string(hot_kept_group));
  } else if (got.held) {
    // A file of an earlier release holds none: the run goes on from the 4-byte datasets.
    diag_lib::diag_print_warning("Unable to read the 8-byte fields of this grid: " + std::string(hot_kept_group),
                                 "   The run goes on from the 4-byte datasets");
  }
}

void hot_take_kept() {
  const geo_def_t& g = geo_def;
  const std::vector<std::string>& taken = hot_def.datasets_taken;
  array1<float> rounded("hot_take_kept.rounded"), image("hot_take_kept.image");
  rounded.allocate(g.ncellsD);
  for (const restart_piece* p : kept_pieces()) {
    if (p->at != restart_at::with_dataset) continue;
    const std::vector<double>* v = restart_file_values(hot_kept_group, p->name);
    if (v == nullptr || std::find(taken.begin(), taken.end(), p->dataset) == taken.end()) continue;
    // The file's 8-byte values belong to the 4-byte dataset read when every active cell's value read from it
    // is what the writer made of their rounding (on a mesh the nodes' values, averaged back to the cells). A
    // dataset changed after the run wrote the file is not: then the 8-byte field is not used at all, and the
    // field stays as its dataset gave it. (Taken cell by cell, an edited cell that kept its old rounding
    // would take the old value, and the field would mix two states.)
    for (int i = 1; i <= g.ncellsD; ++i) rounded(i) = static_cast<float>((*v)[static_cast<std::size_t>(i - 1)]);
    hot_dataset_image(rounded, image);
    bool whole = true;
    for (int i = 1; i <= g.ncells && whole; ++i) {
      const double x = (*v)[static_cast<std::size_t>(i - 1)];
      const float c = p->rounded(i);
      if (image(i) == c) continue;
      whole = false;
      const int id = g.active2full.allocated() ? g.active2full(i) : i;
      diag_lib::diag_print_warning(
          "The 8-byte field " + p->name + " of the hot-start file does not round to its 4-byte dataset",
          "   First cell: " + std::to_string(id) + " (8-byte " + number("%.17g", x) + ", 4-byte " +
              number("%.9g", static_cast<double>(c)) + ")",
          "   The 8-byte field is not used: the run goes on from the 4-byte dataset");
    }
    if (whole) p->put(*v);
  }
}

}  // namespace zefrin
