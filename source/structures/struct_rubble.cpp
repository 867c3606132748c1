// The rubble-mound block and its set-up: a marker dataset names the rubble-mound cells (one structure per
// cell), and each cell takes its rock diameter, porosity, base depth and Forchheimer method from a constant
// above 0 or from a dataset.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/card_blocks.h"
#include "input/card_values.h"
#include "interpolation/dataset_readers.h"
#include "main/zefrin_def.h"
#include "structures/struct_def.h"
#include "structures/struct_lib.h"
#include "structures/struct_read.h"
#include "structures/structures.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"

namespace zefrin {

namespace {

using namespace struct_read;

struct dataset_subcard {
  std::string_view name;
  std::string struct_def_t::*file;
  std::string struct_def_t::*path;
};
constexpr std::array<dataset_subcard, 5> dataset_subcards = {{
    {"RUBBLE_MOUND_DATASET", &struct_def_t::rmfile, &struct_def_t::rmpath},
    {"ROCK_DIAMETER_DATASET", &struct_def_t::rmdiamfile, &struct_def_t::rmdiampath},
    {"STRUCTURE_POROSITY_DATASET", &struct_def_t::rmporofile, &struct_def_t::rmporopath},
    {"STRUCTURE_BASE_DEPTH_DATASET", &struct_def_t::rmbasefile, &struct_def_t::rmbasepath},
    {"FORCHHEIMER_COEFF_METHOD_DATASET", &struct_def_t::rmmethodfile, &struct_def_t::rmmethodpath},
}};

struct constant_subcard {
  std::string_view name;
  float struct_def_t::*value;
};
constexpr std::array<constant_subcard, 4> constant_subcards = {{
    {"ROCK_DIAMETER_CONSTANT", &struct_def_t::rmdiamconst},
    {"STRUCTURE_POROSITY_CONSTANT", &struct_def_t::rmporoconst},
    {"STRUCTURE_BASE_DEPTH_CONSTANT", &struct_def_t::rmbaseconst},
    {"FORCHHEIMER_COEFF_METHOD", &struct_def_t::rmmethodconst},
}};

// The grid-file id of active cell i (a mesh has no map: its cells are their own ids).
int full_id(int i) {
  const array1<int>& a2f = geo_def.active2full;
  return a2f.allocated() ? a2f(i) : i;
}

// A dataset of the block into values (1..ncells), its file as the card named it. Values that cannot be read
// stop the run: left at zero, they would be divided by.
void read_rubble_dataset(const std::string& file, const std::string& path, array1<float>& values,
                         const std::string& what, const std::string& how) {
  if (file.empty()) {
    const diag_lib::where named = card_read_place({"RUBBLE_MOUND_BEGIN", "RUBBLE_MOUND"});
    diag_lib::diag_print_error("No " + what + " given for the rubble mounds", "  " + how);
  }
  const std::string& name = file;
  int status = 0;
  in_lib::readscalh5(name, path, values, status);
  if (status < 0)
    diag_lib::diag_print_error("Could not read rubble mound dataset", "  File: " + name, "  Path: " + path);
}

}  // namespace

// Every line, the first included, is read by the loop. A word that is no sub-card is reported by name, as
// in every other block, and passed over (it once left the card loop the block's end card to report instead).
void read_rubble_mound(card_file& f, bool& found) {
  struct_def_t& s = struct_def;
  found = true;
  if (s.rubbleblock == 1 || s.rmptr.allocated()) twice_error(f, "Rubble mounds");
  s.rubbleblock = 1;
  read_block(f, 10, 34, [&](const std::string& w) {
    if (w == "RUBBLE_MOUND_END" || w == "END") return false;
    if (is_comment(w)) return true;
    for (const dataset_subcard& d : dataset_subcards)
      if (w == d.name) {
        card_values(f, w).word(s.*d.file, 200, "a file name").word(s.*d.path, 200, "a dataset path");
        s.*d.file = card_input_name(f, w, s.*d.file);
        return true;
      }
    for (const constant_subcard& c : constant_subcards)
      if (w == c.name) {
        card_values(f, w).real(s.*c.value);
        return true;
      }
    warn_unknown_block_card(f, "RUBBLE_MOUND_BEGIN", w);
    return true;
  });
}

namespace struct_read {

void rubble_setup() {
  struct_def_t& s = struct_def;
  const geo_def_t& g = geo_def;
  const int nf = std::max(g.ncellsfull, g.ncellsD);
  array1<float> rmflagfull{"rmflagfull"};
  rmflagfull.allocate(nf);
  s.nrubble = 0;
  read_rubble_dataset(s.rmfile, s.rmpath, rmflagfull, "rubble mound dataset",
                      "The block needs RUBBLE_MOUND_DATASET");
  for (int i = 1; i <= g.ncells; ++i)
    if (rmflagfull(i) > 0.0f) ++s.nrubble;
  const int n = s.nrubble;
  if (n == 0) return;

  s.rmptr.allocate(bounds(0, n));
  for (array1<float>* a : {&s.rmdiam, &s.rmporo, &s.rmforcha, &s.rmforchb, &s.rmmethod, &s.rmbasedepth})
    a->allocate(n);
  s.rmcell.allocate(n);
  array1<int> active{"rubble active cells"};
  active.allocate(n);
  for (int i = 1, t = 0; i <= g.ncells; ++i) {
    if (!(rmflagfull(i) > 0.0f)) continue;
    ++t;
    s.rmptr(t) = t;
    active(t) = i;
    s.rmcell(t) = full_id(i);
  }

  struct property {
    float constant;
    const std::string& file;
    const std::string& path;
    array1<float>& values;
    const char* what;
    const char* how;
  };
  const property properties[] = {
      {s.rmdiamconst, s.rmdiamfile, s.rmdiampath, s.rmdiam, "rock diameter",
       "Give ROCK_DIAMETER_CONSTANT above 0 or ROCK_DIAMETER_DATASET"},
      {s.rmporoconst, s.rmporofile, s.rmporopath, s.rmporo, "porosity",
       "Give STRUCTURE_POROSITY_CONSTANT above 0 or STRUCTURE_POROSITY_DATASET"},
      {s.rmbaseconst, s.rmbasefile, s.rmbasepath, s.rmbasedepth, "base depth",
       "Give STRUCTURE_BASE_DEPTH_CONSTANT above 0 or STRUCTURE_BASE_DEPTH_DATASET"},
      {s.rmmethodconst, s.rmmethodfile, s.rmmethodpath, s.rmmethod, "Forchheimer method",
       "Give FORCHHEIMER_COEFF_METHOD above 0 or FORCHHEIMER_COEFF_METHOD_DATASET"},
  };
  for (const property& p : properties) {
    if (p.constant > 0.0f) {
      p.values.fill(p.constant);
      continue;
    }
    array1<float> full{"rubble property"};
    full.allocate(nf);
    read_rubble_dataset(p.file, p.path, full, p.what, p.how);
    for (int t = 1; t <= n; ++t) p.values(t) = full(active(t));
  }

  const diag_lib::where named = card_read_place({"RUBBLE_MOUND_BEGIN", "RUBBLE_MOUND"});
  for (int t = 1; t <= n; ++t) {
    const float d = s.rmdiam(t);
    const float poro = s.rmporo(t);
    const std::string cell = "  Cell: " + std::to_string(s.rmcell(t));
    if (!(d > 0.0f))
      diag_lib::diag_print_error("Invalid rock diameter at a rubble-mound cell: " + ffmt::num(d), cell,
                                 "  The rock diameter must be above 0");
    if (!(poro > 0.0f && poro <= 1.0f))
      diag_lib::diag_print_error("Invalid porosity at a rubble-mound cell: " + ffmt::num(poro), cell,
                                 "  The porosity must be above 0 and at most 1");
    struct_lib::rubble_block_coef_k(s.rmmethod(t), flow_def.viskin, flow_def.grav, d, poro, s.rmforcha(t),
                                    s.rmforchb(t));
  }
}

}  // namespace struct_read

}  // namespace zefrin
