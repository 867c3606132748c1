// The breaking file's blocks, text for text: flags five columns wide and sixteen to a line in grid order
// for every origin corner, or dissipation rows of free-format numbers; a zero is never written "-0" there
// nor in the radiation-stress file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "main/zefrin_def.h"
#include "test_wave_fixture.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

constexpr int ni = 17, nj = 2;

class wave_breaking_file : public test_wave_fixture {
 protected:
  // A 17 x 2 grid in the local frame of corner imod; cell (I, J) of the grid is local cell at(I, J).
  void start(int imod, int ibk) {
    wave_def = wave_def_t{};
    zefrin_def.noptset = optset_wave_only;
    wave_def_t& w = wave_def;
    wave_lib::allocate_grid(ni, nj);
    wave_lib::march_allocate();
    w.imod = imod;
    w.turned = imod % 2 == 1;
    w.NI = w.turned ? nj : ni;
    w.NJ = w.turned ? ni : nj;
    w.imax = w.NI;
    w.jmax = w.NJ;
    w.depmax = 5.0f;
    w.ibk = ibk;
    w.wave_index = 7;
    w.dvar_col.fill(1);  // depth varies: no alongshore fill
    w.brk_out.reset(std::fopen("break", "w"));
  }
  static std::pair<int, int> at(int imod, int ig, int jg) {
    const int il[4] = {ig, jg, ni + 1 - ig, nj + 1 - jg};
    const int jl[4] = {jg, ni + 1 - ig, nj + 1 - jg, ig};
    return {il[imod], jl[imod]};
  }
  std::string finish() {
    wave_lib::outfile();
    wave_def.brk_out.reset();
    return test_read("break");
  }
};

}  // namespace

TEST_F(wave_breaking_file, flags_sixteen_to_a_line_in_grid_order_for_every_corner) {
  // Cell (I, J) breaks where I + J is a multiple of 3 (flag 1), or carries 12 in row 2, column 17.
  const std::string golden =
      "       7\n"
      "    1    0    0    1    0    0    1    0    0    1    0    0    1    0    0    1\n"
      "   12\n"
      "    0    1    0    0    1    0    0    1    0    0    1    0    0    1    0    0\n"
      "    1\n";
  for (int imod = 0; imod <= 3; ++imod) {
    start(imod, 1);
    for (int jg = 1; jg <= nj; ++jg) {
      for (int ig = 1; ig <= ni; ++ig) {
        const auto [il, jl] = at(imod, ig, jg);
        wave_def.ibr_wav(il, jl) = (ig + jg) % 3 == 0 ? 1 : 0;
      }
    }
    const auto [il, jl] = at(imod, 17, 2);
    wave_def.ibr_wav(il, jl) = 12;
    EXPECT_EQ(finish(), golden) << "imod " << imod;
  }
}

TEST_F(wave_breaking_file, dissipation_rows_and_no_negative_zero) {
  // ibk 2: one free-format row per grid row; cell (I, J) dissipates -(I / 4 + J), (2, 1) a negative zero.
  start(2, 2);
  std::string golden = "       7\n";
  for (int jg = nj; jg >= 1; --jg) {
    for (int ig = 1; ig <= ni; ++ig) {
      const auto [il, jl] = at(2, ig, jg);
      const float d = ig == 2 && jg == 1 ? -0.0f : -(static_cast<float>(ig) / 4.0f + static_cast<float>(jg));
      wave_def.diss_wav(il, jl) = d;
      char buf[32];
      std::snprintf(buf, sizeof buf, " %g", static_cast<double>(d == 0.0f ? 0.0f : d));
      golden += buf;
    }
    golden += '\n';
  }
  EXPECT_EQ(finish(), golden);
  EXPECT_NE(golden.find(" -1.25 0 -1.75 "), std::string::npos);

  // The radiation-stress pair of a zero forcing turned by corner 2 is "0 0".
  wave_def.irs = 1;
  wave_def.rads_out.reset(std::fopen("rads", "w"));
  wave_lib::rads_block();
  wave_def.rads_out.reset();
  const std::string rads = test_read("rads");
  EXPECT_EQ(rads.find("-0"), std::string::npos) << rads;
  EXPECT_EQ(rads.substr(0, 14), "       7\n 0 0 ");
}
