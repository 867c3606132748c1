// Translation between grid-file cells (the full grid) and the active cells of a Cartesian or telescoping
// grid, through geo_def.full2active.
#include <string>

#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {
// Moves cell numbers and cell values between the full grid and the active cells. full2active gives
// for each full-grid cell its active number, with 0 for an inactive one. Going to active cells
// drops the values of inactive ones; going back first sets the whole full grid to this fill value
// and then overwrites it where an active cell has data to show.
constexpr float fill_value = -999.0f;
}

int active_cell_of(int id) {
  const geo_def_t& g = geo_def;
  const array1<int>& f2a = g.full2active;
  // Without a map both numberings are the same, so the id only has to be in range.
  if (!f2a.allocated()) return id >= 1 && id <= g.ncells ? id : 0;
  const int k = id >= f2a.lbound() && id <= f2a.ubound() ? f2a(id) : 0;
  // With 3 active cells and the map 1, 0, 2, 3, id 3 gives 2, while id 2 and an id of 9 both give
  // 0.
  return k >= 1 && k <= g.ncells ? k : 0;
}

// Replaces the ids in place, so a list must be passed only once: a second pass would take active
// numbers for full-grid ones. It stops at the first id without an active cell.
void map_cell_full2active(int n, array1<int>& ids, const std::string& file, const std::string& detail) {
  for (int i = 1; i <= n; ++i) {
    const int j = ids(i);
    const int k = active_cell_of(j);
    if (k == 0 && file.empty())
      diag_lib::diag_print_error("Problem mapping cell from full grid to active", "  Cell: " + std::to_string(j),
                                 "  Check all cell references including cell strings and structures.");
    if (k == 0 && detail.empty())
      diag_lib::diag_print_error("Problem mapping cell from full grid to active", "  Cell: " + std::to_string(j),
                                 "  File: " + file);
    if (k == 0)
      diag_lib::diag_print_error("Problem mapping cell from full grid to active", "  Cell: " + std::to_string(j),
                                 detail, "  File: " + file);
    ids(i) = k;
  }
}

// Reads full2active directly, so unlike active_cell_of it needs the map to exist.
void map_scal_full2active(const array1<float>& src, array1<float>& dst) {
  const geo_def_t& g = geo_def;
  for (int j = 1; j <= g.ncellsfull; ++j) {
    const int k = g.full2active(j);
    if (k != 0) dst(k) = src(j);
  }
}

void map_vec_full2active(const array2<float>& src, array1<float>& xdst, array1<float>& ydst) {
  const geo_def_t& g = geo_def;
  for (int j = 1; j <= g.ncellsfull; ++j) {
    const int k = g.full2active(j);
    if (k == 0) continue;
    xdst(k) = src(1, j);
    ydst(k) = src(2, j);
  }
}

void map_scal_active2full(const array1<float>& src, array1<float>& dst, int mode, const array1<int>& iwet) {
  const geo_def_t& g = geo_def;
  for (int j = 1; j <= g.ncellsfull; ++j) dst(j) = fill_value;
  for (int j = 1; j <= g.ncellsfull; ++j) {
    const int k = g.full2active(j);
    // Mode 1 shows all active cells and does not look at iwet; in other modes cells whose iwet is
    // not 1 keep the fill value.
    if (k != 0 && (mode == 1 || iwet(k) == 1)) dst(j) = src(k);
  }
}

// Row 1 of dst takes the x component and row 2 the y component, under the same rule as for
// scalars.
void map_vec_active2full(const array1<float>& xsrc, const array1<float>& ysrc, array2<float>& dst, int mode,
                         const array1<int>& iwet) {
  const geo_def_t& g = geo_def;
  for (int j = 1; j <= g.ncellsfull; ++j) {
    dst(1, j) = fill_value;
    dst(2, j) = fill_value;
  }
  for (int j = 1; j <= g.ncellsfull; ++j) {
    const int k = g.full2active(j);
    if (k != 0 && (mode == 1 || iwet(k) == 1)) {
      dst(1, j) = xsrc(k);
      dst(2, j) = ysrc(k);
    }
  }
}

}  // namespace zefrin
