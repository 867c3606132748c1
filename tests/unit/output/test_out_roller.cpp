// The flow output's roller datasets: the roller's stress and dissipation come from the wave grid, the
// stress turned into the axes of the flow grid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "output/test_h5_read.h"
#include "output/test_out_fixture.h"
#include "roller/rol_def.h"
#include "steering/steering.h"
#include "steering/wave_flowgrid_def.h"
#include "steering/wave_wavegrid_def.h"
#include "test_grid.h"

namespace zefrin {

TEST_F(test_out, roller_stress_and_dissipation_on_a_turned_grid_in_flow_grid_axes) {
  test_grid_options o;
  o.ni = 3;
  o.nj = 2;
  o.dx = o.dy = 10.0f;
  o.angle = 330.0f;  // the grid's own angle 30 degrees
  test_load_cart(dir_, o);
  test_alloc();
  ASSERT_FLOAT_EQ(geo_def.gridangle, 30.0f);
  zefrin_def.noptset = optset_inline_waves;
  zefrin_def.waveflag = true;
  wave_flgrid_init();
  // An unturned wave grid of 3 x 2 cells; every flow cell takes wave cell (2, 1) whole.
  wave_wavegrid_def_t& ww = wave_wavegrid_def;
  ww.nx = 3;
  ww.ny = 2;
  ww.nxy = 6;
  ww.azimw = 0.0f;
  wave_wavegrid_init();
  wave_flowgrid_def_t& wf = wave_flowgrid_def;
  for (int c = 1; c <= geo_def.ncellsD; ++c) {
    wf.iwavfl(1, c) = 2;
    wf.iwavfl(2, c) = 1;
    wf.cwavfl(1, c) = 1.0f;
  }
  rol_def_t& r = rol_def;
  r.calc_roller = true;
  for (array2<float>* a : {&r.roller_energy, &r.roller_strx, &r.roller_stry, &r.roller_diss}) a->allocate(3, 2);
  r.roller_strx(2, 1) = 2.0f;  // along the wave grid's x axis, east
  r.roller_diss(2, 1) = 7.0f;
  card_file f = card_file::from_text("case.zfcards",
                                     "TIME_LIST_1 1 0 1 1\nWAVE_OUT_TIMES_LIST 1\nWAVE_OUT_FILE w.h5\n"
                                     "ROLLER_STRESS_OUTPUT ON\nROLLER_DISSIPATION_OUTPUT ON");
  for (std::string kw; list_read(f, text_item{kw, 37}) == io_ok;) {
    bool found = false;
    out_cards(f, kw, found);
  }
  test_take_log();
  out_init();
  EXPECT_EQ(test_take_log().find("Roller_"), std::string::npos);  // no longer named as unavailable
  testing::internal::CaptureStdout();
  bool printed = false;
  write_output_orvid(printed);
  testing::internal::GetCapturedStdout();
  const test_dataset s = test_read_h5(test_path("w.h5"), "Simulation/Roller_Stress", 1, 2);
  ASSERT_EQ(s.nsteps, 1);
  // East in the axes of a grid turned 30 degrees: (cos 30, -sin 30) times 2.
  EXPECT_NEAR(s.values[0], 2.0 * std::cos(3.14159265 / 6.0), 1e-5);
  EXPECT_NEAR(s.values[1], -1.0, 1e-5);
  const test_dataset d = test_read_h5(test_path("w.h5"), "Simulation/Roller_Dissipation");
  ASSERT_EQ(d.nsteps, 1);
  EXPECT_FLOAT_EQ(d.values[5], 7.0f);
}

}  // namespace zefrin
