// The incomplete factors behind the Krylov solves are an implementation choice: kept across the outer
// iterations of a step, or cut into blocks that are factorised and applied in parallel, they must give
// the fields of factors rebuilt whole at every solve, within the solvers' tolerance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "flow_step/test_flow_imp_fixture.h"
#include "solvers/solv_def.h"
#include "test_threads.h"

namespace zefrin {

namespace {

struct test_run_result {
  std::vector<float> eta, u, v;
  long long nsolves = 0;
};

}  // namespace

class test_flow_imp_factors : public test_flow_imp {
 protected:
  // A 2-D hump of 0.2 m over a sloping bed with Manning friction and mixing: every equation has work in
  // both directions and the outer iterations change the coefficients. 16 steps of 30 s.
  // min_cells > 0 forces the thread count (test_force_threads) with that many cells per thread;
  // order_cells > 0 orders the factors in parts of at least that many cells.
  test_run_result run(bool reuse, int block_cells, int threads, int min_cells = 0, int order_cells = 0) {
    test_reset_keeping_log();
    test_write_cart(32, 24, 50.0, 50.0, [](int i, int j) { return 3.0 + 0.12 * i + 0.06 * j; });
    test_setup("AVERAGE_LATITUDE 30.0\nBOTTOM_ROUGHNESS_METHOD MANNINGS\nMANNINGS_N_CONSTANT 0.025\n"
               "HYDRO_TIMESTEP 30.0 sec\nDURATION_RUN 2.0 hrs\nDURATION_RAMP 0.0 hrs\nNUM_THREADS " +
               std::to_string(threads) + "\n");
    if (min_cells > 0) test_force_threads(threads, min_cells);
    solv_def.ilu_reuse = reuse;
    solv_def.ilu_block_cells = block_cells;
    solv_def.ilu_order_cells = order_cells;
    test_start_level([](double x, double y) {
      const double r2 = (x - 600.0) * (x - 600.0) + (y - 500.0) * (y - 500.0);
      return 0.2 * std::exp(-r2 / (2.0 * 120.0 * 120.0));
    });
    solv_def.nsolves = 0;
    test_steps(16);
    test_run_result f;
    f.nsolves = solv_def.nsolves;
    for (int i = 1; i <= geo_def.ncells; ++i) {
      f.eta.push_back(flow_def.p(i) * flow_def.gravinv);
      f.u.push_back(flow_def.u(i));
      f.v.push_back(flow_def.v(i));
    }
    return f;
  }
  static double maxdiff(const std::vector<float>& a, const std::vector<float>& b) {
    double d = 0.0;
    for (std::size_t k = 0; k < a.size(); ++k) d = std::max(d, static_cast<double>(std::fabs(a[k] - b[k])));
    return d;
  }
  static double maxabs(const std::vector<float>& a) {
    double d = 0.0;
    for (const float x : a) d = std::max(d, static_cast<double>(std::fabs(x)));
    return d;
  }
};

// label: simulation
TEST_F(test_flow_imp_factors, kept_or_blocked_factors_give_the_fields_of_factors_rebuilt_at_every_solve) {
  const test_run_result ref = run(false, 1 << 30, 1);
  const double emax = maxabs(ref.eta), umax = std::max(maxabs(ref.u), maxabs(ref.v));
  ASSERT_GT(emax, 0.01);
  ASSERT_GT(umax, 1e-3);
  struct variant {
    const char* what;
    bool reuse;
    int block_cells;
    int order_cells;
  };
  for (const variant& c : {variant{"kept across outer iterations", true, 1 << 30, 0},
                           variant{"in four blocks", false, 192, 0}, variant{"kept and in four blocks", true, 192, 0},
                           variant{"ordered in eight parts", false, 0, 96},
                           variant{"kept and ordered in eight parts", true, 0, 96}}) {
    SCOPED_TRACE(c.what);
    const test_run_result f = run(c.reuse, c.block_cells, 1, 0, c.order_cells);
    EXPECT_EQ(solv_def.ilu_nblocks, c.block_cells == 192 ? 4 : 1);
    if (c.order_cells > 0) {
      EXPECT_EQ(solv_def.ord_nparts, 8);
    }
    const double de = maxdiff(f.eta, ref.eta) / emax;
    const double du = std::max(maxdiff(f.u, ref.u), maxdiff(f.v, ref.v)) / umax;
    // Measured: 1.7e-7 of the largest level and 2.6e-5 of the largest current, with the same number of
    // solves (the outer iterations converge alike).
    EXPECT_LT(de, 1e-6);
    EXPECT_LT(du, 1e-4);
    EXPECT_LE(std::abs(f.nsolves - ref.nsolves), ref.nsolves / 50);
  }
  // Blocks, parts and kept factors depend on the grid only: four threads give the same bits as one.
  for (const int order_cells : {0, 96}) {
    const test_run_result one = run(true, order_cells > 0 ? 0 : 192, 1, 1, order_cells);
    const test_run_result four = run(true, order_cells > 0 ? 0 : 192, 4, 1, order_cells);
    EXPECT_EQ(one.eta, four.eta);
    EXPECT_EQ(one.u, four.u);
    EXPECT_EQ(one.v, four.v);
  }
  test_force_threads(1);
}

// Short loops run on fewer threads than the run has (loop_threads): whatever count a loop picks, the
// step gives the bits of one thread. 1, 3 and 8 threads, with every loop split over all of them (1 cell
// per thread), over the ones its 768 cells fill at 200 per thread, and at the run's own threshold; with
// whole-matrix factors and with factors ordered in eight parts (parts and separators side by side).
// label: simulation
TEST_F(test_flow_imp_factors, every_thread_count_and_loop_threshold_gives_the_same_bits) {
  for (const int order_cells : {0, 96}) {
    const test_run_result ref = run(true, order_cells > 0 ? 0 : 1 << 30, 1, 1, order_cells);
    for (const int threads : {3, 8}) {
      for (const int min_cells : {1, 200, default_loop_min_cells}) {
        SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(min_cells) +
                     " cells per thread, parts of " + std::to_string(order_cells));
        const test_run_result f = run(true, order_cells > 0 ? 0 : 1 << 30, threads, min_cells, order_cells);
        EXPECT_EQ(f.eta, ref.eta);
        EXPECT_EQ(f.u, ref.u);
        EXPECT_EQ(f.v, ref.v);
      }
    }
  }
  test_force_threads(1);
}

// A day of simulated time on the seiche basin, the estuary example (river and tide) and the mesh example's
// channel with a tilted start level: factors ordered in parts (small ones here, so that every grid is cut
// into several) give the levels and currents of whole-matrix factors within the solvers' tolerance.
// label: simulation
TEST_F(test_flow_imp_factors, ordered_factors_follow_whole_matrix_factors_for_a_day) {
  namespace fs = std::filesystem;
  const fs::path examples = fs::path(ZEFRIN_TEST_SOURCE_DIR) / "examples";
  struct day_case {
    const char* what;
    int order_cells;  // cells per part: every grid is cut into several
    double etol, utol;  // of the largest level and current of the day
    std::function<void()> setup;
  };
  const std::vector<day_case> cases = {
      {"seiche", 64, 1e-6, 1e-4,
       [&] {
         test_write_cart(40, 30, 250.0, 250.0, [](int, int) { return 10.0; });
         test_setup("AVERAGE_LATITUDE 30.0\nHYDRO_TIMESTEP 300.0 sec\nDURATION_RUN 24.0 hrs\n"
                    "DURATION_RAMP 0.0 hrs\n");
         test_start_level([](double x, double) { return 0.05 * std::cos(std::numbers::pi * x / 10000.0); });
       }},
      {"estuary", 32, 1e-6, 1e-4,
       [&] {
         for (const auto& e : fs::directory_iterator(examples / "estuary"))
           fs::copy_file(e.path(), dir_ / e.path().filename(), fs::copy_options::overwrite_existing);
         steering_default();
         get_com_arg({(dir_ / "estuary.zfcards").string()});
         testing::internal::CaptureStdout();
         prestart();
         testing::internal::GetCapturedStdout();
       }},
      // 36 cells in four parts, most of them separator cells; the tilt dies down within the first step
      // (300 s in a 300 m channel), leaving levels of 0.5 mm and currents of 1.5 cm, on which the solvers'
      // tolerance (residual ratio 1e-3) shows: measured 2.4e-5 of the level and 1.1e-4 of the current.
      {"mesh channel", 8, 3e-5, 1.5e-4,
       [&] {
         fs::copy_file(examples / "mesh" / "channel.2dm", dir_ / "channel.2dm", fs::copy_options::overwrite_existing);
         test_write(dir_ / "case.zfcards", "GRID_FILE \"channel.2dm\"\nAVERAGE_LATITUDE 30.0\n"
                                           "HYDRO_TIMESTEP 300.0 sec\nDURATION_RUN 24.0 hrs\nDURATION_RAMP 0.0 hrs\n"
                                           "END_PARAMETERS\n");
         steering_default();
         get_com_arg({(dir_ / "case.zfcards").string()});
         testing::internal::CaptureStdout();
         prestart();
         testing::internal::GetCapturedStdout();
         test_start_level([](double x, double) { return 0.2 * (x - 150.0) / 150.0; });
       }},
  };
  // Every step of the day is compared, against the largest level and current the day reaches (a seiche
  // dies down in a day of 300 s steps).
  for (const day_case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<test_run_result> steps;
    double emax = 0.0, umax = 0.0, de = 0.0, du = 0.0;
    for (const int order_cells : {0, c.order_cells}) {
      test_reset_keeping_log();
      c.setup();
      solv_def.ilu_order_cells = order_cells;
      test_steps(288, [&](int step) {
        test_run_result f;
        for (int i = 1; i <= geo_def.ncells; ++i) {
          f.eta.push_back(flow_def.p(i) * flow_def.gravinv);
          f.u.push_back(flow_def.u(i));
          f.v.push_back(flow_def.v(i));
        }
        if (order_cells == 0) {
          emax = std::max(emax, maxabs(f.eta));
          umax = std::max({umax, maxabs(f.u), maxabs(f.v)});
          steps.push_back(std::move(f));
          return;
        }
        const test_run_result& w = steps[static_cast<std::size_t>(step - 1)];
        de = std::max(de, maxdiff(f.eta, w.eta));
        du = std::max({du, maxdiff(f.u, w.u), maxdiff(f.v, w.v)});
      });
      if (order_cells > 0) {
        EXPECT_GT(solv_def.ord_nparts, 1) << "the grid is cut";
      }
    }
    ASSERT_GT(emax, 1e-4) << "the water moves";
    ASSERT_GT(umax, 1e-4);
    EXPECT_LT(de, c.etol * emax);
    EXPECT_LT(du, c.utol * umax);
  }
}

}  // namespace zefrin
