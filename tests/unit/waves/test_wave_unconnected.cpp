// The routines no run calls: the dissipation force of a column, the derivatives of the force fields and
// the elapsed-time line.
#include <gtest/gtest.h>

#include <cmath>

#include "test_wave_fixture.h"
#include "waves/wave_unconnected.h"

using namespace zefrin;
using wave_unconnected = test_wave_fixture;

TEST_F(wave_unconnected, running_time_line) {
  EXPECT_EQ(wave_lib::running_time(0.0f, 65.5f), " CPU-TIME=    0h 1m 5.5000000s");
  EXPECT_EQ(wave_lib::running_time(10.0f, 10.0f + 7384.25f), " CPU-TIME=    2h 3m 4.2500000s");
}

namespace {

struct column {
  array2<float> depth{"depth"}, h{"h"}, t{"t"}, fx{"fx"}, fy{"fy"};
  array1<float> dir{"dir"};
  wave_lib::dissip_view v;
  explicit column(float d) {
    for (auto* a : {&depth, &h, &t, &fx, &fy}) a->allocate(2, 5);
    dir.allocate(5);
    depth = d;
    h = 1.0f;
    t = 8.0f;
    dir = 0.0f;
    fx = 0.0f;
    fy = 0.0f;
    v.nyl = 5;
    v.dtheta = 0.1f;
    v.idir1 = 1;
    v.ndir = 31;
    v.depth = &depth;
    v.dirrow = &dir;
    v.hwav = &h;
    v.period = &t;
    v.wavenumber = [](int) { return 0.1f; };
    v.fdx = &fx;
    v.fdy = &fy;
  }
};

}  // namespace

TEST_F(wave_unconnected, dissipation_force_of_a_column) {
  column dry(0.0005f);
  dry.fx = 7.0f;
  wave_lib::dissip(1, dry.v);
  for (int j = 1; j <= 5; ++j) {
    EXPECT_EQ(dry.fx(1, j), 0.0f) << j;
    EXPECT_EQ(dry.fy(1, j), 0.0f) << j;
  }

  // Uniform 10 m column, H 1 m, T 8 s, k 0.1, waves along x: pi/2 H^2/T/k (1/8 + k h/4/sinh(2 k h)).
  column wet(10.0f);
  wave_lib::dissip(1, wet.v);
  const double g = 1.5707963 / 8.0 / 0.1 * (0.125 + 0.25 / std::sinh(2.0));
  for (int j = 1; j <= 5; ++j) {
    EXPECT_NEAR(wet.fx(1, j), g, 1e-5 * g) << j;
    EXPECT_NEAR(wet.fy(1, j), 0.0, 1e-6) << j;
  }
  // The second pass adds to what stands.
  wet.v.iview_pass = 2;
  wave_lib::dissip(1, wet.v);
  EXPECT_NEAR(wet.fx(1, 3), 2.0 * g, 2e-5 * g);
}

TEST_F(wave_unconnected, derivatives_exact_for_a_quadratic_and_turned_on_the_first_pass) {
  // f = x^2 on cells of 2 m (x = 1, 3, 5, 7): the three-point rules are exact, df/dx = 2x.
  array1<float> dx("dx"), dy("dy");
  dx.allocate(4);
  dy.allocate(3);
  dx = 2.0f;
  dy = 1.0f;
  array2<float> fx("fx"), fy("fy");
  fx.allocate(4, 3);
  fy.allocate(4, 3);
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 3; ++j) {
      const float x = static_cast<float>(2 * i - 1), y = static_cast<float>(j) - 0.5f;
      fx(i, j) = x * x;
      fy(i, j) = 3.0f * y;
    }
  }
  const wave_lib::dfds_result r = wave_lib::dfds(4, 3, dx, dy, fx, fy, 0);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_FLOAT_EQ(r.dfxdx(i, 2), 2.0f * static_cast<float>(2 * i - 1)) << i;
    EXPECT_FLOAT_EQ(r.dfydy(i, 1), 3.0f) << i;
    EXPECT_FLOAT_EQ(r.dfxdy(i, 3), 0.0f) << i;
  }
  const wave_lib::dfds_result t = wave_lib::dfds(4, 3, dx, dy, fx, fy, 1);
  EXPECT_FLOAT_EQ(t.dfxdx(1, 1), -r.dfxdx(4, 3));
  EXPECT_FLOAT_EQ(t.dfxdx(4, 2), -r.dfxdx(1, 2));
}
