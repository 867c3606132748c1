#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "test_threads.h"
#include "utilities/thread_team.h"
#include "utilities/zefrin_omp.h"

using namespace zefrin;

namespace {

// Restores the thread count a test changes.
class omp_threads : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = current_thread_count(); }
  void TearDown() override { test_set_threads(saved_); }
  // Exactly n threads, even beyond the processor count, so the split really differs.
  static void test_set_threads(int n) { test_force_threads(n); }
  int saved_ = 1;
};

std::uint64_t test_bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// Values whose sum depends on the order of addition: large terms of both signs and small ones.
std::vector<float> test_values(int n) {
  std::vector<float> v(static_cast<std::size_t>(n) + 1);
  std::uint32_t r = 12345u;
  for (int i = 1; i <= n; ++i) {
    r = r * 1664525u + 1013904223u;
    const float mag = (r >> 28) > 12 ? 1.0e7f : 1.0e-3f;
    v[static_cast<std::size_t>(i)] = mag * static_cast<float>(static_cast<int>(r >> 8) % 2001 - 1000) / 997.0f;
  }
  return v;
}

}  // namespace

TEST_F(omp_threads, block_sum_same_bits_for_any_thread_count) {
  for (int n : {1, 1023, 1024, 1025, 5000, 100003}) {
    const std::vector<float> v = test_values(n);
    const auto f = [&](int i) { return v[static_cast<std::size_t>(i)]; };
    test_set_threads(1);
    const double one = block_sum(1, n, f);
    test_set_threads(4);
    const double four = block_sum(1, n, f);
    test_set_threads(3);
    const double three = block_sum(1, n, f);
    EXPECT_EQ(test_bits(one), test_bits(four)) << "n = " << n;
    EXPECT_EQ(test_bits(one), test_bits(three)) << "n = " << n;

    // The fixed order: partial sums over blocks of sum_block_length, added in block order.
    double ref = 0.0;
    for (int lo = 1; lo <= n; lo += sum_block_length) {
      double s = 0.0;
      for (int i = lo; i <= std::min(n, lo + sum_block_length - 1); ++i) s += static_cast<double>(f(i));
      ref += s;
    }
    EXPECT_EQ(test_bits(one), test_bits(ref)) << "n = " << n;
  }
  EXPECT_EQ(block_sum(5, 4, [](int) { return 1.0; }), 0.0);
  EXPECT_EQ(block_sum(-3, 3, [](int i) { return i * 1.0; }), 0.0);  // any first index
}

TEST_F(omp_threads, block_maxloc_keeps_lower_index_on_ties) {
  const int n = 10000;
  std::vector<float> v(n + 1, 0.0f);
  // Ties inside one block and across blocks (indices 3000 and 9000 lie in later blocks).
  v[700] = 5.0f;
  v[900] = 5.0f;
  v[3000] = 5.0f;
  v[9000] = 5.0f;
  const auto f = [&](int i) { return v[static_cast<std::size_t>(i)]; };
  for (int threads : {1, 4}) {
    test_set_threads(threads);
    EXPECT_EQ(block_maxloc(1, n, f), 700) << threads << " threads";
  }
  v[9000] = 6.0f;
  for (int threads : {1, 4}) {
    test_set_threads(threads);
    EXPECT_EQ(block_maxloc(1, n, f), 9000) << threads << " threads";
  }
  // All equal: the first index; empty range: first - 1; lower bound other than 1.
  EXPECT_EQ(block_maxloc(0, 5000, [](int) { return 1; }), 0);
  EXPECT_EQ(block_maxloc(7, 6, [](int) { return 1; }), 6);
  EXPECT_EQ(block_maxloc(-2000, 2000, [](int i) { return -std::abs(i - 17); }), 17);
}

TEST_F(omp_threads, block_maxloc_never_picks_nan) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> v(3001, 1.0f);
  v[1] = nan;     // first of the first block
  v[1025] = nan;  // first of the second block
  v[2500] = 2.0f;
  const auto f = [&](int i) { return v[static_cast<std::size_t>(i)]; };
  for (int threads : {1, 4}) {
    test_set_threads(threads);
    EXPECT_EQ(block_maxloc(1, 3000, f), 2500);
  }
  EXPECT_EQ(block_maxloc(1, 2000, [&](int) { return nan; }), 1);
}

TEST_F(omp_threads, thread_count_capped_at_processors_and_floored_at_one) {
  const int procs = processor_count();
  ASSERT_GE(procs, 1);
  EXPECT_EQ(capped_thread_count(0), 1);
  EXPECT_EQ(capped_thread_count(-4), 1);
  EXPECT_EQ(capped_thread_count(1), 1);
  EXPECT_EQ(capped_thread_count(procs), procs);
  EXPECT_EQ(capped_thread_count(procs + 1), procs);
  EXPECT_EQ(capped_thread_count(1000000), procs);
  EXPECT_EQ(set_thread_count(procs + 5), procs);
  EXPECT_EQ(current_thread_count(), procs);
  EXPECT_EQ(set_thread_count(0), 1);
  EXPECT_EQ(current_thread_count(), 1);
}

// A loop shorter than twice loop_min_cells() runs on one thread, a longer one on all the threads in
// force: never a team in between, which would make the runtime end and restart threads.
TEST_F(omp_threads, loop_threads_is_one_or_all) {
  test_force_threads(8, 1000);
  struct loop_case {
    long long n;
    int threads;
  };
  for (const loop_case& c : {loop_case{0, 1}, loop_case{999, 1}, loop_case{1999, 1}, loop_case{2000, 8},
                             loop_case{2999, 8}, loop_case{1LL << 40, 8}}) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(loop_threads(c.n), c.threads);
  }
  test_force_threads(3, 1);
  EXPECT_EQ(loop_threads(1), 1);
  EXPECT_EQ(loop_threads(2), 3);
  set_loop_min_cells(0);  // floored at one cell per thread
  EXPECT_EQ(loop_min_cells(), 1);
}

// Every task runs once; with no more tasks than threads, task b on thread b-1 (per-thread work spaces of
// the ordered factors are sized to the smaller of the two counts).
TEST_F(omp_threads, task_loop_runs_each_task_once_on_a_thread_below_the_task_count) {
  for (const int threads : {1, 3, 8}) {
    test_set_threads(threads);
    for (const int m : {0, 1, 2, 3, 8, 20}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(m) + " tasks");
      std::vector<int> runs(static_cast<std::size_t>(m) + 1, 0), thread(static_cast<std::size_t>(m) + 1, -1);
      task_loop(m, [&](int b) {
        ++runs[static_cast<std::size_t>(b)];
#ifdef ZEFRIN_OPENMP
        thread[static_cast<std::size_t>(b)] = omp_get_thread_num();
#else
        thread[static_cast<std::size_t>(b)] = 0;
#endif
      });
      for (int b = 1; b <= m; ++b) {
        EXPECT_EQ(runs[static_cast<std::size_t>(b)], 1) << b;
        if (m <= threads) {
          EXPECT_EQ(thread[static_cast<std::size_t>(b)], b - 1) << b;
        }
        EXPECT_LT(thread[static_cast<std::size_t>(b)], std::min(m, threads)) << b;
      }
    }
  }
}

// The team fitted to the processors other work leaves free: the nearest whole number left, at least one,
// never more than asked for.
TEST(thread_team, team_is_the_processors_left_within_one_and_the_request) {
  struct team_case {
    int requested, processors;
    double others;
    int team;
  };
  for (const team_case& c : {team_case{8, 8, 0.0, 8}, team_case{8, 8, 0.3, 8}, team_case{8, 8, 3.1, 5},
                             team_case{8, 8, 2.6, 5}, team_case{8, 15, 3.0, 8}, team_case{8, 8, 8.0, 1},
                             team_case{8, 8, 20.0, 1}, team_case{4, 8, -1.0, 4}, team_case{1, 8, 0.0, 1},
                             team_case{0, 8, 0.0, 1}}) {
    SCOPED_TRACE(std::to_string(c.requested) + " of " + std::to_string(c.processors) + ", others " +
                 std::to_string(c.others));
    EXPECT_EQ(team_for_load_k(c.requested, c.processors, c.others), c.team);
  }
}

#ifdef ZEFRIN_OPENMP
// A scope narrows the team and gives it back; it never widens it.
TEST_F(omp_threads, team_scope_narrows_and_restores) {
  test_force_threads(3);
  {
    const team_scope one(1);
    EXPECT_EQ(current_thread_count(), 1);
  }
  EXPECT_EQ(current_thread_count(), 3);
  {
    const team_scope more(8);
    EXPECT_EQ(current_thread_count(), 3);
  }
  EXPECT_EQ(current_thread_count(), 3);
  EXPECT_EQ(requested_thread_count(), 3);
}

// The mean team of the steps since the last call, which the benchmarks report: each call starts the count
// again, and with no step since it is the team in force.
TEST_F(omp_threads, team_mean_counts_the_steps_since_the_last_call) {
  test_force_threads(3);
  (void)thread_team_mean();  // the steps of earlier tests
  EXPECT_EQ(thread_team_mean(), 3.0);
  thread_team_update();
  thread_team_update();
  test_force_threads(2);
  thread_team_update();
  EXPECT_DOUBLE_EQ(thread_team_mean(), 8.0 / 3.0);
  EXPECT_EQ(thread_team_mean(), 2.0);
  thread_team_update();
  EXPECT_EQ(thread_team_mean(), 2.0);
}
#endif
