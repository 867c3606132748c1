// The step's wave fields: with waves acting, every step caps the heights and sets the wavelength on the
// step's own depths before the forcing is assembled.
#include <gtest/gtest.h>

#include <cmath>

#include "flow_step/test_flow_imp_fixture.h"
#include "main/zefrin_def.h"
#include "steering/steering.h"
#include "steering/wave_flowgrid_def.h"
#include "waves/wave_column.h"

namespace zefrin {

TEST_F(test_flow_imp, a_step_with_waves_acting_sets_their_fields_on_its_depths) {
  test_write_cart(4, 3, 10.0, 10.0, [](int, int) { return 2.0; });
  test_setup("AVERAGE_LATITUDE 0.0\nHYDRO_TIMESTEP 60.0 sec\nDURATION_RUN 1.0 hrs\n");
  test_start_level([](double, double) { return 0.0; });
  wave_flgrid_init();
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  for (int i = 1; i <= geo_def.ncellsD; ++i) {
    w.Whgt(i) = 3.0f;
    w.Wper(i) = 8.0f;
  }
  // Without waves acting the step leaves the fields alone.
  testing::internal::CaptureStdout();
  timing();
  flow_imp();
  flow_update();
  EXPECT_EQ(w.Wlen(1), 1.0f);
  EXPECT_EQ(w.Whgt(1), 3.0f);
  zefrin_def.noptset = optset_inline_waves;
  zefrin_def.waveflag = true;
  timing();
  flow_imp();
  testing::internal::GetCapturedStdout();
  EXPECT_FLOAT_EQ(w.Whgt(1), 0.88f * flow_def.h(1));
  // The wave model's dispersion on the step's depth and current.
  float c = 0.0f, cg = 0.0f, sig = 0.0f, k = 0.0f;
  wave_lib::wccg(0.0f, flow_def.h(1), flow_def.u(1), flow_def.v(1), 6.2831855f / 8.0f, c, cg, sig, k);
  EXPECT_FLOAT_EQ(w.Wlen(1), 6.2831855f / k);
  EXPECT_NEAR(w.Wlen(1), 35.0f, 1.0f);
  EXPECT_EQ(w.Whgt(geo_def.ncellsD), 3.0f);  // ghost cells are not treated
}

}  // namespace zefrin
