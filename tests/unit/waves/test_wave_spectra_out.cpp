// Point output: the spectra kept at the nest points and selected cells written back on the input's
// frequencies and bins, the selected heights, and the unit discharge over the cells in front of a cell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "main/zefrin_def.h"
#include "test_wave_fixture.h"
#include "utilities/math_const.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;
using wave_spectra_out = test_wave_fixture;

namespace {

// A 3 x 2 grid (columns 10, 20, 30 m; rows 5, 15 m) placed at (1000, 2000) and turned by 30 degrees; the
// local-frame fields of a pass are allocated and zero.
void grid() {
  zefrin_def.noptset = optset_wave_only;
  wave_def = wave_def_t{};
  wave_def_t& w = wave_def;
  w.NI = 3;
  w.NJ = 2;
  w.nmax = 4;
  w.imax = 3;
  w.jmax = 2;
  w.dx_wav.allocate(3);
  w.dy_wav.allocate(2);
  w.dx_wav(1) = 10.0f;
  w.dx_wav(2) = 20.0f;
  w.dx_wav(3) = 30.0f;
  w.dy_wav(1) = 5.0f;
  w.dy_wav(2) = 15.0f;
  w.x0_wav = 1000.0f;
  w.y0_wav = 2000.0f;
  w.azim_wav = 30.0f;
  w.sinazim_wav = 0.5f;
  w.cosazim_wav = std::sqrt(3.0f) / 2.0f;
  for (auto* a : {&w.hgt_pass, &w.hgt_wav, &w.per_wav, &w.dir_wav, &w.hswell, &w.tswell, &w.dirswell, &w.hsea,
                  &w.tsea, &w.dirsea, &w.dtot, &w.ucur_loc, &w.vcur_loc})
    a->allocate(4, 4);
  w.ibr_wav.allocate(4, 4);
  w.ecol.allocate(4, wave_limits::mfreq, wave_limits::mdir);
  for (auto* a : {&w.freq, &w.dfreq, &w.freq_in}) a->allocate(wave_limits::mfreq);
}

void open_to(wave_out_file& f, const char* name) { f.reset(std::fopen(name, "w")); }

}  // namespace

// One nest point between the run's frequencies: below the first the densities are 0, at the first they are
// the run's, between two they are interpolated, above the last they fall to 0 at the input's last.
TEST_F(wave_spectra_out, nesting_block) {
  grid();
  wave_def_t& w = wave_def;
  w.inest = 1;
  w.inest_i = {2};
  w.inest_j = {2};
  w.nfreq_in = 5;
  w.ndir_in = 3;
  const float fin[5] = {0.05f, 0.1f, 0.125f, 0.175f, 0.2f};
  for (int m = 1; m <= 5; ++m) w.freq_in(m) = fin[m - 1];
  w.nfreq = 2;
  w.ndir = 3;
  w.freq(1) = 0.1f;
  w.freq(2) = 0.15f;
  w.dfreq(1) = 0.05f;
  w.dfreq(2) = 0.05f;
  w.dtheta = pi_f / 4.0f;
  // Densities 1 2 3 and 4 5 6 at cell (2, 2), kept as the march passes its column.
  for (int d = 1; d <= 3; ++d) {
    w.ecol(2, 1, d) = static_cast<float>(d) * w.dfreq(1) * w.dtheta;
    w.ecol(2, 2, d) = static_cast<float>(d + 3) * w.dfreq(2) * w.dtheta;
  }
  for (int ii = 1; ii <= 3; ++ii) wave_lib::keep_point_spectra(ii);
  w.wave_index = 7;
  w.wind_speed = 5.0f;
  w.wind_dir = 0.5f;  // radians once the pass has run
  w.per_wav(2, 2) = 8.0f;
  w.eta_in = 0.3f;
  w.hgt_pass(2, 2) = 1.234f;
  open_to(w.nest_out, "nest.out");
  open_to(w.nst_out, "nst.dat");
  w.nst_on = 1;  // "nst.dat" takes a copy
  wave_lib::nest_spectra();
  // A date code; a calm pass keeps its wind direction in degrees; a second view writes to "wav.spc" only.
  w.wave_date = 20261216;
  w.wave_index = 45;
  w.pass_calm = true;
  w.wind_dir = 250.0f;
  wave_lib::nest_spectra();
  w.iview_pass = view_pass_second;
  open_to(w.wavspc_out, "wav.spc");
  wave_lib::nest_spectra();
  w.nest_out.reset();
  w.nst_out.reset();
  w.wavspc_out.reset();
  // Centre of cell (2, 2) at (20, 12.5) on the grid: X = 1000 + 20 cos 30 - 12.5 sin 30, Y likewise.
  const std::string lines =
      "    0.000    0.000    0.000\n"
      "    1.000    2.000    3.000\n"
      "    2.500    3.500    4.500\n"
      "    2.000    2.500    3.000\n"
      "    0.000    0.000    0.000\n";
  EXPECT_EQ(test_read("nest.out"),
            "            7    5.00   28.65  0.1250    0.30        1011.07        2020.83   1.234\n" + lines +
                "2026121600045    5.00  250.00  0.1250    0.30        1011.07        2020.83   1.234\n" + lines);
  EXPECT_EQ(test_read("nst.dat"), test_read("nest.out"));
  EXPECT_EQ(test_read("wav.spc"),
            "2026121600045    5.00  250.00  0.1250    0.30        1011.07        2020.83   1.234\n" + lines);
}

// The fast mode's 18 bins are spread over the input's 35 by linear interpolation (output bin 1 takes run
// bin 1, bin 2 half of bins 1 and 2, ...) and the frequency keeps the run's energy over the input bins.
TEST_F(wave_spectra_out, fast_mode_keeps_the_energy) {
  grid();
  wave_def_t& w = wave_def;
  w.kout = 1;
  w.kout_i = {1};
  w.kout_j = {1};
  w.nfreq_in = 1;
  w.ndir_in = 35;
  w.freq_in(1) = 0.1f;
  w.nfreq = 1;
  w.freq(1) = 0.1f;
  w.ndir = 18;
  w.fastmode = 2;
  w.dtheta = pi_f / 19.0f;
  w.spec_out.allocate(1, wave_limits::mfreq, wave_limits::mdir);
  for (int d = 1; d <= 18; ++d) w.spec_out(1, 1, d) = static_cast<float>(d);
  const std::string text = wave_lib::spectral_lines(1);
  // 35 fields of 9: two full lines of 17 and one of 1.
  ASSERT_EQ(text.size(), 35u * 9u + 3u);
  EXPECT_EQ(text[17 * 9], '\n');
  std::istringstream in(text);
  std::vector<double> v;
  for (double x = 0.0; in >> x;) v.push_back(x);
  ASSERT_EQ(v.size(), 35u);
  double out = 0.0;
  for (double x : v) out += x * M_PI / 36.0;
  const double run = 171.0 * M_PI / 19.0;  // densities 1 .. 18 on bins of pi/19
  EXPECT_NEAR(out / run, 1.0, 2e-4);
  // The shape sums to 332.5 over the 35 bins: each value is 171/19 * 36/332.5 = 0.97444 times it.
  EXPECT_NEAR(v[0], 0.974, 1e-9);
  EXPECT_NEAR(v[1], 1.462, 1e-9);
  EXPECT_NEAR(v[34], 17.540, 1e-9);
}

// Selected cells seen from the upper-right corner: the observed spectra give the turn 180 after I and J,
// the selected heights one record per cell with the unit discharge of a run-up cell.
TEST_F(wave_spectra_out, observation_and_selected_heights_blocks) {
  grid();
  wave_def_t& w = wave_def;
  w.imod = 2;  // grid cell (1, 1) is local (3, 2); (3, 2) is local (1, 1)
  w.kout = 2;
  w.kout_i = {1, 3};
  w.kout_j = {1, 2};
  w.runup_i = {1};
  w.runup_j = {1};
  w.nfreq_in = 1;
  w.ndir_in = 2;
  w.freq_in(1) = 0.1f;
  w.nfreq = 1;
  w.ndir = 2;
  w.freq(1) = 0.1f;
  w.spec_out.allocate(2, wave_limits::mfreq, wave_limits::mdir);
  w.spec_out(1, 1, 1) = 0.25f;
  w.spec_out(1, 1, 2) = 12.5f;
  w.spec_out(2, 1, 2) = 1.0f;
  w.wave_index = 12;
  w.hgt_wav(3, 2) = 1.5f;
  w.per_wav(3, 2) = 9.87f;
  w.dir_wav(3, 2) = 185.3f;
  w.hswell(3, 2) = 1.2f;
  w.tswell(3, 2) = 12.3f;
  w.dirswell(3, 2) = 190.0f;
  w.hsea(3, 2) = 0.9f;
  w.tsea(3, 2) = 4.56f;
  w.dirsea(3, 2) = 170.1f;
  w.ibr_wav(3, 2) = 1;
  w.runup_wav.allocate(4, 4);
  w.runup_wav(3, 2) = 0.456f;
  // The discharge window of local (3, 2): local cells 1 and 3 of row 2 (cell 2 is too shallow).
  w.dtot(1, 2) = 5.0f;
  w.dtot(2, 2) = 0.005f;
  w.dtot(3, 2) = 2.0f;
  w.hgt_wav(1, 2) = 1.0f;
  w.per_wav(1, 2) = 1.0f;
  w.hgt_wav(1, 1) = 0.2f;
  w.per_wav(1, 1) = 3.0f;
  w.dtot(1, 1) = 0.0005f;  // dry: no discharge
  open_to(w.obse_out, "obs.out");
  open_to(w.selht_out, "sel.out");
  wave_lib::observation_out();
  // Selected heights only: three records, no spectra.
  w.kout = -3;
  w.kout_i = {1, 3, 1};
  w.kout_j = {1, 2, 1};
  wave_lib::observation_out();
  w.obse_out.reset();
  w.selht_out.reset();
  EXPECT_EQ(test_read("obs.out"),
            "           12    1    1  180   1.500\n"
            "    0.250   12.500\n"
            "           12    3    2  180   0.200\n"
            "    0.000    1.000\n");
  // q = (0.18 g^0.55 1^1.45 1^0.1 + 2.2 g^0.55 1.5^1.45 9.87^0.1) / 2 = (0.632 + 17.479) / 2 = 9.06.
  const std::string a =
      "           12    1    1  1.500  9.87  185.3    1.20 12.30  190.0    0.90  4.56  170.1     1  0.456   9.06\n";
  const std::string b =
      "           12    3    2  0.200  3.00    0.0    0.00  0.00    0.0    0.00  0.00    0.0     0  0.000   0.00\n";
  EXPECT_EQ(test_read("sel.out"), a + b + a + b + a);
  // What the march kept is cleared once written.
  EXPECT_EQ(w.spec_out(1, 1, 2), 0.0f);
}

// Unit discharge: mean over the deep-enough cells of up to 15 cells ending at the cell, along its row.
TEST_F(wave_spectra_out, unit_discharge) {
  zefrin_def.noptset = optset_wave_only;
  wave_def = wave_def_t{};
  wave_def_t& w = wave_def;
  for (auto* a : {&w.dtot, &w.ucur_loc, &w.vcur_loc, &w.hgt_wav, &w.per_wav}) a->allocate(21, 2);
  w.ibr_wav.allocate(21, 2);
  w.icur = 1;
  // Currents: |U| d = 5 x 2 at cell 19 and 1 x 4 at cell 20; cell 18 too shallow.
  w.ucur_loc(19, 1) = 3.0f;
  w.vcur_loc(19, 1) = 4.0f;
  w.dtot(19, 1) = 2.0f;
  w.vcur_loc(20, 1) = 1.0f;
  w.dtot(20, 1) = 4.0f;
  w.dtot(18, 1) = 0.009f;
  w.ucur_loc(18, 1) = 100.0f;
  EXPECT_FLOAT_EQ(wave_lib::unit_discharge(20, 1, 20, 1), 7.0f);
  // The window holds 15 cells: cell 5 is out of reach of cell 20, in reach of cell 19.
  w.dtot(5, 1) = 1.0f;
  w.ucur_loc(5, 1) = 30.0f;
  EXPECT_FLOAT_EQ(wave_lib::unit_discharge(20, 1, 20, 1), 7.0f);
  EXPECT_FLOAT_EQ(wave_lib::unit_discharge(19, 1, 19, 1), 20.0f);
  // A cell between 1 mm and 1 cm deep whose window holds no deep-enough cell carries nothing; at 1 mm or
  // less the cell itself is dry.
  w.dtot(3, 2) = 0.005f;
  EXPECT_EQ(wave_lib::unit_discharge(3, 2, 3, 2), 0.0f);
  w.dtot(3, 2) = 0.001f;
  w.dtot(2, 2) = 3.0f;
  EXPECT_EQ(wave_lib::unit_discharge(3, 2, 3, 2), 0.0f);
  // Without currents only structure cells carry a discharge: K g^0.55 H^1.45 T^0.1, K = 0.18, or 2.2 for
  // a breaking cell.
  w.icur = 0;
  w.dtot(3, 2) = 1.0f;
  w.hgt_wav(3, 2) = 2.0f;
  w.per_wav(3, 2) = 10.0f;
  w.ibr_wav(2, 2) = 1;
  w.hgt_wav(2, 2) = 1.0f;
  w.per_wav(2, 2) = 1.0f;
  EXPECT_EQ(wave_lib::unit_discharge(3, 2, 3, 2), 0.0f);
  w.mound_i = {3};
  w.mound_j = {2};
  const double g = std::pow(9.806, 0.55);
  const double q = (0.18 * g * std::pow(2.0, 1.45) * std::pow(10.0, 0.1) + 2.2 * g) / 2.0;
  EXPECT_NEAR(static_cast<double>(wave_lib::unit_discharge(3, 2, 3, 2)), q, 1e-5 * q);
}
