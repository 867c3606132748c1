// Fixture of the sediment tests that run the step: a closed Cartesian basin set up through run set-up with
// sediment cards, a flow state set by hand, and whole sediment steps with the flow held.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flow/flow_def.h"
#include "flow_step/test_flow_imp_fixture.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"
#include "sediment/sed_def.h"
#include "sediment/sed_step.h"
#include "stacking/zefrin_flow.h"

namespace zefrin {

class test_sed_basin : public test_flow_imp {
 protected:
  // A closed basin of n x n cells of dx metres, depth metres deep, set up with the cards.
  void basin(int n, double dx, double depth, const std::string& cards) {
    test_write_cart(n, n, dx, dx, [depth](int, int) { return depth; });
    test_setup("HYDRO_TIMESTEP 60.0 sec\nDURATION_RUN 100.0 hrs\n" + cards);
    test_start_level([](double, double) { return 0.0; });
  }

  // Every active cell wet and moving at (u, v) over the depth h, with the friction of that flow; the ghost
  // cells of the walls stay dry.
  static void uniform_flow(float h, float u, float v) {
    flow_def_t& f = flow_def;
    for (int i = 1; i <= geo_def.ncellsD; ++i) {
      f.h(i) = f.h1(i) = h;
      f.u(i) = u;
      f.v(i) = v;
      f.uv(i) = std::hypot(u, v);
      if (i <= geo_def.ncells) f.iwet(i) = 1;
    }
    fric_eval();
  }

  // Sediment of class k in the water, kg.
  static double water_mass(int k = 1) {
    const sed_def_t& s = sed_def;
    const geo_def_t& g = geo_def;
    double m = 0.0;
    for (int i = 1; i <= g.ncells; ++i)
      m += static_cast<double>(g.areap(i)) * static_cast<double>(flow_def.h(i)) * static_cast<double>(s.Ctk(i, k)) /
           static_cast<double>(s.btk(i, k));
    return m;
  }

  // One time step of the loop with the flow held: clock, sediment, level copies. Console swallowed.
  static std::string sediment_step() {
    testing::internal::CaptureStdout();
    timing();
    sed_imp();
    const std::string out = testing::internal::GetCapturedStdout();
    flow_update();
    return out;
  }
};

}  // namespace zefrin
