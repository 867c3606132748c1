// Fixture of the grid tests: a fresh folder per test for grid files and the diagnostic log, clean module
// data, and helpers that build small Cartesian grids.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_file.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "test_grid.h"
#include "test_fixture.h"
#include "stacking/reset_all_blocks.h"
#include "utilities/run_stopped.h"

namespace zefrin {

class test_geo : public test_in_folder {
 protected:
  test_geo() : test_in_folder("zefrin_geo_") {}
  void SetUp() override {
    test_in_folder::SetUp();
    geo_default();
  }

  // Fills the grid-file arrays of an ni by nj Cartesian grid: column widths wx, row widths wy, the
  // activity of each cell as rows of '#' (inactive) and '.' (active) written from the top row (j = nj)
  // down, and depth 1 + k / 10 at grid-file cell k. Only for the tests of geo_cart's own checks on the
  // arrays; every other grid comes through the reader (test_cart_grid).
  static void test_cart_arrays(const std::vector<float>& wx, const std::vector<float>& wy,
                               const std::vector<std::string>& map) {
    geo_def_t& g = geo_def;
    g.ni = static_cast<int>(wx.size());
    g.nj = static_cast<int>(wy.size());
    g.ncellsfull = g.ni * g.nj;
    g.coordsi.allocate(g.ni);
    g.coordsj.allocate(g.nj);
    for (int i = 1; i <= g.ni; ++i) g.coordsi(i) = (i > 1 ? g.coordsi(i - 1) : 0.0f) + wx[i - 1];
    for (int j = 1; j <= g.nj; ++j) g.coordsj(j) = (j > 1 ? g.coordsj(j - 1) : 0.0f) + wy[j - 1];
    g.celltypes.allocate(g.ncellsfull);
    g.griddepth.allocate(g.ncellsfull);
    for (int j = 1; j <= g.nj; ++j)
      for (int i = 1; i <= g.ni; ++i) {
        const int k = i + g.ni * (j - 1);
        const char c = map.empty() ? '.' : map[static_cast<std::size_t>(g.nj - j)][static_cast<std::size_t>(i - 1)];
        g.celltypes(k) = c == '#' ? 0 : 1;
        g.griddepth(k) = test_depth_k(g.ni, i, j);
      }
  }

  static float test_depth_k(int ni, int i, int j) { return 1.0f + static_cast<float>(i + ni * (j - 1)) / 10.0f; }

  // A Cartesian grid of column widths wx, row widths wy, activity map (rows from the top, '#' inactive)
  // and depth 1 + k / 10 at grid-file cell k, read through the grid reader (and the geometry when asked).
  // The angle and origin already in geo_def are written to the file, so a test sets them first.
  void test_cart_grid(const std::vector<float>& wx, const std::vector<float>& wy,
                      const std::vector<std::string>& map = {}, bool geometry = true) {
    test_grid_options o;
    o.wx = wx;
    o.wy = wy;
    o.map = map;
    o.angle = 360.0f - geo_def.gridangle;
    o.xorigin = geo_def.xorigin;
    o.yorigin = geo_def.yorigin;
    const int ni = static_cast<int>(wx.size());
    o.depth = [ni](int i, int j) { return static_cast<double>(test_depth_k(ni, i, j)); };
    test_load_cart(dir_, o, geometry);
  }
};

}  // namespace zefrin
