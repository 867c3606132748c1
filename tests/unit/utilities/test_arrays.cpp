/*
 * Pins down the array templates and their views: the first index runs fastest, dimensions can
 * start at other lower bounds than 1, and fresh storage is filled with zeros. Copy assignment
 * insists on equal bounds once the target is allocated, while a move hands over the storage
 * whatever shape the target had. A label stays with the variable it was given to, because
 * allocation, bounds and shape errors are reported under it. The bounds tests depend on build
 * switches and are skipped without them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "utilities/arrays.h"
#include "utilities/zefrin_omp.h"

using namespace zefrin;

TEST(arrays, first_index_fastest_with_lower_bounds) {
  array2<float> a("flow_def.acoef");
  a.allocate(4, bounds(0, 2));
  EXPECT_EQ(a.size(), 12);
  EXPECT_EQ(a.lbound(2), 0);
  // With bounds (1:4, 0:2) the offset is (i - 1) + 4*j, so a(2, 0) sits at 1 and a(1, 1) at 4, the
  // start of the second column.
  a(2, 0) = 1.0f;
  EXPECT_EQ(a.data()[1], 1.0f);
  a(1, 1) = 2.0f;
  EXPECT_EQ(a.data()[4], 2.0f);
}

TEST(arrays, rank_three_layout_bounds_and_zero_fill) {
  array3<double> a("t");
  a.allocate(bounds(-1, 1), bounds(0, 3), bounds(2, 3));
  EXPECT_EQ(a.size(), 3 * 4 * 2);
  EXPECT_EQ(a.size(1), 3);
  EXPECT_EQ(a.size(2), 4);
  EXPECT_EQ(a.size(3), 2);
  EXPECT_EQ(a.lbound(1), -1);
  EXPECT_EQ(a.ubound(1), 1);
  EXPECT_EQ(a.lbound(3), 2);
  EXPECT_EQ(a.ubound(3), 3);
  for (double v : a) EXPECT_EQ(v, 0.0);
  // a(i, j, k) sits at (i+1) + 3*j + 12*(k-2).
  a(-1, 0, 2) = 1.0;
  a(0, 0, 2) = 2.0;
  a(-1, 1, 2) = 3.0;
  a(-1, 0, 3) = 4.0;
  // The upper bounds together give 2 + 9 + 12 = 23, the last of the 24 elements.
  a(1, 3, 3) = 5.0;
  EXPECT_EQ(a.data()[0], 1.0);
  EXPECT_EQ(a.data()[1], 2.0);
  EXPECT_EQ(a.data()[3], 3.0);
  EXPECT_EQ(a.data()[12], 4.0);
  EXPECT_EQ(a.data()[23], 5.0);

  // Reallocation gives fresh zeros with the new shape.
  a.allocate(2, 2, 2);
  // Plain extents put the lower bounds back to 1. Element (1, 1, 1) is the first in storage, which
  // held 1.0 before, so a zero here proves the refill.
  EXPECT_EQ(a.lbound(1), 1);
  EXPECT_EQ(a(1, 1, 1), 0.0);
  a.deallocate();
  EXPECT_FALSE(a.allocated());
  EXPECT_EQ(a.size(), 0);
}

TEST(arrays, memory_that_cannot_be_had_names_the_array_and_leaves_it_as_it_was) {
  array2<float> a("flow_def.acoef");
  a.allocate(2, bounds(0, 1));
  a(2, 1) = 7.0f;
  // 2^60 values of 4 bytes: more than any machine's address space.
  const int n = 1 << 30;
  try {
    a.allocate(n, n);
    FAIL() << "no allocation_failed";
  } catch (const allocation_failed& e) {
    EXPECT_EQ(e.label(), "flow_def.acoef");
    // 2^30 * 2^30 overflows an int, so the count has to be formed in 64 bits; times 4 bytes it is
    // 2^62, which still fits.
    EXPECT_EQ(e.count(), 1LL << 60);
    EXPECT_EQ(e.bytes(), 1LL << 62);
    EXPECT_EQ(std::string(e.what()), "Not enough memory for flow_def.acoef: 1152921504606846976 values");
  }
  // The old block, bounds and values must outlive a failed request, so allocate may not give them
  // up before the new memory is certain.
  ASSERT_TRUE(a.allocated());
  EXPECT_EQ(a.size(), 4);
  EXPECT_EQ(a.lbound(2), 0);
  EXPECT_EQ(a(2, 1), 7.0f);
}

TEST(arrays, bounds_check_names_array_index_and_bounds) {
#ifndef ZEFRIN_BOUNDS_CHECK
  GTEST_SKIP() << "built without bounds checks";
#else
  array2<float> a("flow_def.acoef");
  a.allocate(4, 1200);
  const auto message = [&](int i, int j) {
    try {
      a(i, j) = 1.0f;
    } catch (const std::out_of_range& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  // Element (5, 0) would have offset 4 + 4*(0 - 1) = 0, which lies inside the storage. Only a
  // check of each index against its own bounds catches it.
  EXPECT_EQ(message(5, 0), "flow_def.acoef(5, 0) is out of bounds (1:4, 1:1200)");
  EXPECT_EQ(message(0, 1), "flow_def.acoef(0, 1) is out of bounds (1:4, 1:1200)");
  EXPECT_EQ(message(4, 1201), "flow_def.acoef(4, 1201) is out of bounds (1:4, 1:1200)");
  EXPECT_NO_THROW(a(4, 1200) = 1.0f);

  array1<int> b("x");
  b.allocate(bounds(0, 2));
  EXPECT_THROW(b(-1), std::out_of_range);
  EXPECT_THROW(b(3), std::out_of_range);
  array1<int> never("never_allocated");
  EXPECT_THROW(never(1), std::out_of_range);
  // Views check alike and name their array.
  try {
    (void)b.view()(3);
    ADD_FAILURE() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "x(3) is out of bounds (0:2)");
  }
#endif
}

TEST(arrays_death, bounds_check_inside_a_parallel_region_aborts_naming_array_and_indices) {
#if !defined(ZEFRIN_BOUNDS_CHECK) || !defined(ZEFRIN_OPENMP)
  GTEST_SKIP() << "built without bounds checks or OpenMP";
#else
  // The threadsafe style runs the test program anew for the child process instead of carrying on
  // from a bare fork, which matters once OpenMP threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Only i = 5 uses row 5 of 4, so the expected message is the same whichever thread meets it. An
  // exception may not leave a parallel region, hence an abort with the text on stderr.
  const auto fill = [](int threads) {
    array2<float> a("flow_def.acoef");
    a.allocate(4, 6);
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(threads))
    for (int i = 1; i <= 6; ++i) a(i == 5 ? 5 : 1, i) = 1.0f;
  };
  // A region of one thread too: the exception could not leave it either.
  for (int threads : {1, 4})
    EXPECT_DEATH(fill(threads), "ERROR: flow_def\\.acoef\\(5, 5\\) is out of bounds \\(1:4, 1:6\\)")
        << threads << " threads";
#endif
}

TEST(arrays, copy_assignment_checks_shape_or_allocates_target) {
  array2<int> src("src");
  src.allocate(2, bounds(0, 1));
  src(2, 1) = 7;

  array2<int> same("same");
  same.allocate(2, bounds(0, 1));
  same = src;
  EXPECT_EQ(same(2, 1), 7);
  EXPECT_EQ(same.label(), "same");

  array2<int> fresh("fresh");
  fresh = src;  // an unallocated target takes the source's bounds
  ASSERT_TRUE(fresh.allocated());
  EXPECT_EQ(fresh.lbound(2), 0);
  EXPECT_EQ(fresh(2, 1), 7);
  EXPECT_EQ(fresh.label(), "fresh");
  fresh(2, 1) = 8;  // a copy, not shared storage
  EXPECT_EQ(src(2, 1), 7);

  array2<int> other("other");
  other.allocate(2, 2);  // same extents, other lower bound
  EXPECT_THROW(other = src, std::length_error);
  // Now the second dimension agrees and only the first extent differs, 3 against 2. The message
  // prints both shapes with their bounds.
  other.allocate(3, bounds(0, 1));
  try {
    other = src;
    ADD_FAILURE() << "no exception";
  } catch (const std::length_error& e) {
    EXPECT_STREQ(e.what(), "cannot assign src(1:2, 0:1) to other(1:3, 0:1): shapes differ");
  }
  EXPECT_EQ(other(3, 1), 0);  // left untouched

  array1<float> f("f");
  f.allocate(3);
  f = 2.5f;  // a scalar fills the whole array
  for (float v : f) EXPECT_EQ(v, 2.5f);
}

TEST(arrays, views_share_storage_and_bounds) {
  array2<float> a("a");
  a.allocate(bounds(0, 2), 3);
  view2<float> v = a.view();
  EXPECT_EQ(v.lbound(1), 0);
  EXPECT_EQ(v.ubound(2), 3);
  EXPECT_EQ(v.size(), 9);
  v(2, 3) = 4.0f;
  EXPECT_EQ(a(2, 3), 4.0f);
  const array2<float>& ca = a;
  // A view of a const array has const elements, so read-only access carries through to the view.
  view2<const float> cv = ca.view();
  EXPECT_EQ(cv(2, 3), 4.0f);
  EXPECT_EQ(cv.data(), a.data());
  view2<const float> from_mutable = a.view();  // a mutable view converts to a read-only one
  EXPECT_EQ(from_mutable(2, 3), 4.0f);
  EXPECT_EQ(from_mutable.lbound(1), 0);
}

TEST(arrays, move_takes_storage_and_leaves_source_unallocated) {
  array1<int> a("geo_def.zb");
  a.allocate(bounds(0, 4));
  a(4) = 9;
  // The address is kept to show that the move takes over the same block rather than copying it.
  const int* storage = a.data();

  array1<int> b(std::move(a));
  EXPECT_TRUE(b.allocated());
  EXPECT_EQ(b.data(), storage);
  EXPECT_EQ(b(4), 9);
  EXPECT_EQ(b.lbound(), 0);
  EXPECT_FALSE(a.allocated());  // NOLINT: the moved-from state is specified
  EXPECT_EQ(a.size(), 0);
  EXPECT_EQ(a.label(), "geo_def.zb");

  // A labelled target keeps its name, so messages name the variable that now holds the data.
  array1<int> c("sed_def.d50");
  // Two elements against the source's five, 0:4: a copy would throw std::length_error here, but a
  // move replaces the target's storage and bounds.
  c.allocate(2);
  c = std::move(b);
  EXPECT_EQ(c.label(), "sed_def.d50");
  EXPECT_EQ(c(4), 9);
  EXPECT_FALSE(b.allocated());  // NOLINT
  a.allocate(1);  // a moved-from array can be allocated again
  EXPECT_EQ(a(1), 0);
  array1<int> d;
  d = std::move(c);
  EXPECT_EQ(d.label(), "sed_def.d50");  // an unlabelled target takes the source's
}
