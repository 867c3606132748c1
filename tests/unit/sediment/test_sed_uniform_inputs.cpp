// Per-cell inputs that hold one value in every cell (d50, epsvk, Manning's n and the drag coefficient): the
// one-size terms find them as they start and read the value once, with the bits of reading it in every cell.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "sediment/beta_lib.h"
#include "sediment/sed_def.h"
#include "sediment/sed_step.h"
#include "sediment/test_sed_basin.h"
#include "sediment/test_sed_gyre.h"
#include "test_threads.h"

namespace zefrin {
namespace {

const char* const vanrijn = "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\nSEDIMENT_GRAIN_SIZE 0.2 mm\n";

class test_sed_uniform_inputs : public test_sed_basin {};

// The terms of uniform inputs on 4 threads (each read once) against the terms of the same inputs with the
// last cell's value of one of them (or of all) changed, on 1 thread (that input read in every cell), to
// the bit in every other cell: a gyre over a sloping bed (still and moving cells, a dry one), for the
// hiding forms with and without the median, both profiles, and inputs of drag and mixing either real or 0
// (no roughness exponent, the mixing coefficient's floor).
TEST_F(test_sed_uniform_inputs, one_size_terms_read_once_with_the_bits_of_every_cell) {
  basin(20, 20, 50.0, [](int c, int r) { return 0.3 + 0.2 * c + 0.1 * r; }, vanrijn);
  test_sed_gyre(1000.0, 50.0);
  flow_def.iwet(17) = 0;
  sed_def_t& s = sed_def;
  fric_def_t& fr = fric_def;
  const int nc = geo_def.ncells;
  const std::vector<array2<float>*> tables = {&s.varsigma, &s.CtstarP, &s.rsk, &s.btk, &s.bsk, &s.ubk};
  // The outputs of every cell but the last.
  auto outputs = [&](int threads) {
    for (auto* a : tables) *a = -7.0f;
    s.varsigma = 1.0f;
    s.alphat = -7.0f;
    test_force_threads(threads);
    EXPECT_TRUE(sed_one_size_terms(200.0f));
    test_force_threads(1);
    std::vector<float> o;
    for (int i = 1; i < nc; ++i) {
      for (auto* a : tables) o.push_back((*a)(i, 1));
      o.push_back(s.alphat(i));
    }
    return o;
  };
  struct inputs {
    float man, cf, eps;
  };
  auto uniform = [&](const inputs& in) {
    s.d50 = s.diam(1);
    fr.coefman = in.man;
    fr.cfrict = in.cf;
    s.epsvk = in.eps;
  };
  auto other = [](float v, float none) { return v > 0.0f ? 1.1f * v : none; };
  for (const inputs& in : {inputs{0.025f, 0.003f, 0.01f}, inputs{0.0f, 0.0f, 0.0f}}) {
    for (int ibt : {1, 2}) {
      s.ibt = ibt;
      beta_lib::bs_init();
      for (int hiding : {0, 2, 3}) {
        s.ihidexpform = hiding;
        uniform(in);
        const std::vector<float> once = outputs(4);
        for (int set = 0; set < 5; ++set) {
          SCOPED_TRACE("n " + std::to_string(in.man) + " profile " + std::to_string(ibt) + " hiding " +
                       std::to_string(hiding) + " input " + std::to_string(set));
          uniform(in);
          if (set == 0 || set == 4) s.d50(nc) = 1.5f * s.diam(1);
          if (set == 1 || set == 4) fr.coefman(nc) = other(in.man, 0.02f);
          if (set == 2 || set == 4) fr.cfrict(nc) = other(in.cf, 0.002f);
          if (set == 3 || set == 4) s.epsvk(nc, 1) = other(in.eps, 0.005f);
          const std::vector<float> each = outputs(1);
          ASSERT_EQ(once.size(), each.size());
          std::size_t differ = 0;
          for (std::size_t k = 0; k < each.size(); ++k)
            if (std::memcmp(&once[k], &each[k], sizeof(float)) != 0) ++differ;
          EXPECT_EQ(differ, 0u);
        }
      }
    }
  }
  int moving = 0;
  for (int i = 1; i <= nc; ++i) moving += s.rsk(i, 1) > 0.0f ? 1 : 0;
  EXPECT_GT(moving, 0);
  EXPECT_LT(moving, nc - 1);
}

}  // namespace
}  // namespace zefrin
