// Vector kernels of the solvers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "solvers/block_sum2.h"
#include "solvers/vector_kernels.h"
#include "utilities/zefrin_omp.h"
#include "test_threads.h"

using namespace zefrin;

namespace {

array1<float> test_vec(int n, float base) {
  array1<float> a("v");
  a.allocate(n);
  for (int i = 1; i <= n; ++i) a(i) = base + 0.25f * static_cast<float>(i % 5) - 0.5f * static_cast<float>(i % 3);
  return a;
}

TEST(vector_kernels, reductions_and_updates) {
  const int n = 3001;
  auto a = test_vec(n, 1.0f);
  auto b = test_vec(n, -0.3f);
  double dot = 0.0, sq = 0.0, ab = 0.0;
  for (int i = 1; i <= n; ++i) {
    dot += static_cast<double>(a(i)) * b(i);
    sq += static_cast<double>(a(i)) * a(i);
    ab += std::fabs(static_cast<double>(b(i)));
  }
  EXPECT_NEAR(adbk(n, a, b), dot, 1e-6 * std::fabs(dot) + 1e-6);
  EXPECT_NEAR(adak(n, a), sq, 1e-6 * sq);
  EXPECT_NEAR(sumabsk(n, b), ab, 1e-6 * ab);
  EXPECT_EQ(adbk(0, a, b), 0.0f);
  EXPECT_EQ(adak(0, a), 0.0f);
  EXPECT_EQ(sumabsk(0, a), 0.0f);

  // The sums have the same bits for any thread count.
  const int saved = current_thread_count();
  test_force_threads(1);
  const float d1 = adbk(n, a, b);
  test_force_threads(4);
  EXPECT_EQ(adbk(n, a, b), d1);
  set_thread_count(saved);

  auto c = test_vec(n, 0.0f);
  aesmbpak(n, 2.0f, b, c);
  EXPECT_FLOAT_EQ(c(7), 2.0f * b(7) + test_vec(n, 0.0f)(7));
  aeapbk(n, c, b);
  aesmak(n, 0.5f, c);
  ceambk(n, a, b, c);
  EXPECT_FLOAT_EQ(c(11), a(11) * b(11));
  aeambk(n, c, a);
  EXPECT_FLOAT_EQ(c(11), a(11) * b(11) * a(11));
  aesmbk(n, 3.0f, a, c);
  EXPECT_FLOAT_EQ(c(5), 3.0f * a(5));

  array2<float> m("m");
  m.allocate(n, 3);
  array1<float> w("w");
  w.allocate(3);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= 3; ++j) m(i, j) = a(i) * static_cast<float>(j);
  w(1) = 1.0f;
  w(2) = 0.0f;
  w(3) = 2.0f;
  aesumbmck(n, 3, m, w, c);
  EXPECT_FLOAT_EQ(c(9), 7.0f * a(9));
}

TEST(vector_kernels, a_zero_factor) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto a = test_vec(10, 1.0f);
  a(3) = nan;
  const auto b = test_vec(10, 2.0f);
  aesmbpak(10, 0.0f, b, a);
  EXPECT_TRUE(std::isnan(a(3))) << "a is left untouched";
  aesmak(10, 0.0f, a);
  EXPECT_EQ(a(3), 0.0f) << "zeroed rather than multiplied";
  a(3) = nan;
  aesmbk(10, 0.0f, b, a);
  EXPECT_EQ(a(3), 0.0f);
  // A scalar that is not a number counts as non-zero.
  aesmbpak(10, nan, b, a);
  EXPECT_TRUE(std::isnan(a(1)));
}

TEST(vector_kernels, block_sums_accumulate_in_eight_bytes_with_the_bits_of_any_thread_count) {
  // Ones between a +2^24 and a -2^24: a 4-byte accumulator loses every one added to 2^24, an 8-byte one
  // keeps them all. Two full blocks and a short one, whose tail leaves a lane group part filled.
  const int n = 2 * sum_block_length + 13;
  const auto f = [](int i) { return i % 5 == 1 ? 16777216.0f : i % 5 == 0 ? -16777216.0f : 1.0f; };
  double exact = 0.0;  // every partial sum an integer below 2^53
  for (int i = 1; i <= n; ++i) exact += f(i);
  float single = 0.0f;
  for (int i = 1; i <= n; ++i) single += f(i);
  ASSERT_NE(single, exact) << "the case tells the two precisions apart";
  const int saved = current_thread_count();
  for (const int threads : {1, 2, 3}) {
    SCOPED_TRACE(threads);
    test_force_threads(threads);
    EXPECT_EQ(kry_sum(threads, 1, n, f), exact);
    const auto two = kry_sum2(threads, 1, n, [&](int i) { return std::pair<float, float>(f(i), 2.0f * f(i)); });
    EXPECT_EQ(two.first, exact);
    EXPECT_EQ(two.second, 2.0 * exact);
  }
  set_thread_count(saved);
  EXPECT_EQ(kry_sum(1, 5, 4, f), 0.0) << "an empty range";
  EXPECT_EQ(kry_sum(1, 3, 3, f), 1.0) << "one element";
}

TEST(vector_kernels, a_kernel_takes_the_threads_of_its_share_of_the_elements) {
  // A kernel of n elements takes the threads of a loop of n / share iterations; the share is at least 1.
  const int saved = current_thread_count();
  test_force_threads(4, 100);
  EXPECT_EQ(kernel_share(), default_kernel_share);
  for (const long long n : {100LL, 8 * 199LL, 8 * 200LL, 100000LL}) EXPECT_EQ(kernel_threads(n), loop_threads(n / 8)) << n;
  EXPECT_EQ(kernel_threads(8 * 199), 1) << "below two loops' minimum";
  EXPECT_EQ(kernel_threads(8 * 200), loop_threads(200)) << "at two loops' minimum";
  for (const int share : {0, -3, 1}) {
    set_kernel_share(share);
    EXPECT_EQ(kernel_share(), 1) << share;
    EXPECT_EQ(kernel_threads(200), loop_threads(200)) << share;
  }
  set_kernel_share(default_kernel_share);
  set_loop_min_cells(default_loop_min_cells);
  set_thread_count(saved);
}

}  // namespace
