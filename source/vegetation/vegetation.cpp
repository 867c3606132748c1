// Vegetation drag: cards, defaults, the stem density, the summary line and the momentum sink.
#include "vegetation/vegetation.h"

#include <algorithm>
#include <cmath>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/card_values.h"
#include "interpolation/dataset_readers.h"
#include "utilities/diag_lib.h"
#include "utilities/zefrin_omp.h"
#include "vegetation/veg_def.h"

namespace zefrin {

// Handles one card. found is set at once and withdrawn only in the last branch, so a vegetation
// card with an unusable value still counts as found.
void veg_cards(card_file& f, const std::string& keyword, bool& found) {
  veg_def_t& v = veg_def;
  found = true;
  if (is_card(keyword, {"INCLUDE_VEGETATION"})) {
    const std::string w = read_word(f, keyword, 32);
    if (w == "ON") v.veg_on = true;
    if (w == "OFF") v.veg_on = false;
    if (w != "ON" && w != "OFF") warn_unknown_word(f, keyword, w, "nothing changed", {"ON", "OFF"});
  } else if (is_card(keyword, {"VEGETATION_STEM_DENSITY"})) {
    card_values(f, keyword).word(v.veg_densfile, 200, "a file name").word(v.veg_denspath, 200, "a dataset path");
    v.veg_densfile = card_input_name(f, keyword, v.veg_densfile);
  } else if (is_card(keyword, {"VEGETATION_DIAMETER"})) {
    v.veg_diam = read_real(f, keyword, v.veg_diam);
  } else if (is_card(keyword, {"VEGETATION_HEIGHT"})) {
    v.veg_height = read_real(f, keyword, v.veg_height);
  } else {
    found = false;
  }
}

// Leaves veg_on and the dataset names as they are, so only the drag numbers return to their
// defaults.
void veg_default() {
  veg_def_t& v = veg_def;
  v.veg_cd = 0.75f;
  v.veg_factor = 1.0f;
  v.veg_diam = 0.0064f;
  v.veg_height = 1.0f;
}

// The density array has ncellsD entries, but only the first ncells are checked, the same range
// veg_drag loops over.
void veg_init() {
  veg_def_t& v = veg_def;
  v.veg_density.allocate(geo_def.ncellsD);
  int status = 0;
  in_lib::readscalh5(v.veg_densfile, v.veg_denspath, v.veg_density, status);
  const auto stop = [&](const std::string& why) {
    diag_lib::diag_print_error(why, "       File: " + v.veg_densfile, "       Path: " + v.veg_denspath);
  };
  if (status < 0) stop("Could not read the vegetation stem density dataset");
  // The negated test also catches NaN, which a plain "< 0" would let through.
  for (int i = 1; i <= geo_def.ncells; ++i)
    if (!(v.veg_density(i) >= 0.0f))
      stop("Negative or invalid vegetation stem density at cell " + std::to_string(i));
}

void veg_print() {
  diag_lib::diag_print_lines({"", std::string("Vegetation Flow Drag:           ") + (veg_def.veg_on ? "ON" : "OFF")});
}

void veg_drag(const uv_system& sys) {
  const veg_def_t& v = veg_def;
  // Leaving here means the density array need not exist while the drag is off.
  if (!v.veg_on) return;
  const flow_def_t& f = flow_def;
  // The part that is the same for all cells; with the defaults 0.75 * 0.5 * 1 * 0.0064 = 0.0024.
  const float k = v.veg_cd * 0.5f * v.veg_factor * v.veg_diam;
  const int nc = geo_def.ncells;
  auto sp = sys.sp;
  // Every cell writes only its own entry.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    // Only the stem length under water counts: the smaller of vegetation height and depth.
    const float hv = std::min(v.veg_height, f.h(i));
    // For height 1, a depth of 2 gives hv * hv / h = 0.5; at depth 0.5 the stems reach the surface
    // and the term equals the depth, 0.5. With k = 0.0024, 100 stems per m^2, depth 2, speed 1 and
    // area 10, sp falls by 1.2.
    sp(i) -= v.veg_density(i) * k * hv * hv / f.h(i) * f.uv(i) * geo_def.areap(i);
  }
}

}  // namespace zefrin
