// Translation between grid-file cells (the full grid) and the active cells of a Cartesian or telescoping
// grid, through geo_def.full2active.
#include <string>

#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {
constexpr float fill_value = -999.0f;
}

void map_cell_full2active(int n, array1<int>& ids, const std::string& file, const std::string& detail) {
  const array1<int>& f2a = geo_def.full2active;
  for (int i = 1; i <= n; ++i) {
    const int j = ids(i);
    const bool known = f2a.allocated() && j >= f2a.lbound() && j <= f2a.ubound();
    const int k = known ? f2a(j) : 0;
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
    if (k != 0 && (mode == 1 || iwet(k) == 1)) dst(j) = src(k);
  }
}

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
