// The explicit solver's driver of the sediment library: clear water entering a channel over sand takes up
// sediment towards the capacity along the discrete adaptation profile, the sediment budget closes, the
// boundary values of the strings, the intervals, and the same bits with 1 and 4 threads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "boundaries/test_bnd_h5.h"
#include "explicit/exp_global_def.h"
#include "explicit/boundaries/exp_structures_def.h"
#include "explicit/transport/exp_transport_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"
#include "steering/wave_flowgrid_def.h"
#include "test_exp_fixture.h"

namespace zefrin {

namespace {

std::vector<int> column(int ni, int nj, int i) {
  std::vector<int> c;
  for (int j = 1; j <= nj; ++j) c.push_back((j - 1) * ni + i);
  return c;
}
std::vector<int> row(int ni, int j) {
  std::vector<int> c;
  for (int i = 1; i <= ni; ++i) c.push_back((j - 1) * ni + i);
  return c;
}

// A river of 1 m^2/s enters a channel of ni by 3 cells of 10 m over a flat sand bed 1 m deep at the west
// end and leaves through a level string at the east end: van Rijn, 0.2 mm, no diffusion, adaptation length
// 100 m, btk 1, no bed-slope term, clear water at the inflow.
class test_exp_sed : public test_exp {
 protected:
  static constexpr int ni = 60, nj = 3;
  void test_channel(const std::string& extra, int threads = 1) {
    test_force_threads(threads);
    test_cart(ni, nj, 10.0, 10.0, [](int, int) { return 1.0; });
    test_write("s.bid", test_bid_text({column(ni, nj, 1), column(ni, nj, ni)}));
    test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 10 hrs\nDURATION_RAMP 0.05 hrs\nMANNINGS_N_CONSTANT 0.01\nBEDSLOPE_COEFFICIENT 0\n"
               "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\nSEDIMENT_GRAIN_SIZE 0.2 mm\n"
               "SCHMIDT_NUMBER 1e6\nADAPTATION_LENGTH_TOTAL 100.0 m\nTOTAL_LOAD_CORR_FACTOR_CONSTANT 1.0\n"
               "SEDIMENT_INFLOW_BC CLEAR_WATER\n" + extra +
               "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n FLUX_BEGIN\n  FLUX_VALUE 30\n  FLUX_UNITS m^3/s/boundary\n"
               " FLUX_END\nBOUNDARY_END\n"
               "BOUNDARY_BEGIN\n CELLSTRING s.bid 2\n WSE_BEGIN\n  WSE_VALUE 0\n WSE_END\nBOUNDARY_END\n");
  }
  // Mean over the rows of column i of a per-cell, per-class array.
  static double row_mean(const array2<float>& a, int i) {
    double s = 0.0;
    for (int j = 1; j <= nj; ++j) s += a(geo_def.full2active((j - 1) * ni + i), 1);
    return s / nj;
  }
};

}  // namespace

// label: simulation
TEST_F(test_exp_sed, clear_water_approaches_the_capacity_and_the_budget_closes) {
  test_channel("");
  const sed_def_t& s = sed_def;
  const exp_transport_def_t& tr = exp_transport_def;
  const exp_global_def_t& e = exp_global_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  // Spin the flow and the load up without moving the bed, then keep the budget of the advanced cells: suspended load
  // (C V), bed (dz A (1 - porosity) rhos) and the flux through the faces to the strings' cells.
  sed_def.scalemorph = 0.0f;
  test_steps(3000);
  sed_def.scalemorph = 1.0f;
  auto suspended = [&] {
    double m = 0.0;
    for (int i = 1; i <= nc; ++i)
      if (e.activity(i, 3)) m += static_cast<double>(s.Ctk(i, 1)) * static_cast<double>(tr.adsscell(i).vol);
    return m;
  };
  // The bed change of each interval as the library computed it (the bed itself is stored in 4 bytes, and
  // adding a change of 1e-5 m a second to it rounds each by up to 0.6 %).
  const double solid_mass = (1.0 - static_cast<double>(s.poro)) * static_cast<double>(s.rhosed);
  const double m0 = suspended();
  double inflow = 0.0;
  double bed = 0.0;
  test_steps(6000, [&](int) {
    for (int i = 1; i <= nc; ++i)
      if (e.activity(i, 3)) bed += static_cast<double>(s.dzb(i)) * g.dx(i) * g.dy(i) * solid_mass;
    // One interval a step: the face fluxes of the interval just taken.
    for (int i = 1; i <= nc; ++i) {
      if (!e.activity(i, 3)) continue;
      const int w = g.cell2cell(4, i), so = g.cell2cell(3, i), ea = g.cell2cell(2, i), n = g.cell2cell(1, i);
      auto out = [&](int c) { return c > nc || !e.activity(c, 3); };
      double f = 0.0;
      if (out(w)) f += tr.trqx(i);
      if (out(so)) f += tr.trqy(i);
      if (out(ea)) f -= tr.trqx(ea);
      if (out(n)) f -= tr.trqy(n);
      inflow += f * static_cast<double>(e.dt);
    }
  });
  const double dm = suspended() - m0;
  std::printf("bed %.7g kg, boundary flux %.7g kg, suspended change %.7g kg\n", bed, inflow, dm);
  EXPECT_LT(bed, 0.0);  // clear water scours
  EXPECT_NEAR(bed, inflow - dm, 1e-4 * std::fabs(bed));

  // The steady discrete adaptation of upwind transport with the exchange alphat ws (C* - C), alphat ws =
  // U h / L: C_n = (C_(n-1) + r C*_n) / (1 + r), r = dx / L = 0.1, from clear water (C_0 = 0), with the
  // capacity C*_n of each column (the flow speeds up towards the mouth).
  double c = 0.0, worst = 0.0, cmax = 0.0;
  for (int i = 1; i <= 55; ++i) {
    const double cs = row_mean(s.CtstarP, i);
    c = (c + 0.1 * cs) / 1.1;
    worst = std::max(worst, std::fabs(row_mean(s.Ctk, i) - c) / cs);
    cmax = std::max(cmax, cs);
  }
  std::printf("C* up to %.5g kg/m^3, largest departure from the adaptation profile %.3g %% of C*\n", cmax,
              100.0 * worst);
  EXPECT_GT(cmax, 0.05);
  EXPECT_LE(worst, 0.01);
  // Downstream the water nears its capacity (which still grows along the channel).
  EXPECT_LT(row_mean(s.Ctk, 5) / row_mean(s.CtstarP, 5), 0.5);
  EXPECT_GT(row_mean(s.Ctk, 55) / row_mean(s.CtstarP, 55), 0.9);
}

namespace {

// The sediment of each class in the water of the advanced cells (kg), and through the faces between them
// and the other cells in the interval just taken (kg, into the advanced cells): for an interval of one
// step, the step's own discharges, the upwind concentration an advanced cell had before the step and the
// value a boundary cell was given for it. The diffusion is negligible (Schmidt number 1e6).
struct class_budget {
  std::vector<double> held, inflow;
};
class_budget budget_of_step(const std::vector<float>& before) {
  const sed_def_t& s = sed_def;
  const exp_global_def_t& e = exp_global_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells, n = s.nsed;
  const int lb = s.Ctk.lbound(1), nd = s.Ctk.size(1);
  auto advanced = [&](int c) { return c <= nc && e.activity(c, 3); };
  auto conc = [&](int c, int k) {
    return advanced(c) ? before[static_cast<std::size_t>((k - 1) * nd + (c - lb))] : s.Ctk(c, k);
  };
  class_budget b{std::vector<double>(n + 1, 0.0), std::vector<double>(n + 1, 0.0)};
  for (int k = 1; k <= n; ++k)
    for (int i = 1; i <= nc; ++i) {
      if (!advanced(i)) continue;
      b.held[k] += static_cast<double>(s.Ctk(i, k)) * static_cast<double>(exp_transport_def.adsscell(i).vol);
      auto face = [&](int in, int out, float q, float width) {  // q positive from cell in to cell out
        return static_cast<double>(q) * conc(q > 0.0f ? in : out, k) * width * e.dt;
      };
      const int w = g.cell2cell(4, i), so = g.cell2cell(3, i), ea = g.cell2cell(2, i), no = g.cell2cell(1, i);
      if (!advanced(w)) b.inflow[k] += face(w, i, e.qxnew(i), g.dy(i));
      if (!advanced(so)) b.inflow[k] += face(so, i, e.qynew(i), g.dx(i));
      if (!advanced(ea)) b.inflow[k] -= face(i, ea, e.qxnew(ea), g.dy(ea));
      if (!advanced(no)) b.inflow[k] -= face(i, no, e.qynew(no), g.dx(no));
    }
  return b;
}

}  // namespace

// label: simulation
TEST_F(test_exp_sed, two_sizes_loaded_at_capacity_keep_their_bed_and_each_class_balances) {
  // The river brings each class at its capacity: the potential capacity times the class's share of the
  // mixing layer (half each). Down the channel each class stays near its own capacity and the bed near
  // equilibrium; every interval (one step) the bed, the boundary faces and the water balance per class.
  test_channel("MULTIPLE_GRAIN_SIZES 2 0.15 0.4\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 1 1\nSEDIMENT_INFLOW_BC CAPACITY\n"
               "SEDIMENT_INFLOW_LOADING_FACTOR 1\n");
  const sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  sed_def.scalemorph = 0.0f;
  test_steps(3000);
  sed_def.scalemorph = 1.0f;
  const std::vector<float> zb0(g.zb.begin(), g.zb.end());
  const double solid_mass = (1.0 - static_cast<double>(s.poro)) * static_cast<double>(s.rhosed);
  std::vector<float> before(s.Ctk.begin(), s.Ctk.end());
  const class_budget b0 = budget_of_step(before);
  double bed[3] = {0.0, 0.0, 0.0}, in[3] = {0.0, 0.0, 0.0};
  for (int step = 0; step < 3000; ++step) {
    before.assign(s.Ctk.begin(), s.Ctk.end());
    test_steps(1);
    const class_budget b = budget_of_step(before);
    for (int k = 1; k <= 2; ++k) {
      in[k] += b.inflow[k];
      for (int i = 1; i <= nc; ++i)
        if (exp_global_def.activity(i, 3)) bed[k] += static_cast<double>(s.dzbk(i, k)) * g.dx(i) * g.dy(i) * solid_mass;
    }
  }
  const class_budget b1 = budget_of_step(before);
  for (int k = 1; k <= 2; ++k) {
    const double dm = b1.held[k] - b0.held[k];
    std::printf("class %d: bed %.7g kg, boundary flux %.7g kg, suspended change %.7g kg\n", k, bed[k], in[k], dm);
    EXPECT_NEAR(bed[k], in[k] - dm, 1e-4 * std::fabs(bed[k])) << k;
    // Down the channel the load of the class stays near its capacity: the potential capacity grows along
    // the channel as the flow speeds up, and the load lags it, the fine class (slower exchange) by up to 9 %.
    for (int col : {10, 30, 55}) {
      const int i = g.full2active(ni + col);  // middle row
      const float cap = s.CtstarP(i, k) * s.pbk(i, k, 1);
      EXPECT_NEAR(s.Ctk(i, k) / cap, 1.0f, 0.12f) << k << " " << col;
      EXPECT_NEAR(s.pbk(i, k, 1), 0.5f, 0.01f) << k << " " << col;
    }
  }
  float most = 0.0f;
  for (int i = 1; i <= nc; ++i)
    if (exp_global_def.activity(i, 3)) most = std::max(most, std::fabs(g.zb(i) - zb0[static_cast<std::size_t>(i - g.zb.lbound())]));
  std::printf("largest bed change %.3g m\n", most);
  EXPECT_LT(most, 2e-3f);
}

TEST_F(test_exp_sed, sediment_settling_in_a_closed_basin_goes_into_the_bed_over_intervals_of_several_steps) {
  // Still water 1 m deep holding 0.5 kg/m^3 of each class settles (adaptation time 20 s, an interval of
  // 5 steps): what leaves the water of each class is the bed change of the class, interval by interval, the
  // bed moves by the changes the library gives, and the bed layers grow by what the bed gains.
  struct row {
    const char* sizes;
    int classes;
  };
  for (const row& r : {row{"SEDIMENT_GRAIN_SIZE 0.2 mm\n", 1},
                       row{"MULTIPLE_GRAIN_SIZES 2 0.15 0.4\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 1 1\n", 2}}) {
    test_reset_keeping_log();
    test_cart(4, 4, 10.0, 10.0, [](int, int) { return 1.0; });
    test_setup(std::string("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nDURATION_RAMP 0.01 hrs\n"
                           "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\nADAPTATION_TIME_TOTAL 20 s\n"
                           "TOTAL_LOAD_CORR_FACTOR_CONSTANT 1.0\nBEDSLOPE_COEFFICIENT 0\nSCHMIDT_NUMBER 1e6\n"
                           "SED_TRAN_CALC_INTERVAL 5\n") + r.sizes);
    sed_def_t& s = sed_def;
    const geo_def_t& g = geo_def;
    const int nc = g.ncells, n = r.classes;
    ASSERT_EQ(s.nsed, n);
    for (int i = 1; i <= g.ncellsD; ++i)
      for (int k = 1; k <= n; ++k) s.Ctk(i, k) = 0.5f;
    auto held = [&](int k) {
      double m = 0.0;
      for (int i = 1; i <= nc; ++i) m += static_cast<double>(s.Ctk(i, k)) * exp_transport_def.adsscell(i).vol;
      return m;
    };
    auto stack = [&](int i) {
      double t = 0.0;
      for (int l = 1; n > 1 && l <= s.nlay; ++l) t += s.db(i, l);
      return t;
    };
    const double solid_mass = (1.0 - static_cast<double>(s.poro)) * static_cast<double>(s.rhosed);
    std::vector<double> held0(3), bed(3, 0.0), moved(static_cast<std::size_t>(nc) + 1, 0.0), stack0(moved);
    for (int k = 1; k <= n; ++k) held0[k] = held(k);
    const std::vector<float> zb0(g.zb.begin(), g.zb.end());
    for (int i = 1; i <= nc; ++i) stack0[static_cast<std::size_t>(i)] = stack(i);
    test_steps(300, [&](int) {
      if (exp_transport_def.dtsedacc != 0.0f) return;  // the interval has not ended
      for (int i = 1; i <= nc; ++i) {
        moved[static_cast<std::size_t>(i)] += s.dzb(i);
        for (int k = 1; k <= n; ++k)
          bed[k] += static_cast<double>(n > 1 ? s.dzbk(i, k) : s.dzb(i)) * g.dx(i) * g.dy(i) * solid_mass;
      }
    });
    for (int k = 1; k <= n; ++k) {
      const double lost = held0[k] - held(k);
      std::printf("%d classes, class %d: settled %.7g kg, into the bed %.7g kg\n", n, k, lost, bed[k]);
      EXPECT_GT(lost, 0.9 * held0[k]) << k;
      EXPECT_NEAR(bed[k], lost, 1e-4 * lost) << n << " " << k;
    }
    for (int i = 1; i <= nc; ++i) {
      const std::size_t u = static_cast<std::size_t>(i);
      const double rise = static_cast<double>(g.zb(i)) - zb0[u - static_cast<std::size_t>(g.zb.lbound())];
      EXPECT_NEAR(rise, moved[u], 2e-6) << i;
      if (n > 1) {
        EXPECT_NEAR(stack(i) - stack0[u], moved[u], 2e-6) << i;
      }
    }
  }
}

TEST_F(test_exp_sed, the_budget_is_reported_for_every_interval_of_moving_bed_and_closes_per_class) {
  // Clear water over two sizes, intervals of 5 steps, the bed moving from 360 s: one report per interval
  // from then on, none before; the step's rows and the cumulative rows close for each class. (Had the
  // water kept the exchange made with the mixing layer's shares of the interval's start, while the sorting
  // gave the bed the exchange with the new shares, an interval's rows would miss by 1.4e-2 % of the gross
  // volume while the scour starts.)
  test_channel("MULTIPLE_GRAIN_SIZES 2 0.15 0.4\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 1 1\nSED_TRAN_CALC_INTERVAL 5\n"
               "MORPH_START_TIME 0.1 hrs\nGLOBAL_SEDIMENT_BUDGET ON\n");
  test_take_log();
  test_steps(355);
  const std::string title = "Sediment Balance Volumes";
  EXPECT_EQ(test_take_log().find(title), std::string::npos);
  test_steps(50);
  const std::string log = test_take_log();
  int reports = 0;
  for (std::size_t at = log.find(title); at != std::string::npos; at = log.find(title, at + 1)) ++reports;
  EXPECT_EQ(reports, 10);
  // The six values after the 15-character label of the last line so labelled.
  auto values = [&](const std::string& label) {
    std::vector<double> v;
    const std::size_t at = log.rfind("\n" + label);
    if (at == std::string::npos) return v;
    std::istringstream line(log.substr(at + 1 + label.size(), 6 * 10));
    for (double x; v.size() < 6 && line >> x;) v.push_back(x);
    return v;
  };
  for (const std::string label : {" Current_01    ", " Current_02    ", " Current       ", " Cummulative_01",
                                   " Cummulative_02", " Cumulative    ", " Net           "}) {
    const std::vector<double> v = values(label);
    ASSERT_EQ(v.size(), 6u) << label;
    std::printf("%s storage %.2e efflux %.2e erosion %.2e deposition %.2e balance %.2e (%.2e %%)\n", label.c_str(),
                v[0], v[1], v[2], v[3], v[4], v[5]);
    EXPECT_LT(v[2], 0.0) << label;  // clear water scours
    EXPECT_LT(std::fabs(v[5]), 1e-3) << label;
  }
}

// label: simulation
TEST_F(test_exp_sed, same_bits_with_1_and_4_threads) {
  std::vector<float> zb[2], c[2];
  for (int t : {1, 4}) {
    test_reset_keeping_log();
    test_channel("SED_TRAN_CALC_INTERVAL 3\n", t);
    test_steps(300);
    zb[t == 4] = std::vector<float>(geo_def.zb.begin(), geo_def.zb.end());
    c[t == 4] = std::vector<float>(sed_def.Ctk.begin(), sed_def.Ctk.end());
  }
  EXPECT_EQ(zb[0], zb[1]);
  EXPECT_EQ(c[0], c[1]);
}

// A specified inflow rate enters as the rate over the discharge of the inflow faces, as in the implicit
// step: 12 kg/s with the river's 30 m^3/s is 0.4 kg/m^3 at every ghost cell of the river's string, on
// the joined road and on the library's routines alike.
// label: simulation
TEST_F(test_exp_sed, a_specified_rate_enters_as_the_rate_over_the_inflow_discharge) {
  for (int road : {0, 1}) {
    SCOPED_TRACE(road);
    test_reset_keeping_log();
    exp_sed_use_routine_road(road == 1);
    test_channel("SEDIMENT_INFLOW_BC INFLOW_RATE\nSEDIMENT_INFLOW_TRANSPORT_RATE 12\n", road == 1 ? 1 : 3);
    test_steps(400);
    const geo_def_t& g = geo_def;
    for (int c : column(ni, nj, 1)) {
      const int gh = g.cell2cell(4, g.full2active(c));
      ASSERT_GT(gh, g.ncells);
      EXPECT_NEAR(sed_def.CtstarP(gh, 1), 0.4f, 1e-6f);
      EXPECT_NEAR(sed_def.Ctk(gh, 1), 0.4f, 1e-6f);
    }
  }
  exp_sed_use_routine_road(false);
}

// An inflow series on the river's flux string enters as the series: each face of the string its share of
// the rate by width, as the concentration of the face's mean discharge over the sediment interval, on the
// joined road and on the library's routines alike (the flow is steady after the ramp, so the step's own
// discharge is the interval's). A series on the level string, whose cells the explicit solver does not
// feed through ghost cells, stops the run naming the string.
TEST_F(test_exp_sed, an_inflow_series_enters_through_the_flux_string_as_given) {
  auto series = [&](int col) {
    test_h5_file f(test_path("sed.h5"));
    f.ints("River/Cells", column(ni, nj, col));
    f.floats("River/Sed_Times", {0.0f, 100.0f});
    f.floats("River/Sediment", {12.0f, 12.0f});
  };
  const std::string cards =
      "SEDIMENT_INFLOW_BC CAPACITY\nSED_TRAN_CALC_INTERVAL 3\nSEDIMENT_FLUX_CELLSTRING sed.h5 River\n";
  for (int road : {0, 1}) {
    SCOPED_TRACE(road);
    test_reset_keeping_log();
    exp_sed_use_routine_road(road == 1);
    series(1);
    test_channel(cards);
    test_steps(600);
    const std::string log = test_take_log();
    const std::string last = "Calculated Total Inflow Sediment Transport Rate: ";
    const std::size_t at = log.rfind(last);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(log.substr(at + last.size(), 10), "1.2000E+01");
    const geo_def_t& g = geo_def;
    double in = 0.0;
    for (int c : column(ni, nj, 1)) {
      const int b = g.full2active(c), gh = g.cell2cell(4, b);
      const double q = static_cast<double>(exp_global_def.qxnew(b)) * g.dy(b);
      EXPECT_NEAR(sed_def.Ctk(gh, 1) * q, 4.0, 1e-3);
      in += sed_def.Ctk(gh, 1) * q;
    }
    EXPECT_NEAR(in, 12.0, 1e-3);
  }
  exp_sed_use_routine_road(false);
  test_reset_keeping_log();
  series(ni);
  const std::string log = test_error_of([&] {
    test_channel(cards);
    test_steps(3);
  });
  EXPECT_NE(log.find("ERROR: Sediment inflow series on a cell the explicit solver does not feed through a flux string"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("  Path: River"), std::string::npos) << log;
}

// label: simulation
TEST_F(test_exp_sed, one_grain_size_in_joined_passes_gives_the_bits_of_the_routines) {
  // The single-size step in its joined passes (several threads) against the library's routines one after
  // the other (1 thread), over a rippled bed with the slope term: plain, with avalanching, with the budget,
  // with a late morphology start, with a large change and with a rubble mound on the bed; then on grids
  // of several blocks of cells, whose threads share the sweep of the fluxes, update and bed change: rows
  // shorter than a block with the river along them, and rows longer than a block (a block's neighbours
  // two blocks on) with the river across them, from the south row to the north one; cells of 10 m, or
  // 10 by 7 m (the faces then differ by direction). The string values read the capacities of the level
  // string's cells and their neighbours and of the river's cells, which the joined road forms before the
  // other cells' (those in its sweep): with sediment entering at a loaded capacity (the river from the
  // west, whose cells are its boundary cells, or from the east, whose string lists the ghosts beyond) or at
  // a specified rate (a level cell without inflow keeps its own capacity), on grids of several blocks whose
  // string cells lie inside blocks, at 1 and 4 threads.
  struct grid_case {
    std::string extra;
    int ni, nj, threads, steps;
    bool across = false;
    double dy = 10.0;
    bool from_east = false;
  };
  const std::string loaded = "SEDIMENT_INFLOW_BC CAPACITY\nSEDIMENT_INFLOW_LOADING_FACTOR 1.5\n";
  const std::string rate = "SEDIMENT_INFLOW_BC INFLOW_RATE\nSEDIMENT_INFLOW_TRANSPORT_RATE 0.002\n";
  const std::vector<grid_case> cases = {
      {"", ni, nj, 3, 300}, {"USE_AVALANCHING ON\nREPOSE_ANGLE 2\n", ni, nj, 3, 300}, {"GLOBAL_SEDIMENT_BUDGET ON\n", ni, nj, 3, 300},
      {"MORPH_START_TIME 0.04 hrs\n", ni, nj, 3, 300}, {"MORPH_ACCEL_FACTOR 2000\n", ni, nj, 3, 300},
      {"STRUCT_RM 1 95\nSTRUCT_RM_BASE 2\n", ni, nj, 3, 300}, {"", 45, 60, 2, 200, false, 7.0}, {"", 45, 60, 8, 200},
      {"", 600, 8, 3, 100, true}, {"", 600, 4, 7, 100, true}, {loaded, 45, 60, 4, 200}, {loaded, 45, 60, 1, 200},
      {loaded, 45, 60, 4, 200, false, 10.0, true}, {rate, 45, 60, 4, 200}, {loaded, 600, 4, 4, 100, true}};
  for (const grid_case& gc : cases) {
    const std::string& extra = gc.extra;
    std::vector<float> out[2];
    for (int road : {0, 1}) {
      test_reset_keeping_log();
      exp_sed_use_routine_road(road == 1);
      test_force_threads(road == 1 ? 1 : gc.threads);
      test_cart(gc.ni, gc.nj, 10.0, gc.dy, [](int i, int j) { return 1.0 + 0.2 * std::sin(0.7 * i + 1.3 * j); });
      std::vector<std::vector<int>> strings = gc.across ? std::vector<std::vector<int>>{row(gc.ni, 1), row(gc.ni, gc.nj)}
                                                        : std::vector<std::vector<int>>{column(gc.ni, gc.nj, 1), column(gc.ni, gc.nj, gc.ni)};
      if (gc.from_east) std::swap(strings[0], strings[1]);
      test_write("s.bid", test_bid_text(strings));
      // 1 m^2/s through the river's string.
      const std::string river = std::to_string(gc.across ? 10.0 * gc.ni : gc.dy * gc.nj);
      // Steps of 0.5 s: the Courant number stays inside the explicit scheme's stable range on the 7 m rows.
      test_setup("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 10 hrs\nDURATION_RAMP 0.02 hrs\nMANNINGS_N_CONSTANT 0.01\n"
                 "BEDSLOPE_COEFFICIENT 1.0\nCALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\n"
                 "SEDIMENT_GRAIN_SIZE 0.2 mm\nSED_TRAN_CALC_INTERVAL 2\nSEDIMENT_INFLOW_BC CLEAR_WATER\n" + extra +
                 "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n FLUX_BEGIN\n  FLUX_VALUE " + river +
                 "\n  FLUX_UNITS m^3/s/boundary\n FLUX_END\nBOUNDARY_END\n"
                 "BOUNDARY_BEGIN\n CELLSTRING s.bid 2\n WSE_BEGIN\n  WSE_VALUE 0\n WSE_END\nBOUNDARY_END\n");
      test_steps(gc.steps);
      const sed_def_t& s = sed_def;
      for (const array1<float>* a : std::initializer_list<const array1<float>*>{&geo_def.zb, &geo_def.dzbx, &geo_def.dzby, &s.dzb, &s.Ct, &s.Ctstar, &s.rs, &s.qtx,
                                     &s.qty, &s.zb1})
        out[road].insert(out[road].end(), a->begin(), a->end());
      for (const array2<float>* a : std::initializer_list<const array2<float>*>{&s.Ctk, &s.Ctk1, &s.Ctkstar, &s.CtstarP, &s.Sb, &s.qbk, &s.btk, &s.rsk})
        out[road].insert(out[road].end(), a->begin(), a->end());
      for (int i = 1; i <= geo_def.ncells; ++i) {
        out[road].push_back(exp_transport_def.adsscell(i).vol);
        out[road].push_back(exp_transport_def.adsscell(i).concnew);
      }
    }
    exp_sed_use_routine_road(false);
    const std::string what = extra + " " + std::to_string(gc.ni) + " x " + std::to_string(gc.nj) + " threads " +
                             std::to_string(gc.threads) + (gc.from_east ? " from the east" : "");
    ASSERT_EQ(out[0].size(), out[1].size()) << what;
    std::size_t differ = 0;
    for (std::size_t k = 0; k < out[0].size(); ++k)
      if (std::memcmp(&out[0][k], &out[1][k], sizeof(float)) != 0) ++differ;
    EXPECT_EQ(differ, 0u) << what;
  }
}

// label: simulation
TEST_F(test_exp_sed, joined_team_orders_give_the_bits_of_the_routines) {
  // The joined road's team on grids where every thread holds blocks of cells and a cell's neighbours lie on
  // its own thread or the next (the sweep's stages then wait for one neighbouring thread each, not for the
  // whole team), some threads with all their blocks next to the previous thread's, against the library's
  // routines on 1 thread: the level and flux strings' values side by side, or one after the other where a
  // cell is in both; a river from the east (its faces' fluxes from the ghosts); level strings alone; an
  // island of inactive cells (ghosts inside the grid); large bed changes (the ghosts' beds set again);
  // and a hard bottom under part of the bed (its limit beside the gradients).
  struct grid_case {
    std::string extra;
    int ni, nj, threads;
    std::vector<std::vector<int>> strings;
    const char* river;  // cards of the first string; the second is a level string at 0
    bool island = false, hard = false, burst = false;
  };
  const int ni = 100, nj = 30;
  // 1 m^2/s through the river's string (of cells 10 m wide).
  const std::string flux = " FLUX_BEGIN\n  FLUX_VALUE {q}\n  FLUX_UNITS m^3/s/boundary\n FLUX_END\n";
  const std::string level = " WSE_BEGIN\n  WSE_VALUE 0.05\n WSE_END\n";
  const std::vector<int> corner = row(ni, 1);  // the south row, whose east cell is also in the level string
  const std::vector<grid_case> cases = {
      {"", ni, nj, 4, {column(ni, nj, 1), column(ni, nj, ni)}, flux.c_str()},
      {"", ni, nj, 3, {column(ni, nj, 1), column(ni, nj, ni)}, flux.c_str()},
      {"", 120, 60, 8, {column(120, 60, 1), column(120, 60, 120)}, flux.c_str()},
      {"SEDIMENT_INFLOW_BC CAPACITY\nSEDIMENT_INFLOW_LOADING_FACTOR 1.5\n", ni, nj, 4, {column(ni, nj, ni), column(ni, nj, 1)}, flux.c_str()},
      {"SEDIMENT_INFLOW_BC CAPACITY\nSEDIMENT_INFLOW_LOADING_FACTOR 1.5\n", ni, nj, 4, {corner, column(ni, nj, ni)}, flux.c_str()},
      {"SEDIMENT_INFLOW_BC CAPACITY\n", ni, nj, 4, {column(ni, nj, 1), column(ni, nj, ni)}, level.c_str()},
      {"", ni, nj, 4, {column(ni, nj, 1), column(ni, nj, ni)}, flux.c_str(), true},
      {"", ni, nj, 4, {column(ni, nj, 1), column(ni, nj, ni)}, flux.c_str(), false, false, true},
      {"", ni, nj, 4, {column(ni, nj, 1), column(ni, nj, ni)}, flux.c_str(), false, true}};
  for (const grid_case& gc : cases) {
    std::vector<float> out[2];
    for (int road : {0, 1}) {
      test_reset_keeping_log();
      exp_sed_use_routine_road(road == 1);
      test_force_threads(road == 1 ? 1 : gc.threads);
      const bool island = gc.island;
      test_cart(gc.ni, gc.nj, 10.0, 10.0, [island](int i, int j) {
        if (island && i >= 40 && i <= 44 && j >= 10 && j <= 13) return -999.0;
        return 1.0 + 0.2 * std::sin(0.7 * i + 1.3 * j);
      });
      test_write("s.bid", test_bid_text(gc.strings));
      std::string river = gc.river;
      if (const std::size_t q = river.find("{q}"); q != std::string::npos)
        river.replace(q, 3, std::to_string(10.0 * static_cast<double>(gc.strings[0].size())));
      // Steps of 0.5 s: the Courant number stays inside the explicit scheme's stable range.
      test_setup("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 10 hrs\nDURATION_RAMP 0.02 hrs\nMANNINGS_N_CONSTANT 0.01\n"
                 "BEDSLOPE_COEFFICIENT 1.0\nCALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\n"
                 "SEDIMENT_GRAIN_SIZE 0.2 mm\nSED_TRAN_CALC_INTERVAL 2\nSEDIMENT_INFLOW_BC CLEAR_WATER\n" + gc.extra +
                 "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n" + river + "BOUNDARY_END\n"
                 "BOUNDARY_BEGIN\n CELLSTRING s.bid 2\n WSE_BEGIN\n  WSE_VALUE 0\n WSE_END\nBOUNDARY_END\n");
      sed_def_t& s = sed_def;
      const geo_def_t& g = geo_def;
      if (gc.hard) {
        // A hard bottom at the bed of the cells of every third column from the 20th: the scour reaches it
        // at once, and it cuts the slope transport through their faces.
        std::vector<int> cells;
        for (int i = 1; i <= g.ncells; ++i)
          if ((g.active2full(i) - 1) % gc.ni >= 19 && (g.active2full(i) - 1) % gc.ni % 3 == 0) cells.push_back(i);
        s.nhardbot = static_cast<int>(cells.size());
        s.idhardbot.allocate(s.nhardbot);
        s.hardbotzb.allocate(s.nhardbot);
        s.hardzb.allocate(g.ncellsD);
        s.hardzb.fill(-999.0f);
        for (int j = 1; j <= s.nhardbot; ++j) {
          s.idhardbot(j) = cells[static_cast<std::size_t>(j - 1)];
          s.hardzb(cells[static_cast<std::size_t>(j - 1)]) = g.zb(cells[static_cast<std::size_t>(j - 1)]);
          s.hardbotzb(j) = s.hardzb(cells[static_cast<std::size_t>(j - 1)]);
        }
      }
      test_steps(140);
      // The last two intervals with the morphology sped up, whose scour near the inflow exceeds half the
      // depth (compared at once: the next interval would set the ghosts' beds and gradients anew).
      if (gc.burst) s.scalemorph = 3.0e4f;
      test_steps(4);
      for (const array1<float>* a : std::initializer_list<const array1<float>*>{&g.zb, &g.dzbx, &g.dzby, &s.dzb, &s.Ct, &s.Ctstar,
                                                                                &s.rs, &s.qtx, &s.qty, &s.zb1})
        out[road].insert(out[road].end(), a->begin(), a->end());
      for (const array2<float>* a : std::initializer_list<const array2<float>*>{&s.Ctk, &s.Ctk1, &s.Ctkstar, &s.CtstarP, &s.Sb, &s.qbk})
        out[road].insert(out[road].end(), a->begin(), a->end());
      for (int i = 1; i <= g.ncells; ++i) out[road].push_back(exp_transport_def.adsscell(i).vol);
    }
    exp_sed_use_routine_road(false);
    const std::string what = gc.extra + " " + std::to_string(gc.ni) + " x " + std::to_string(gc.nj) + " threads " +
                             std::to_string(gc.threads) + (gc.island ? " island" : "") + (gc.hard ? " hard bottom" : "");
    ASSERT_EQ(out[0].size(), out[1].size()) << what;
    std::size_t differ = 0;
    for (std::size_t k = 0; k < out[0].size(); ++k)
      if (std::memcmp(&out[0][k], &out[1][k], sizeof(float)) != 0) ++differ;
    EXPECT_EQ(differ, 0u) << what;
  }
}

TEST_F(test_exp_sed, intervals_and_morphology_start) {
  // The interval is a whole number of steps; the sediment step runs when the summed time reaches it.
  test_channel("SED_TRAN_CALC_INTERVAL 2.5\nMORPH_START_TIME 0.1 hrs\n");
  EXPECT_EQ(exp_global_def.dtsed, 2.0f);
  std::vector<float> zb0(geo_def.zb.begin(), geo_def.zb.end());
  auto moved = [] {
    float m = 0.0f;
    for (int i = 1; i <= geo_def.ncells; ++i) m = std::max(m, std::fabs(sed_def.dzb(i)));
    return m;
  };
  test_steps(359, [&](int step) {
    EXPECT_EQ(exp_transport_def.dtsedacc, step % 2 == 0 ? 0.0f : 1.0f) << step;
    // Before the morphology starts (360 s) the bed does not move and no bed change is kept.
    EXPECT_EQ(std::vector<float>(geo_def.zb.begin(), geo_def.zb.end()), zb0) << step;
    EXPECT_EQ(moved(), 0.0f) << step;
  });
  EXPECT_FALSE(sed_def.calcmorph);
  test_steps(5);
  EXPECT_TRUE(sed_def.calcmorph);
  EXPECT_GT(moved(), 0.0f);
}

TEST_F(test_exp_sed, boundary_values_of_the_strings) {
  // Loading factor 2: the ghost west of the river carries twice the capacity of its cell; the level-string
  // cells carry their capacity as their concentration, and at outflow take the bed of the cell upstream.
  test_channel("SEDIMENT_INFLOW_BC CAPACITY\nSEDIMENT_INFLOW_LOADING_FACTOR 2\n");
  test_steps(200);
  const sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  for (int j = 1; j <= nj; ++j) {
    const int w = g.full2active((j - 1) * ni + 1), gh = g.cell2cell(4, w);
    EXPECT_FLOAT_EQ(s.CtstarP(gh, 1), 2.0f * s.CtstarP(w, 1));
    EXPECT_EQ(s.Ctk(gh, 1), s.CtstarP(gh, 1));
    const int east = g.full2active(j * ni), up = g.cell2cell(4, east);
    EXPECT_EQ(s.Ctk(east, 1), s.CtstarP(east, 1));
    EXPECT_EQ(g.zb(east), g.zb(up));
  }
}

TEST_F(test_exp_sed, a_large_bed_change_is_reported_with_the_bed_before_it_and_applied) {
  // One interval with the morphology sped up: the scour of the clear water exceeds half the depth near the
  // inflow, not downstream, where the load nears the capacity.
  test_channel("");
  test_steps(300);
  sed_def.scalemorph = 3.0e4f;
  const geo_def_t& g = geo_def;
  const std::vector<float> zb0(g.zb.begin(), g.zb.end());
  const std::vector<double> zbd0(sed_def.zbd.begin(), sed_def.zbd.end());
  auto before = [&](int i) { return zb0[static_cast<std::size_t>(i - g.zb.lbound())]; };
  auto before8 = [&](int i) { return zbd0[static_cast<std::size_t>(i - sed_def.zbd.lbound())]; };
  test_take_log();
  test_steps(1);
  const std::string log = test_take_log();
  int large = 0, first = 0, advanced = 0;
  for (int i = 1; i <= g.ncells; ++i) {
    if (!exp_global_def.activity(i, 3)) continue;  // level-string cells take their bed from upstream
    ++advanced;
    if (std::fabs(sed_def.dzb(i)) > 0.5f * flow_def.h(i)) {
      ++large;
      if (first == 0) first = i;
    }
    // Interval of one step of HYDRO_TIMESTEP: the whole change, warned about or not, added to the 8-byte
    // bed and rounded once.
    const double after = before8(i) + static_cast<double>(sed_def.dzb(i));
    EXPECT_EQ(sed_def.zbd(i), after) << i;
    EXPECT_EQ(g.zb(i), static_cast<float>(after)) << i;
    EXPECT_EQ(static_cast<float>(before8(i)), before(i)) << i;
  }
  ASSERT_GT(large, 0);
  EXPECT_LT(large, advanced);
  int blocks = 0;
  for (std::size_t at = log.find("WARNING: Large bed change"); at != std::string::npos;
       at = log.find("WARNING: Large bed change", at + 1))
    ++blocks;
  EXPECT_EQ(blocks, large);
  // The first block shows its cell's bed before the change.
  const std::size_t z = log.find(" zb(i) = ");
  ASSERT_NE(z, std::string::npos);
  EXPECT_NEAR(std::stod(log.substr(z + 9, 30)), before(first), 1e-4);
}

TEST_F(test_exp_sed, mound_base_is_the_hard_bottom_of_a_mound_cell) {
  test_cart(5, 5, 10.0, 10.0, [](int, int) { return 3.0; });
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nSTRUCT_RM 1 13\nSTRUCT_RM_BASE 2\n");
  // A hard bottom 4 m deep under the mound cell, as the sediment set-up would list it (edited by hand: a
  // hard-bottom dataset needs sediment transport), then the structure set-up again from the card's cell.
  sed_def_t& s = sed_def;
  exp_structures_def_t& st = exp_structures_def;
  const int m = geo_def.full2active(13);
  s.nhardbot = 1;
  s.idhardbot = array1_of<int>("sed_def.idhardbot", 1, {m});
  s.hardbotzb = array1_of<float>("sed_def.hardbotzb", 1, {-4.0f});
  s.hardzb.allocate(geo_def.ncellsD);
  s.hardzb.fill(-999.0f);
  s.hardzb(m) = -4.0f;
  st.rmcell(1) = st.rmcellid(1);
  testing::internal::CaptureStdout();
  initialize_structures_cwr();
  testing::internal::GetCapturedStdout();
  // Elevations, like every hard bottom: the base 2 m below the datum is -2.
  EXPECT_EQ(s.hardbotzb(1), -2.0f);
  EXPECT_EQ(s.hardzb(m), -2.0f);
  EXPECT_EQ(geo_def.zb(m), -2.0f);
}

TEST(exp_sed_intervals, rounded_to_whole_steps) {
  struct row {
    float dt, dtsed, dtmorph, want_sed, want_morph;
  };
  for (const row& r : {row{3.0f, 10.0f, 0.0f, 9.0f, 0.0f}, row{3.0f, 10.0f, 100.0f, 9.0f, 99.0f},
                       row{2.0f, 0.0f, 0.0f, 2.0f, 2.0f}}) {
    exp_global_def = exp_global_def_t{};
    exp_global_def.dt = r.dt;
    exp_global_def.dtsed = r.dtsed;
    exp_global_def.dtmorph = r.dtmorph;
    prestart_exp();
    EXPECT_EQ(exp_global_def.dtsed, r.want_sed);
    EXPECT_EQ(exp_global_def.dtmorph, r.want_morph);
  }
  exp_global_def = exp_global_def_t{};
}

// label: simulation
TEST_F(test_exp_sed, bed_change_over_row_runs_with_faces_cut_by_a_hard_bottom_gives_the_bits_of_the_routines) {
  // The bed change of a call that might take the joined passes over the rows' runs against the library's
  // routines (1 thread): moving sand over a rippled bed with the slope term, a patch of exposed hard bottom
  // inside the rows (its faces to exposed or lower neighbours carry no slope transport, and no cell gives
  // more than it holds above the rock), cells with and without load side by side, at 1 and 4 threads; and
  // with the morphology sped up over the last intervals, so that changes larger than half the depth
  // appear. A hard bottom's limit of what a bed gives lives in the routines, which the joined passes give
  // way to: the bits are theirs.
  struct grid_case {
    int threads;
    bool large;
  };
  const int gi = 45, gj = 60;
  auto in_patch = [](int i, int j) { return i >= 12 && i <= 30 && j >= 20 && j <= 40; };
  for (const grid_case& gc : {grid_case{1, false}, grid_case{4, false}, grid_case{4, true}}) {
    std::vector<float> out[2];
    int loaded_cut_faces = 0, large = 0;
    for (int road : {0, 1}) {
      test_reset_keeping_log();
      exp_sed_use_routine_road(road == 1);
      test_force_threads(road == 1 ? 1 : gc.threads);
      test_cart(gi, gj, 10.0, 10.0, [](int i, int j) { return 1.0 + 0.2 * std::sin(0.7 * i + 1.3 * j); });
      test_write("s.bid", test_bid_text({column(gi, gj, 1), column(gi, gj, gi)}));
      test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 10 hrs\nDURATION_RAMP 0.02 hrs\nMANNINGS_N_CONSTANT 0.01\n"
                 "BEDSLOPE_COEFFICIENT 1.0\nCALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\n"
                 "SEDIMENT_GRAIN_SIZE 0.2 mm\nSED_TRAN_CALC_INTERVAL 2\nSEDIMENT_INFLOW_BC CLEAR_WATER\n"
                 "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n FLUX_BEGIN\n  FLUX_VALUE " + std::to_string(10.0 * gj) +
                 "\n  FLUX_UNITS m^3/s/boundary\n FLUX_END\nBOUNDARY_END\n"
                 "BOUNDARY_BEGIN\n CELLSTRING s.bid 2\n WSE_BEGIN\n  WSE_VALUE 0\n WSE_END\nBOUNDARY_END\n");
      // The hard bottom at the bed of the patch's cells, as its reader lists it.
      sed_def_t& s = sed_def;
      const geo_def_t& g = geo_def;
      std::vector<int> ids;
      for (int j = 1; j <= gj; ++j)
        for (int i = 1; i <= gi; ++i)
          if (in_patch(i, j)) ids.push_back(g.full2active((j - 1) * gi + i));
      if (!s.hardzb.allocated()) s.hardzb.allocate(g.ncellsD);
      s.hardzb.fill(-999.0f);
      s.nhardbot = static_cast<int>(ids.size());
      s.idhardbot.allocate(s.nhardbot);
      s.hardbotzb.allocate(s.nhardbot);
      for (int k = 1; k <= s.nhardbot; ++k) {
        const int c = ids[static_cast<std::size_t>(k - 1)];
        s.idhardbot(k) = c;
        s.hardzb(c) = s.hardbotzb(k) = g.zb(c);
      }
      s.hardbottom = true;
      test_steps(200, [&](int step) {
        if (gc.large && step == 198) s.scalemorph = 1.0e5f;
        if (road != 0) return;
        // The faces the patch cuts between its cells, with load on both sides at the interval's start.
        for (int j = 21; j <= 40; ++j)
          for (int i = 12; i <= 30; ++i) {
            const int c = g.full2active((j - 1) * gi + i), n = g.cell2cell(3, c);
            if (s.hardzb(c) >= s.zb1(c) && s.hardzb(n) >= s.zb1(n) && s.qbk(c, 1) > 1.0e-10f && s.qbk(n, 1) > 1.0e-10f)
              ++loaded_cut_faces;
          }
        for (int c = 1; c <= g.ncells; ++c)
          if (exp_global_def.activity(c, 3) && std::fabs(s.dzb(c)) > 0.5f * flow_def.h(c)) ++large;
      });
      for (const array1<float>* a : std::initializer_list<const array1<float>*>{&g.zb, &g.dzbx, &g.dzby, &s.dzb, &s.zb1, &s.qtx, &s.qty})
        out[road].insert(out[road].end(), a->begin(), a->end());
      for (const array2<float>* a : std::initializer_list<const array2<float>*>{&s.Ctk, &s.Sb, &s.qbk})
        out[road].insert(out[road].end(), a->begin(), a->end());
    }
    exp_sed_use_routine_road(false);
    const std::string what = "threads " + std::to_string(gc.threads) + (gc.large ? " large changes" : "");
    EXPECT_GT(loaded_cut_faces, 0) << what;
    if (gc.large) {
      EXPECT_GT(large, 0) << what;
    }
    ASSERT_EQ(out[0].size(), out[1].size()) << what;
    std::size_t differ = 0;
    for (std::size_t k = 0; k < out[0].size(); ++k)
      if (std::memcmp(&out[0][k], &out[1][k], sizeof(float)) != 0) ++differ;
    EXPECT_EQ(differ, 0u) << what;
  }
}

// Constant waves: the orbital velocity the sediment reads follows the water depth every step, as on the
// implicit road. A metre more water over the 2 m of the set-up: at 8 s linear waves (omega^2 = g k tanh(k h))
// have a bottom orbital velocity pi H / (T sinh(k h)) of 1.0608 m/s for a 1 m wave at 2 m (k h = 0.3622) and
// 0.8470 m/s at 3 m (k h = 0.4485); the dispersion fit of the update gives 1.5 % more at 3 m.
TEST_F(test_exp, constant_waves_orbital_velocity_follows_the_depth) {
  test_cart(6, 3, 10.0, 10.0, [](int, int) { return 2.0; });
  test_setup("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 1 hrs\nCALC_SEDIMENT_TRANSPORT ON\nSEDIMENT_GRAIN_SIZE 0.2 mm\n"
             "CONSTANT_WAVE_HEIGHT 1.0\nCONSTANT_WAVE_PERIOD 8.0\n");
  const wave_flowgrid_def_t& w = wave_flowgrid_def;
  const int c = geo_def.full2active(9);
  EXPECT_NEAR(w.Worb(c), 1.0608, 0.002) << "set-up, 2 m";
  test_start_level([](double, double) { return 1.0; });
  // The first step reads the depths of the set-up, the second those of the first step.
  test_steps(2);
  EXPECT_NEAR(w.Worb(c), 0.8470, 0.017) << "3 m";
}

}  // namespace zefrin
