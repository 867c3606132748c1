// Fixture of the derivative tests: clean module data, a fresh folder for grid files and the diagnostic
// log, and small grids of every kind loaded by the test-grid builder through the grid readers (a ".cart"
// file, a telescoping ".tel" file and a ".2dm" mesh), with the face
// weights, all-wet flags and the fields the tests evaluate.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "derivatives/derivatives.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "interpolation/interp_def.h"
#include "interpolation/interp_lib.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "test_close.h"
#include "test_grid.h"
#include "test_fixture.h"
#include "stacking/reset_all_blocks.h"
#include "utilities/run_stopped.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

class test_der : public test_in_folder {
 protected:
  test_der() : test_in_folder("zefrin_der_") {}
  void SetUp() override {
    test_in_folder::SetUp();
    // Console-only error stops read one line from standard input: give them an empty one.
    cin_buf_ = std::cin.rdbuf(empty_in_.rdbuf());
    geo_default();
    der_default();
    threads_ = current_thread_count();
  }
  void TearDown() override {
    set_thread_count(threads_);
    std::cin.rdbuf(cin_buf_);
    std::cin.clear();
    test_in_folder::TearDown();
  }

  // ---- Grids ------------------------------------------------------------------------------------------

  // Cartesian grid of column widths wx and row heights wy, every cell active unless map (rows from the top,
  // '#' inactive) says otherwise; depth 1 + k/10 at grid-file cell k.
  void test_cart(const std::vector<float>& wx, const std::vector<float>& wy,
                 const std::vector<std::string>& map = {}) {
    test_grid_options o;
    o.wx = wx;
    o.wy = wy;
    o.map = map;
    const int ni = static_cast<int>(wx.size());
    o.depth = [ni](int i, int j) { return static_cast<double>(1.0f + static_cast<float>(i + ni * (j - 1)) / 10.0f); };
    test_load_cart(dir_, o);
    test_after_grid();
  }

  // Telescoping grid from cell records, written as a ".tel" file and read by the grid reader.
  void test_tel(const std::vector<test_tel_cell>& cells) {
    test_load_tel(dir_, cells);
    test_after_grid();
  }

  // The telescoping grid of the tests: an 80 m by 60 m domain of 10 m cells, except its lower-left 40 m
  // square, which holds four 20 m cells (listed first, so they own their faces to the small cells). With
  // inactive, the 10 m cell centred at (45, 25) is inactive, which gives the coarse cell beside it a
  // half-side ghost.
  void test_tel_grid(bool inactive = false) {
    struct rect {
      float x, y, d;
    };
    std::vector<rect> r;
    for (float y : {10.0f, 30.0f})
      for (float x : {10.0f, 30.0f}) r.push_back({x, y, 20.0f});
    for (float y = 5.0f; y < 60.0f; y += 10.0f)
      for (float x = 5.0f; x < 80.0f; x += 10.0f)
        if (!(x < 40.0f && y < 40.0f)) r.push_back({x, y, 10.0f});
    auto touches = [](float a0, float a1, float b0, float b1) { return std::min(a1, b1) - std::max(a0, b0) > 0.1f; };
    std::vector<test_tel_cell> cells;
    for (std::size_t i = 0; i < r.size(); ++i) {
      test_tel_cell c{r[i].x, r[i].y, r[i].d, r[i].d, {0, 0, 0, 0, 0, 0, 0, 0}, 2.0f};
      const float h = r[i].d / 2.0f;
      // Neighbours per side, each with its position along the side.
      std::vector<std::pair<float, int>> side[4];
      for (std::size_t j = 0; j < r.size(); ++j) {
        if (j == i) continue;
        const float hj = r[j].d / 2.0f;
        const int id = static_cast<int>(j) + 1;
        const bool xo = touches(r[i].x - h, r[i].x + h, r[j].x - hj, r[j].x + hj);
        const bool yo = touches(r[i].y - h, r[i].y + h, r[j].y - hj, r[j].y + hj);
        if (xo && std::fabs(r[j].y - hj - (r[i].y + h)) < 0.01f) side[0].push_back({r[j].x, id});
        if (yo && std::fabs(r[j].x - hj - (r[i].x + h)) < 0.01f) side[1].push_back({-r[j].y, id});
        if (xo && std::fabs(r[j].y + hj - (r[i].y - h)) < 0.01f) side[2].push_back({-r[j].x, id});
        if (yo && std::fabs(r[j].x + hj - (r[i].x - h)) < 0.01f) side[3].push_back({r[j].y, id});
      }
      // Clockwise from the north side's western half.
      for (int s = 0; s < 4; ++s) {
        std::sort(side[s].begin(), side[s].end());
        for (std::size_t k = 0; k < side[s].size() && k < 2; ++k) c.nb[2 * s + static_cast<int>(k)] = side[s][k].second;
      }
      if (inactive && r[i].x == 45.0f && r[i].y == 25.0f) c.depth = -999.0f;
      cells.push_back(c);
    }
    test_tel(cells);
  }

  // A mesh of triangles and quadrilaterals on a 40 m by 30 m rectangle: nodes on a 5 by 4 lattice with
  // the interior nodes displaced, the lattice squares of the left half split into two triangles, those
  // of the right half kept whole.
  void test_mesh_grid() {
    std::ostringstream s;
    s << "MESH2D\n";
    const int nx = 5, ny = 4;
    auto node = [&](int i, int j) { return i + nx * (j - 1); };
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i) {
        float x = 10.0f * static_cast<float>(i - 1), y = 10.0f * static_cast<float>(j - 1);
        if (i > 1 && i < nx && j > 1 && j < ny) {
          x += 1.5f * static_cast<float>((i * 7 + j * 3) % 5 - 2);
          y += 1.2f * static_cast<float>((i * 3 + j * 5) % 5 - 2);
        }
        s << "ND " << node(i, j) << " " << x << " " << y << " " << 2.0f + 0.1f * x << "\n";
      }
    int e = 0;
    for (int j = 1; j < ny; ++j)
      for (int i = 1; i < nx; ++i) {
        const int a = node(i, j), b = node(i + 1, j), c = node(i + 1, j + 1), d = node(i, j + 1);
        if (i <= 2) {
          s << "E3T " << ++e << " " << a << " " << b << " " << c << " 1\n";
          s << "E3T " << ++e << " " << a << " " << c << " " << d << " 1\n";
        } else {
          s << "E4Q " << ++e << " " << a << " " << b << " " << c << " " << d << " 1\n";
        }
      }
    test_load_2dm(dir_, s.str());
    test_after_grid();
  }

  // Face weights and all-wet flags, as the set-up has them when the operators are built.
  static void test_after_grid() {
    interp_lib::interp_coef_cell2face();
    flow_def.iwet.allocate(geo_def.ncellsD);
    flow_def.iwet.fill(1);
  }

  // ---- Fields ------------------------------------------------------------------------------------------

  // f at the centre of every cell, ghost cells included.
  static void test_fill(array1<float>& a, const std::function<double(double, double)>& f) {
    a.allocate(geo_def.ncellsD);
    for (int i = 1; i <= geo_def.ncellsD; ++i) a(i) = static_cast<float>(f(geo_def.x(i), geo_def.y(i)));
  }
  static void test_zero(array1<float>& a) { a.allocate(geo_def.ncellsD); }

  // The active cell of a Cartesian grid at column i, row j.
  static int test_cell(int i, int j) {
    for (int m = 1; m <= geo_def.ncells; ++m)
      if (geo_def.icell(m) == i && geo_def.jcell(m) == j) return m;
    return 0;
  }

  std::istringstream empty_in_;
  std::streambuf* cin_buf_ = nullptr;
  int threads_ = 1;
};

}  // namespace zefrin
