// The wave results in the ORVID file, read back by h5py (an outside reader of the HDF5 layout).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "main/zefrin_def.h"
#include "test_wave_fixture.h"
#include "utilities/run_stopped.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

// Runs a python3 snippet with h5py on "w.h5" as f and returns what it prints.
std::string h5py(const std::string& body) {
  const std::string cmd = "/usr/bin/python3 -c \"import h5py, numpy as np\nf = h5py.File('w.h5', 'r')\n" + body +
                          "\" 2>&1";
  std::FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (p != nullptr && std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
  if (p != nullptr) pclose(p);
  return out;
}

// A 3 x 2 grid run with corner imod: the local frame is 2 x 3 for corners 1 and 3. Local cell (il, jl)
// holds 10 il + jl as its height, so every value names the local cell it came from.
void pass(int imod, int stamp, float azim) {
  wave_def_t& w = wave_def;
  w.imod = imod;
  w.NI = 3;
  w.NJ = 2;
  w.turned = imod % 2 == 1;
  if (w.turned) std::swap(w.NI, w.NJ);
  w.azim_wav = azim;
  w.wave_index = stamp;
  for (auto* a : {&w.hgt_wav, &w.per_wav, &w.dir_wav, &w.fx_wav, &w.fy_wav, &w.diss_wav}) a->allocate(4, 4);
  w.ibr_wav.allocate(4, 4);
  for (int il = 1; il <= 3; ++il) {
    for (int jl = 1; jl <= 3; ++jl) {
      w.hgt_wav(il, jl) = static_cast<float>(10 * il + jl);
      w.per_wav(il, jl) = 8.0f;
      w.dir_wav(il, jl) = 30.0f;
      w.fx_wav(il, jl) = 1.0f;
      w.fy_wav(il, jl) = 0.0f;
      w.diss_wav(il, jl) = 0.5f;
      w.ibr_wav(il, jl) = 1;
    }
  }
  wave_lib::orvidout();
}

}  // namespace

using wave_orvid = test_wave_fixture;

TEST_F(wave_orvid, corners_times_and_an_old_file_replaced) {
  wave_def = wave_def_t{};
  zefrin_def.noptset = optset_wave_only;  // the wave model alone
  wave_def.orvidfile = "w.h5";
  test_write("w.h5", "an old file of another run");
  wave_def.itms = 1;
  pass(1, 3, 0.0f);
  wave_def.itms = 2;
  pass(0, 6, 0.0f);
  wave_def.itms = 3;
  pass(1, 9, 0.0f);
  // Grid cell (1, 1) is value 1 and (3, 2) value 6: corner 1 reads local (1, 3) and (2, 1).
  const std::string out = h5py(
      "g = f['Dataset']\n"
      "print(sorted(g.keys()))\n"
      "t = g['Height/Times'][:]\n"
      "v = g['Height/Values'][:]\n"
      "print(v.shape[0], list(t))\n"
      "print(v[0][0], v[0][5], v[1][0], v[1][5])\n");
  EXPECT_NE(out.find("['Direction', 'Height', 'Period', 'Wave']"), std::string::npos) << out;
  EXPECT_NE(out.find("3 [3.0, 6.0, 9.0]"), std::string::npos) << out;
  EXPECT_NE(out.find("13.0 21.0 11.0 32.0"), std::string::npos) << out;
}

TEST_F(wave_orvid, corner_two_turns_stresses_by_the_corner_and_directions_by_the_azimuth) {
  wave_def = wave_def_t{};
  zefrin_def.noptset = optset_wave_only;  // the wave model alone
  wave_def.orvidfile = "w.h5";
  wave_def.itms = 1;
  wave_def.irs = 1;
  wave_def.ibk = 3;  // above 2 writes the dissipation, as 2 does
  pass(2, 1, 20.0f);
  const std::string out = h5py(
      "g = f['Dataset']\n"
      "print(sorted(g.keys()))\n"
      "print(g['Height/Values'][0][0], g['Direction/Values'][0][0], g['Breaking_Dissipation/Values'][0][0])\n"
      "r = g['RadStress/Values'][0][0]\n"
      "print('%.5f %.5f' % (r[0], r[1]))\n"
      "w = g['Wave/Values'][0][0]\n"
      "print('%.4f %.4f' % (w[0], w[1]))\n");
  EXPECT_NE(out.find("'Breaking_Dissipation'"), std::string::npos) << out;
  EXPECT_NE(out.find("'RadStress'"), std::string::npos) << out;
  // Grid cell (1, 1) is local (3, 2) with corner 2; 30 + 20 degrees.
  EXPECT_NE(out.find("32.0 50.0 0.5"), std::string::npos) << out;
  // (1, 0) turned by 200 degrees.
  EXPECT_NE(out.find("-0.93969 -0.34202"), std::string::npos) << out;
  // 32 (cos 50, sin 50).
  EXPECT_NE(out.find("20.5692 24.5134"), std::string::npos) << out;
}

TEST_F(wave_orvid, date_codes_count_hours_from_the_first_date_across_ten_days) {
  wave_def = wave_def_t{};
  zefrin_def.noptset = optset_wave_only;  // the wave model alone
  wave_def_t& w = wave_def;
  w.itms = 1;
  w.wave_date = 16070;  // 2016-07-09 12:00
  w.wave_index = 91200;
  EXPECT_EQ(wave_lib::orvid_step_hours(), 0.0);
  w.itms = 2;
  w.wave_date = 16071;  // 2016-07-10 06:30, where the last five digits start again from 0
  w.wave_index = 630;
  EXPECT_DOUBLE_EQ(wave_lib::orvid_step_hours(), 18.5);
  w.wave_date = 0;
  w.wave_index = 17;
  EXPECT_EQ(wave_lib::orvid_step_hours(), 17.0);
}

TEST_F(wave_orvid, a_folder_that_cannot_be_written_stops_the_run) {
  wave_def = wave_def_t{};
  zefrin_def.noptset = optset_wave_only;  // the wave model alone
  wave_def.orvidfile = "no_such_folder/w.h5";
  wave_def.itms = 1;
  try {
    pass(0, 1, 0.0f);
    FAIL() << "the run went on";
  } catch (const run_stopped& e) {
    EXPECT_STREQ(e.what(), "Could not write wave output file: no_such_folder/w.h5");
  }
}
