// Salinity of the explicit solver: the salt of a closed basin with a front, a dry patch and a culvert is
// kept, a uniform field stays uniform, a dry cell takes no salt by diffusion, a river with its salinity
// string brings Q S t of salt whatever the salinity interval, rain dilutes, and the bits do not depend on
// the thread count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "explicit/exp_global_def.h"
#include "explicit/boundaries/exp_structures_def.h"
#include "explicit/transport/exp_transport_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "orvid.h"
#include "salinity/sal_def.h"
#include "test_exp_fixture.h"

namespace zefrin {

namespace {

// Salt over the computed cells (ppt m^3), from the volumes the salinity refers to.
double salt(int first = 1, int last = 0) {
  const exp_transport_def_t& tr = exp_transport_def;
  if (last == 0) last = geo_def.ncells;
  double s = 0.0;
  for (int i = first; i <= last; ++i)
    if (exp_global_def.activity(i, 3)) s += static_cast<double>(sal_def.sal(i)) * tr.saltcell(i).vol;
  return s;
}

// An ORVID boundary-ID file: each group holds its cells and a constant salinity series.
void test_salt_bid(const std::string& file, const std::vector<std::pair<std::string, std::vector<int>>>& groups,
                   const std::vector<float>& salinity) {
  orvid::ov_err_t err = 0;
  hid_t f = -1;
  orvid::ov_create_file(file, true, f, err);
  ASSERT_GE(err, 0);
  for (std::size_t k = 0; k < groups.size(); ++k) {
    hid_t g = -1;
    orvid::ov_create_generic_group(f, groups[k].first, g, err);
    ASSERT_GE(err, 0);
    const std::vector<int>& c = groups[k].second;
    orvid::ov_write_property_int(g, "Cells", static_cast<int>(c.size()), c, 0, err);
    const std::vector<float> t = {0.0f, 1000.0f}, v = {salinity[k], salinity[k]};
    orvid::ov_write_property_float(g, "Sal_Times", 2, t, 0, err);
    orvid::ov_write_property_float(g, "Salinity", 2, v, 0, err);
    orvid::ov_close_group(g, err);
  }
  orvid::ov_close_file(f, err);
}

class test_exp_salt : public test_exp {
 protected:
  static constexpr int ni = 24, nj = 6;
  static constexpr double dx = 10.0;
  // Two ponds of 11 by 6 cells 2 m deep on either side of a wall (column 12), joined by a culvert from
  // (6, 3) to (18, 3); a raised dry patch (+1 m) in the north-west corner. The west pond stands 0.2 m
  // above the east one and sloshes in its first 6 columns; salinity by sal(x, y) (the patch gets 5 ppt).
  void test_basin(const std::function<float(double, double)>& sal, int threads = 1) {
    test_force_threads(threads);
    test_cart(ni, nj, dx, dx, [](int i, int j) {
      if (i == 12) return -999.0;
      return i <= 3 && j >= 5 ? -1.0 : 2.0;
    });
    test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 10 hrs\nDRYING_DEPTH 0.05 m\nEDDY_VISCOSITY_CONSTANT 1.0\n"
               "CALC_SALINITY ON\nSALINITY_IC 0\n"
               "STRUCT_CUL 1 " + std::to_string((3 - 1) * ni + 6) + " " + std::to_string((3 - 1) * ni + 18) +
               "\nSTRUCT_CUL_INVERT -1.5\nSTRUCT_CUL_DIA 0.3\nSTRUCT_CUL_LEN 20\n");
    test_start_level([](double x, double) { return x < 60.0 ? 0.2 : x < 110.0 ? 0.1 : -0.3; });
    initialize_transport();  // the volumes of the start level
    for (int i = 1; i <= geo_def.ncellsD; ++i) {
      const bool patch = geo_def.zb(i) > 0.5f;
      sal_def.sal(i) = patch ? 5.0f : sal(static_cast<double>(geo_def.x(i)), static_cast<double>(geo_def.y(i)));
    }
  }
};

}  // namespace

// label: simulation
TEST_F(test_exp_salt, closed_basin_keeps_its_salt_and_the_dry_patch_takes_none) {
  test_basin([](double x, double) { return x < 60.0 ? 30.0f : x < 120.0 ? 10.0f : 0.0f; });
  const double s0 = salt();
  const double east0 = salt(geo_def.full2active(13), geo_def.ncells);
  test_steps(10000);
  const double s1 = salt();
  std::printf("salt %.9g -> %.9g ppt m^3 (relative %.3g), east pond %.6g -> %.6g\n", s0, s1, (s1 - s0) / s0, east0,
              salt(geo_def.full2active(13), geo_def.ncells));
  EXPECT_LE(std::fabs(s1 - s0), 1e-6 * s0);
  // The culvert carried salt into the fresh east pond.
  EXPECT_GT(salt(geo_def.full2active(13), geo_def.ncells), 1.0);
  // The patch stayed dry beside salt water and kept its own salinity.
  for (int i = 1; i <= geo_def.ncells; ++i)
    if (geo_def.zb(i) > 0.5f) {
      EXPECT_EQ(flow_def.iwet(i), 0);
      EXPECT_EQ(sal_def.sal(i), 5.0f) << i;
    }
  // The front moved and spread: the water between the two fresher and saltier parts is mixed.
  EXPECT_GT(sal_def.sal(geo_def.full2active(2 * ni + 6)), 10.5f);
}

TEST_F(test_exp_salt, uniform_salinity_stays_uniform) {
  test_basin([](double, double) { return 30.0f; });
  for (int i = 1; i <= geo_def.ncellsD; ++i) sal_def.sal(i) = 30.0f;
  test_steps(2000);
  double worst = 0.0;
  for (int i = 1; i <= geo_def.ncells; ++i) worst = std::max(worst, std::fabs(sal_def.sal(i) - 30.0));
  std::printf("largest departure from 30 ppt: %.3g\n", worst);
  EXPECT_LE(worst, 30.0 * 2e-6);
}

// label: simulation
TEST_F(test_exp_salt, same_bits_with_1_and_4_threads) {
  std::vector<float> sal[2];
  for (int t : {1, 4}) {
    test_reset_keeping_log();
    test_basin([](double x, double) { return x < 60.0 ? 30.0f : x < 120.0 ? 10.0f : 0.0f; }, t);
    exp_global_def.dtsal = 3.0f;
    test_steps(400);
    sal[t == 4] = std::vector<float>(sal_def.sal.begin(), sal_def.sal.end());
  }
  EXPECT_EQ(sal[0], sal[1]);
}

// A river of 6 m^3/s at 10 ppt enters a fresh channel of 60 by 3 cells of 10 m, 2 m deep, open to a
// level string at its other end; before the salt reaches that end the channel holds Q S t of salt. A river
// at the east end enters through the west faces of ghost cells, whose sums and fluxes are kept apart.
TEST_F(test_exp_salt, river_brings_q_s_t_of_salt_whatever_the_interval) {
  struct row {
    const char* card;
    int steps;  // a whole number of intervals
    bool east;  // the river at the east end, the sea at the west
  };
  for (const row& r : {row{"", 90, false}, row{"SALINITY_CALC_INTERVAL 2.5\n", 90, false},
                       row{"SALINITY_CALC_INTERVAL 0.5\n", 40, false}, row{"SALINITY_CALC_INTERVAL 2.5\n", 90, true}}) {
    test_reset_keeping_log();
    const int n = 60;
    test_cart(n, 3, 10.0, 10.0, [](int, int) { return 2.0; });
    std::vector<int> west, east;
    for (int j = 1; j <= 3; ++j) {
      west.push_back((j - 1) * n + 1);
      east.push_back((j - 1) * n + n);
    }
    test_salt_bid(test_path("bid.h5"), {{"River", r.east ? east : west}, {"Sea", r.east ? west : east}}, {10.0f, 0.0f});
    test_setup(std::string("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nDURATION_RAMP 0 hrs\nCALC_SALINITY ON\n"
                           "SALINITY_IC 0\n") + r.card +
               "BOUNDARY_BEGIN\n CELLSTRING \"bid.h5\" \"River\"\n FLUX_BEGIN\n  FLUX_VALUE 6\n"
               "  FLUX_UNITS m^3/s/boundary\n FLUX_END\nBOUNDARY_END\n"
               "BOUNDARY_BEGIN\n CELLSTRING \"bid.h5\" \"Sea\"\n WSE_BEGIN\n  WSE_VALUE 0\n WSE_END\nBOUNDARY_END\n");
    ASSERT_EQ(sal_def.nsalstr, 2);
    EXPECT_TRUE(exp_transport_def.salcells(1).paired);
    EXPECT_FALSE(exp_transport_def.salcells(2).paired);
    EXPECT_GT(exp_transport_def.salcells(1).cells(1), geo_def.ncells);  // the ghosts beyond the river
    test_steps(r.steps);
    const double want = 10.0 * 6.0 * r.steps;
    std::printf("%s%s salt %.7g, Q S t %.7g\n", r.card, r.east ? " (east)" : "", salt(), want);
    EXPECT_NEAR(salt(), want, 1e-5 * want) << r.card << r.east;
    EXPECT_EQ(exp_transport_def.dtsalacc, 0.0f) << r.card << r.east;
  }
}

TEST_F(test_exp_salt, hourly_rain_dilutes_every_wet_cell) {
  // A basin of 5 by 5 cells of 100 m holding 0.5 m (5000 m^3 a cell) of 30 ppt water at rest; 0.01 m of
  // rain in the first hour, applied once the rain clock passes the hour (step 362 of 10 s).
  test_cart(5, 5, 100.0, 100.0, [](int, int) { return 0.5; });
  test_write("rain.txt", "0.01 0.0\n0.0 0.0\n");
  test_setup("HYDRO_TIMESTEP 10 sec\nDURATION_RUN 2 hrs\nCALC_SALINITY ON\nSALINITY_IC 30\nRF_FILENAME rain.txt\n");
  const double s0 = salt();
  test_steps(361);
  EXPECT_EQ(sal_def.sal(13), 30.0f);
  test_steps(1);
  for (int i = 1; i <= geo_def.ncells; ++i) {
    EXPECT_FLOAT_EQ(sal_def.sal(i), 30.0f * 50.0f / 51.0f) << i;
    EXPECT_NEAR(exp_transport_def.saltcell(i).vol, 5100.0, 1e-2) << i;
  }
  EXPECT_NEAR(salt(), s0, 1e-6 * s0);
}

TEST(exp_rain_salt, rain_dilutes_the_salt_it_falls_on) {
  // 0.01 m on a 10 m by 10 m cell holding 50 m^3 at 30 ppt.
  double vol = 50.0;
  EXPECT_FLOAT_EQ(exp_rain_dilute_k(30.0f, vol, 0.01f, 100.0f), 30.0f * 50.0f / 51.0f);
  EXPECT_NEAR(vol, 51.0, 1e-6);
  // Evaporation concentrates it.
  vol = 50.0;
  EXPECT_FLOAT_EQ(exp_rain_dilute_k(30.0f, vol, -0.01f, 100.0f), 30.0f * 50.0f / 49.0f);
}

}  // namespace zefrin
