// Transport on telescoping grids: salt carried back and forth across a refinement interface is conserved,
// and the sediment library's budget closes on a channel with a refined band (scour of the bed against the
// boundary fluxes and the change of the suspended load).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "explicit/exp_global_def.h"
#include "explicit/exp_tel.h"
#include "explicit/telescoping/exp_tel_def.h"
#include "explicit/transport/exp_transport_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "salinity/sal_def.h"
#include "sediment/sed_def.h"
#include "test_exp_tel_fixture.h"

namespace zefrin {

namespace {

// The grid-file number of the rectangle whose centre is (x, y).
int file_id(const std::vector<test_tel_rect>& r, double x, double y) {
  for (std::size_t n = 0; n < r.size(); ++n)
    if (std::fabs(r[n].x0 + 0.5 * r[n].dx - x) < 1e-6 && std::fabs(r[n].y0 + 0.5 * r[n].dy - y) < 1e-6)
      return static_cast<int>(n + 1);
  ADD_FAILURE() << "no rectangle at " << x << ", " << y;
  return 0;
}

}  // namespace

// The channel of the Cartesian sediment test (a river of 1 m^2/s over sand 1 m deep, a level string at the
// mouth), 60 x 4 cells of 10 m with columns 21 to 40 refined; more cards after the channel's.
class test_exp_tel_channel : public test_exp_tel {
 protected:
  void refined_channel(const std::string& extra) {
    const int ni = 60, nj = 4;
    const std::vector<test_tel_rect> r =
        test_tel_refined(ni, nj, 10.0, [](int i, int) { return i >= 21 && i <= 40; }, [](double, double) { return 1.0; });
    test_tel(r);
    std::vector<int> west, east;
    for (int j = 1; j <= nj; ++j) {
      west.push_back(file_id(r, 5.0, 10.0 * j - 5.0));
      east.push_back(file_id(r, 595.0, 10.0 * j - 5.0));
    }
    test_write("s.bid", test_bid_text({west, east}));
    test_setup_tel("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 10 hrs\nDURATION_RAMP 0.05 hrs\nMANNINGS_N_CONSTANT 0.01\n"
                   "BEDSLOPE_COEFFICIENT 0\nCALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\n"
                   "SEDIMENT_GRAIN_SIZE 0.2 mm\nSCHMIDT_NUMBER 1e6\nADAPTATION_LENGTH_TOTAL 100.0 m\n"
                   "TOTAL_LOAD_CORR_FACTOR_CONSTANT 1.0\nSEDIMENT_INFLOW_BC CLEAR_WATER\n"
                   "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n FLUX_BEGIN\n  FLUX_VALUE 40\n  FLUX_UNITS m^3/s/boundary\n"
                   " FLUX_END\nBOUNDARY_END\n"
                   "BOUNDARY_BEGIN\n CELLSTRING s.bid 2\n WSE_BEGIN\n  WSE_VALUE 0\n WSE_END\nBOUNDARY_END\n" +
                   extra);
  }
};

TEST_F(test_exp_tel, salt_crossing_a_refinement_interface_is_conserved) {
  // A closed basin of 30 x 2 cells of 20 m with columns 11 to 20 refined, 2 m deep; 30 ppt west of
  // x = 250 m, fresh east of it; a tilted level sloshes the water across both interfaces.
  test_tel(test_tel_refined(30, 2, 20.0, [](int i, int) { return i >= 11 && i <= 20; }, [](double, double) { return 2.0; }));
  test_setup_tel("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 10 hrs\nDRYING_DEPTH 0.05 m\nEDDY_VISCOSITY_CONSTANT 1.0\n"
                 "CALC_SALINITY ON\nSALINITY_IC 0\nSALINITY_CALC_INTERVAL 5 sec\n");
  test_start_level_tel([](double x, double) { return 0.2 * std::cos(M_PI * x / 600.0); });
  initialize_transport_tel();  // the volumes of the start level
  for (int i = 1; i <= geo_def.ncellsD; ++i) sal_def.sal(i) = geo_def.x(i) < 250.0f ? 30.0f : 0.0f;
  auto salt = [] {
    double s = 0.0;
    for (int i = 1; i <= geo_def.ncells; ++i)
      s += static_cast<double>(sal_def.sal(i)) * exp_transport_def.saltcell(i).vol;
    return s;
  };
  const double s0 = salt();
  test_steps_tel(3000);
  const double s1 = salt();
  std::printf("salt %.9g -> %.9g ppt m^3 (relative %.3g)\n", s0, s1, (s1 - s0) / s0);
  EXPECT_LE(std::fabs(s1 - s0), 1e-6 * s0);
  // Salt reached the fine cells east of the front.
  double fine_east = 0.0;
  for (int i = 1; i <= geo_def.ncells; ++i)
    if (exp_tel_def.dx(i) < 15.0f && geo_def.x(i) > 300.0f) fine_east = std::max(fine_east, static_cast<double>(sal_def.sal(i)));
  EXPECT_GT(fine_east, 1.0);
}

// label: simulation
TEST_F(test_exp_tel_channel, sediment_budget_closes_across_a_refined_band) {
  refined_channel("");
  const sed_def_t& s = sed_def;
  const exp_transport_def_t& tr = exp_transport_def;
  const exp_tel_def_t& t = exp_tel_def;
  const exp_global_def_t& e = exp_global_def;
  const int nc = geo_def.ncells;
  sed_def.scalemorph = 0.0f;
  test_steps_tel(4000);
  sed_def.scalemorph = 1.0f;
  auto suspended = [&] {
    double m = 0.0;
    for (int i = 1; i <= nc; ++i)
      if (e.activity(i, 3)) m += static_cast<double>(s.Ctk(i, 1)) * static_cast<double>(tr.adsscell(i).vol);
    return m;
  };
  const double solid_mass = (1.0 - static_cast<double>(s.poro)) * static_cast<double>(s.rhosed);
  const double m0 = suspended();
  double inflow = 0.0, bed = 0.0;
  auto advanced = [&](int c) { return c >= 1 && c <= nc && e.activity(c, 3); };
  test_steps_tel(4000, [&](int) {
    for (int i = 1; i <= nc; ++i)
      if (e.activity(i, 3)) bed += static_cast<double>(s.dzb(i)) * t.dx(i) * t.dy(i) * solid_mass;
    // The face fluxes of the interval just taken, at faces with one advanced cell.
    for (int f = 1; f <= t.nfacex; ++f) {
      const bool ea = advanced(t.fxcells(1, f)), wa = advanced(t.fxcells(2, f));
      if (ea != wa) inflow += (ea ? 1.0 : -1.0) * static_cast<double>(t.fxtrans(f)) * static_cast<double>(e.dt);
    }
    for (int f = 1; f <= t.nfacey; ++f) {
      const bool na = advanced(t.fycells(1, f)), sa = advanced(t.fycells(2, f));
      if (na != sa) inflow += (na ? 1.0 : -1.0) * static_cast<double>(t.fytrans(f)) * static_cast<double>(e.dt);
    }
  });
  const double dm = suspended() - m0;
  std::printf("bed %.7g kg, boundary flux %.7g kg, suspended change %.7g kg\n", bed, inflow, dm);
  EXPECT_LT(bed, 0.0);  // clear water scours
  EXPECT_NEAR(bed, inflow - dm, 1e-4 * std::fabs(bed));
}

TEST_F(test_exp_tel_channel, the_sediment_budget_report_closes_across_a_refined_band) {
  // Two sizes, intervals of 5 steps, the bed moving from 0.05 h: one report an interval, and it closes.
  refined_channel("MULTIPLE_GRAIN_SIZES 2 0.15 0.4\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 1 1\nSED_TRAN_CALC_INTERVAL 2.5\n"
                         "MORPH_START_TIME 0.05 hrs\nGLOBAL_SEDIMENT_BUDGET ON\n");
  test_steps_tel(400);
  test_take_log();
  test_steps_tel(50);
  const std::string log = test_take_log();
  int reports = 0;
  for (std::size_t at = log.find("Sediment Balance Volumes"); at != std::string::npos;
       at = log.find("Sediment Balance Volumes", at + 1))
    ++reports;
  EXPECT_EQ(reports, 10);
  for (const std::string label : {" Current       ", " Cumulative    "}) {
    const std::size_t at = log.rfind("\n" + label);
    ASSERT_NE(at, std::string::npos) << label;
    std::istringstream line(log.substr(at + 1 + label.size(), 60));
    std::vector<double> v;
    for (double x; v.size() < 6 && line >> x;) v.push_back(x);
    ASSERT_EQ(v.size(), 6u) << label;
    std::printf("%s erosion %.3e balance %.3e (%.3e %%)\n", label.c_str(), v[2], v[4], v[5]);
    EXPECT_LT(v[2], 0.0) << label;
    EXPECT_LT(std::fabs(v[5]), 5e-3) << label;  // measured 1.4e-3 %
  }
}

}  // namespace zefrin
