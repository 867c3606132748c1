// Fixture of the flow-state tests: clean module data, a fresh folder for the diagnostic log, small
// Cartesian grids loaded by the test-grid builder, and helpers that set depths, walls and open
// boundary strings cell by cell.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "flow/flow_settings.h"
#include "flow/flow_state.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "main/zefrin_def.h"
#include "roller/rol_def.h"
#include "solvers/solv_def.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "test_close.h"
#include "test_grid.h"
#include "test_fixture.h"
#include "stacking/reset_all_blocks.h"
#include "utilities/run_stopped.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

class test_flow : public test_in_folder {
 protected:
  test_flow() : test_in_folder("zefrin_flow_") {}
  void SetUp() override {
    test_in_folder::SetUp();
    threads_ = current_thread_count();
    geo_default();
    flow_default();
    zefrin_def.dtime = 60.0f;  // a run always has a time step
  }
  void TearDown() override {
    set_thread_count(threads_);
    test_in_folder::TearDown();
  }

  // ---- Grids ------------------------------------------------------------------------------------------

  // Cartesian grid of ni by nj square cells of side d, every cell active unless map (rows from the top,
  // '#' inactive) says otherwise; bed 1 m below the zero level everywhere, ghost cells included. Loaded
  // by the test-grid builder through the grid reader.
  void test_grid(int ni, int nj, float d = 10.0f, const std::vector<std::string>& map = {}) {
    test_grid_options o;
    o.ni = ni;
    o.nj = nj;
    o.dx = o.dy = d;
    o.map = map;
    test_load_cart(dir_, o);
  }

  // The active cell at column i, row j (0 when there is none).
  static int test_cell(int i, int j) {
    for (int m = 1; m <= geo_def.ncells; ++m)
      if (geo_def.icell(m) == i && geo_def.jcell(m) == j) return m;
    return 0;
  }

  // Flow state allocated for the current settings, as flow_init leaves it before the first wet/dry pass.
  static void test_alloc() {
    flow_def.gravinv = 1.0f / flow_def.grav;
    flow_alloc();
  }

  // Still water at level 0 over the depths given per cell, rows from the top (row nj first); a negative
  // depth is a bed above the water. Ghost cells take the depth of their active cell.
  static void test_depths(const std::vector<std::vector<float>>& rows) {
    geo_def_t& g = geo_def;
    for (int m = 1; m <= g.ncells; ++m)
      g.zb(m) = -rows[static_cast<std::size_t>(g.nj - g.jcell(m))][static_cast<std::size_t>(g.icell(m) - 1)];
    for (int m = 1; m <= g.ncells; ++m)
      for (int k = 1; k <= g.ncface(m); ++k)
        if (g.cell2cell(k, m) > g.ncells) g.zb(g.cell2cell(k, m)) = g.zb(m);
    flow_def.p.fill(0.0f);
  }

  // Every face between an active and a ghost cell becomes a wall, except those of the open strings.
  static void test_walls() {
    geo_def_t& g = geo_def;
    std::vector<std::pair<int, int>> walls;
    for (int m = 1; m <= g.ncells; ++m)
      for (int k = 1; k <= g.ncface(m); ++k)
        if (g.cell2cell(k, m) > g.ncells && !test_is_open(m, k)) walls.emplace_back(m, k);
    bnd_def_t& b = bnd_def;
    b.nwall = static_cast<int>(walls.size());
    b.wallcell.allocate(b.nwall);
    b.wallface.allocate(b.nwall);
    for (int w = 1; w <= b.nwall; ++w) {
      b.wallcell(w) = walls[static_cast<std::size_t>(w - 1)].first;
      b.wallface(w) = walls[static_cast<std::size_t>(w - 1)].second;
    }
  }

  // One open boundary string on the given side (1 N, 2 E, 3 S, 4 W) of the given cells; call before
  // test_walls.
  static void test_open_string(const std::vector<int>& cells, int side) {
    bnd_def_t& b = bnd_def;
    array1<bndstr_type> old(std::move(b.bndstr));
    b.bndstr.allocate(b.nbndstr + 1);
    for (int s = 1; s <= b.nbndstr; ++s) b.bndstr(s) = std::move(old(s));
    bndstr_type& str = b.bndstr(++b.nbndstr);
    str.ncells = static_cast<int>(cells.size());
    str.cells.allocate(str.ncells);
    str.faces.allocate(str.ncells);
    for (int j = 1; j <= str.ncells; ++j) {
      str.cells(j) = cells[static_cast<std::size_t>(j - 1)];
      str.faces(j) = side;
    }
  }

  static bool test_is_open(int cell, int face) {
    const bnd_def_t& b = bnd_def;
    for (int s = 1; s <= b.nbndstr; ++s)
      for (int j = 1; j <= b.bndstr(s).ncells; ++j)
        if (b.bndstr(s).cells(j) == cell && b.bndstr(s).faces(j) == face) return true;
    return false;
  }

  // The wet/dry flags of the active cells as rows from the top: '1' wet, '0' dry, '#' inactive.
  static std::vector<std::string> test_flags() {
    const geo_def_t& g = geo_def;
    std::vector<std::string> rows(static_cast<std::size_t>(g.nj), std::string(static_cast<std::size_t>(g.ni), '#'));
    for (int m = 1; m <= g.ncells; ++m)
      rows[static_cast<std::size_t>(g.nj - g.jcell(m))][static_cast<std::size_t>(g.icell(m) - 1)] =
          flow_def.iwet(m) == 1 ? '1' : '0';
    return rows;
  }

  int threads_ = 1;
};

}  // namespace zefrin
