// Fixture of the salinity and temperature tests: the card loop over a control text, and a Cartesian case
// set up through run set-up whose flow is then prescribed (depth, face fluxes, eddy viscosity), so the
// scalar steps can be run against analytical solutions.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/card_file.h"
#include "input/in_lib_items.h"
#include "main/get_com_arg.h"
#include "main/zefrin_def.h"
#include "salinity/sal_def.h"
#include "salinity/salinity.h"
#include "stacking/prestart.h"
#include "steering/steering_settings.h"
#include "temperature/heat_def.h"
#include "temperature/temperature.h"
#include "test_grid.h"
#include "utilities/test_diag_fixture.h"

namespace zefrin {

class test_scalar : public test_diag_fixture {
 protected:
  void SetUp() override {
    test_diag_fixture::SetUp();
    sal_default();
    heat_default();
    zefrin_def.flowpath = dir_.string() + "/";
    zefrin_def.mpfile = dir_.string() + "/case_mp.h5";
  }

  // The card loop of the two components over a control text: the keywords neither claims.
  static std::vector<std::string> test_cards(const std::string& text) {
    card_file ctl = card_file::from_text("test.zfcards", text);
    std::vector<std::string> unclaimed;
    std::string line;
    while (ctl.read_line(line)) {
      if (line.empty() || line[0] == '!' || line[0] == '#' || line[0] == '*') continue;
      std::string kw;
      list_read_text(line, text_item{kw, 37});
      bool found = false;
      sal_cards(ctl, kw, found);
      if (!found) heat_cards(ctl, kw, found);
      if (!found) unclaimed.push_back(kw);
    }
    return unclaimed;
  }

  // A channel or basin of ni x nj cells of dx by dy m, depth 1 m, set up through run set-up with the
  // cards; returns what it wrote to the console.
  std::string test_setup(int ni, int nj, float dx, float dy, const std::string& cards) {
    test_grid_options o;
    o.ni = ni;
    o.nj = nj;
    o.dx = dx;
    o.dy = dy;
    o.angle = 0.0f;
    zefrin::test_write_cart(dir_ / "case.cart", o);
    test_write(dir_ / "case.zfcards", "GRID_FILE \"case.cart\"\nAVERAGE_LATITUDE 0.0\nHYDRO_TIMESTEP 10.0 sec\n"
                                      "DURATION_RUN 1.0 hrs\nDURATION_RAMP 0.0 hrs\n" + cards + "END_PARAMETERS\n");
    steering_default();
    get_com_arg({(dir_ / "case.zfcards").string()});
    testing::internal::CaptureStdout();
    try {
      prestart();
    } catch (...) {
      std::cout << testing::internal::GetCapturedStdout();
      throw;
    }
    return testing::internal::GetCapturedStdout();
  }

  // Prescribed flow: depth h everywhere (both levels and faces), every cell wet, eddy viscosity k at
  // every face, and the outward face flux of each face from flux(cell, face).
  static void test_flow(float h, float k, const std::function<float(int, int)>& flux) {
    flow_def_t& f = flow_def;
    const geo_def_t& g = geo_def;
    for (int i = 1; i <= g.ncellsD; ++i) {
      f.h(i) = f.h1(i) = h;
      if (f.h2.allocated()) f.h2(i) = h;
      if (i <= g.ncells) f.iwet(i) = 1;
    }
    for (int i = 1; i <= g.ncells; ++i)
      for (int m = 1; m <= g.ncface(i); ++m) {
        f.hk(m, i) = h;
        f.visk1(m, i) = k;
        f.flux(m, i) = flux(i, m);
      }
    f.ntsch = tsch_two_level;
    zefrin_def.ramp = 1.0f;
  }

  // Outward flux of a uniform current u (m/s) along x at depth h on a Cartesian grid (faces 2 east, 4
  // west), none through the closed ends of the grid.
  static std::function<float(int, int)> test_uniform_x(float u, float h) {
    return [u, h](int i, int m) {
      const geo_def_t& g = geo_def;
      if (g.cell2cell(m, i) > g.ncells) return 0.0f;
      const float q = u * h * g.dy(i);
      return m == 2 ? q : (m == 4 ? -q : 0.0f);
    };
  }

  // Salt (or heat content) sum(A h S) over the active cells.
  static double test_content(const array1<float>& s) {
    double c = 0.0;
    for (int i = 1; i <= geo_def.ncells; ++i)
      c += static_cast<double>(geo_def.areap(i)) * static_cast<double>(flow_def.h(i)) * static_cast<double>(s(i));
    return c;
  }

  // n salinity steps of dt s, the previous level taken after each (console swallowed).
  static void test_sal_steps(int n, float dt) {
    zefrin_def.dtime = dt;
    for (int s = 1; s <= n; ++s) {
      testing::internal::CaptureStdout();
      sal_imp();
      testing::internal::GetCapturedStdout();
      sal_update_levels();
    }
  }

  // Cell i's salinity (temperature) and its previous level become v, in both widths.
  static void test_sal_set(int i, float v) {
    sal_field().set(i, static_cast<double>(v));
    sal_level().set(i, static_cast<double>(v));
  }
  static void test_heat_set(int i, float v) {
    heat_field().set(i, static_cast<double>(v));
    heat_level().set(i, static_cast<double>(v));
  }
};

}  // namespace zefrin
