// Fixture of the implicit-step tests: a Cartesian case written to a temporary folder (grid file and
// control file), set up through run set-up, given a start level, and advanced step by step the way the
// time loop does, recording what a test needs between steps.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "structures/structures.h"
#include "derivatives/der_def.h"
#include "flow/flow_def.h"
#include "flow/flow_state.h"
#include "flow_step/flow_eddyvis.h"
#include "flow_step/flow_imp.h"
#include "flow_step/flow_imp_utils.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"
#include "main/get_com_arg.h"
#include "main/zefrin_def.h"
#include "stacking/prestart.h"
#include "stacking/zefrin_flow.h"
#include "steering/steering_settings.h"
#include "test_grid.h"
#include "utilities/test_diag_fixture.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

class test_flow_imp : public test_diag_fixture {
 protected:
  void TearDown() override {
    set_thread_count(1);
    test_diag_fixture::TearDown();
  }

  // Grid of ni x nj cells of dx by dy metres with the depth (m below the zero level) of each column and
  // row (1-based); a depth of -999 or below makes the cell inactive.
  void test_write_cart(int ni, int nj, double dx, double dy, const std::function<double(int, int)>& depth) {
    test_grid_options o;
    o.ni = ni;
    o.nj = nj;
    o.dx = static_cast<float>(dx);
    o.dy = static_cast<float>(dy);
    o.angle = 0.0f;
    o.depth = [&depth](int i, int j) { return depth(i, j) <= -999.0 ? 0.0 : depth(i, j); };
    o.active = [&depth](int i, int j) { return depth(i, j) > -999.0; };
    zefrin::test_write_cart(dir_ / "case.cart", o);
  }

  // Control file of the case with the given cards, then run set-up (console output swallowed).
  void test_setup(const std::string& cards) {
    test_write(dir_ / "case.zfcards", "GRID_FILE \"case.cart\"\n" + cards + "END_PARAMETERS\n");
    steering_default();
    get_com_arg({(dir_ / "case.zfcards").string()});
    testing::internal::CaptureStdout();
    prestart();
    testing::internal::GetCapturedStdout();
  }

  // Start level eta(x, y) at rest (cells whose bed lies above it get the drying depth), with the derived
  // state and the previous level as run set-up leaves them.
  static void test_start_level(const std::function<double(double, double)>& level) {
    flow_def_t& f = flow_def;
    const geo_def_t& g = geo_def;
    for (int i = 1; i <= g.ncells; ++i) {
      const float e = static_cast<float>(level(static_cast<double>(g.x(i)), static_cast<double>(g.y(i))));
      f.p(i) = f.grav * std::max(e, g.zb(i) + f.hmin);
    }
    for (int i = 1; i <= g.ncells; ++i)
      for (int k = 1; k <= g.ncface(i); ++k)
        if (g.cell2cell(k, i) > g.ncells) f.p(g.cell2cell(k, i)) = f.p(i);
    for (int i = 1; i <= g.ncellsD; ++i) {
      f.h(i) = std::max(f.hmin, f.p(i) * f.gravinv - g.zb(i));
      f.u(i) = 0.0f;
      f.v(i) = 0.0f;
    }
    flow_wetdry(0, structure_wetdry());
    flow_hold_start(false);
    for (int i = 1; i <= g.ncellsD; ++i) f.eta(i) = f.iwet(i) == 1 ? f.p(i) * f.gravinv : -999.0f;
    flow_grad_interp();
    flow_convflux();
    fric_eval();
    flow_eddyvis();
    flow_update();
  }

  // n steps of the time loop; after each, each(step) when given. Console output swallowed.
  static void test_steps(int n, const std::function<void(int)>& each = {}) {
    for (int s = 1; s <= n; ++s) {
      testing::internal::CaptureStdout();
      timing();
      flow_imp();
      testing::internal::GetCapturedStdout();
      if (each) each(s);
      flow_update();
    }
  }

  // Stored water volume sum(h A) over the wet active cells, m^3.
  static double test_volume() {
    double v = 0.0;
    for (int i = 1; i <= geo_def.ncells; ++i)
      if (flow_def.iwet(i) == 1) v += static_cast<double>(flow_def.h(i)) * static_cast<double>(geo_def.areap(i));
    return v;
  }
};

}  // namespace zefrin
