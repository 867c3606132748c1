// Fixture of the explicit-solver tests: a Cartesian case written to the test's folder (grid file and
// control file), set up through the common run set-up and the explicit set-up, given a start state, and
// advanced step by step as the explicit time loop does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "explicit/exp_global_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "stacking/zefrin_flow_exp.h"
#include "flow_step/test_flow_imp_fixture.h"
#include "test_threads.h"

namespace zefrin {

// A real as a card value, with every digit a float carries.
inline std::string test_real9(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.9g", v);
  return b;
}

// A boundary-ID file of cell strings, each given by its grid-file ids.
inline std::string test_bid_text(const std::vector<std::vector<int>>& strings) {
  std::string s = std::to_string(strings.size()) + "\n";
  for (const auto& c : strings) {
    s += std::to_string(c.size()) + "\n";
    for (int k : c) s += std::to_string(k) + "\n";
  }
  return s;
}

class test_exp : public test_flow_imp {
 protected:
  void TearDown() override {
    test_force_threads(1);
    test_flow_imp::TearDown();
  }

  // Grid of ni x nj cells of dx by dy metres, the depth (m below the zero level) of each column and row
  // (1-based); a depth of -999 or below makes the cell inactive.
  void test_cart(int ni, int nj, double dx, double dy, const std::function<double(int, int)>& depth) {
    test_write_cart(ni, nj, dx, dy, depth);
  }
  void test_cart(const test_grid_options& o) { zefrin::test_write_cart(dir_ / "case.cart", o); }

  // The control file with the given cards (the explicit scheme chosen), then the common and the explicit
  // set-up; console output swallowed. The thread count forced before it (test_force_threads) holds after
  // it, where the cards name none: the set-up takes the control file's count, 1 by default.
  void test_setup(const std::string& cards) {
    const int threads = current_thread_count();
    test_flow_imp::test_setup("SOLUTION_SCHEME EXPLICIT\n" + cards);
    testing::internal::CaptureStdout();
    exp_setup_c();
    testing::internal::GetCapturedStdout();
    if (cards.find("NUM_THREADS") == std::string::npos) test_force_threads(threads, loop_min_cells());
  }

  // A start level: eta(x, y) where the bed lies below it by more than 0.9 drydep, else a column of
  // 0.9 drydep; discharges 0.
  static void test_start_level(const std::function<double(double, double)>& level) {
    exp_global_def_t& e = exp_global_def;
    flow_def_t& f = flow_def;
    const geo_def_t& g = geo_def;
    for (int i = 1; i <= g.ncells; ++i) {
      const float l = static_cast<float>(level(static_cast<double>(g.x(i)), static_cast<double>(g.y(i))));
      f.eta(i) = std::max(l, g.zb(i) + 0.9f * e.drydep);
    }
    for (int j = 1; j <= g.ncellsD - g.ncells; ++j) f.eta(g.ncells + j) = f.eta(e.ghostsrc(j));
    for (int i = 1; i <= g.ncellsD; ++i) {
      e.etanew(i) = f.eta(i);
      e.qx(i) = e.qy(i) = e.qxnew(i) = e.qynew(i) = 0.0f;
    }
  }

  // n steps of the explicit loop; after each, each(step) when given. Console output swallowed.
  static void test_steps(int n, const std::function<void(int)>& each = {}) {
    for (int s = 1; s <= n; ++s) {
      testing::internal::CaptureStdout();
      try {
        exp_timing();
        exp_step_c();
      } catch (...) {
        testing::internal::GetCapturedStdout();
        throw;
      }
      testing::internal::GetCapturedStdout();
      if (each) each(s);
    }
  }
};

}  // namespace zefrin
