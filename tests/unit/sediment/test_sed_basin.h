// A closed Cartesian basin set up through run set-up with sediment cards, and a flow state set by hand:
// the fixture of the tests of the sediment step, the default formula, the hard bottom, the slope
// corrections, avalanching, the wave-induced transport and the several size classes.
#pragma once

#include <cmath>
#include <functional>

#include <gtest/gtest.h>
#include <string>

#include "flow/flow_def.h"
#include "flow_step/test_flow_imp_fixture.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"
#include "sediment/sed_step.h"
#include "stacking/zefrin_flow.h"
#include "steering/wave_flowgrid_def.h"

namespace zefrin {

class test_sed_basin : public test_flow_imp {
 protected:
  // ni x nj cells of dx metres with the depth of each column and row, set up with the cards, at rest.
  void basin(int ni, int nj, double dx, const std::function<double(int, int)>& depth, const std::string& cards) {
    test_write_cart(ni, nj, dx, dx, depth);
    test_setup("HYDRO_TIMESTEP 60.0 sec\nDURATION_RUN 100.0 hrs\n" + cards);
    test_start_level([](double, double) { return 0.0; });
  }

  // A square basin of n x n cells of dx metres, depth metres deep.
  void basin(int n, double dx, double depth, const std::string& cards) {
    basin(n, n, dx, [depth](int, int) { return depth; }, cards);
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

  // One time step of the loop with the flow held: clock, sediment, level copies. Console swallowed.
  static std::string sediment_step() {
    testing::internal::CaptureStdout();
    timing();
    sed_imp();
    const std::string out = testing::internal::GetCapturedStdout();
    flow_update();
    return out;
  }

  // Uniform waves on the flow grid, as the coupling would leave them; coupling mode 5 (constant waves).
  static void uniform_waves(float H, float T, float L, float orb, float angle) {
    wave_flowgrid_def_t& w = wave_flowgrid_def;
    for (auto* a : {&w.Whgt, &w.Whgt2, &w.Worb, &w.Worbrep, &w.Wper, &w.waveangle, &w.Wlen, &w.wavediss, &w.wunitx,
                    &w.wunity}) {
      a->allocate(geo_def.ncellsD);
      *a = 0.0f;
    }
    w.Whgt = H;
    w.Whgt2 = H;
    w.Wper = T;
    w.Wlen = L;
    w.Worb = orb;
    w.Worbrep = orb;
    w.waveangle = angle;
    w.wunitx = std::cos(angle);
    w.wunity = std::sin(angle);
    zefrin_def.noptset = optset_constant_waves;
  }
};

}  // namespace zefrin
