#include <gtest/gtest.h>

#include <stdexcept>

#include "utilities/arrays.h"
#include "utilities/kept_field.h"

using namespace zefrin;

namespace {

struct bed {
  array1<double> zd{"t.zd"}, zd1{"t.zd1"};
  array1<float> z{"t.z"}, z1{"t.z1"};
  kept_field<1> now{zd, z}, level{zd1, z1};
  explicit bed(int n) {
    for (auto* a : {&zd, &zd1}) a->allocate(n);
    for (auto* a : {&z, &z1}) a->allocate(n);
  }
};

}  // namespace

// A change of a thousandth of the bed's last place a step: advanced in 8 bytes and rounded once it is kept
// (a 4-byte bed would never move); the copy is the master's rounding after each publish.
TEST(kept_field, advances_below_the_last_place_and_publishes_the_rounding) {
  bed b(2);
  b.now.set(1, 10.0);
  b.now.set(2, -3.25f);
  const double step = 1.0e-9;  // 4-byte spacing at 10 is 9.5e-7
  for (int n = 0; n < 5000; ++n) {
    b.now.advance(1, b.now.value(1) + step);
    b.now.publish();
  }
  EXPECT_NEAR(b.now.value(1), 10.0 + 5000 * step, 1e-12);
  EXPECT_EQ(b.z(1), static_cast<float>(b.zd(1)));
  EXPECT_NE(b.z(1), 10.0f);
  EXPECT_EQ(b.zd(2), -3.25);
  EXPECT_EQ(b.z(2), -3.25f);
}

// A writer's value replaces the master even where it is the master's rounding: the copy's value is the
// field, not a sign compared against the master.
TEST(kept_field, set_wins_over_the_master_and_levels_move_both_arrays) {
  bed b(1);
  b.now.set(1, 1.0 + 1.0e-12);  // rounds to 1.0f
  b.now.set(1, 1.0f);
  EXPECT_EQ(b.zd(1), 1.0);
  b.now.shift(b.level);
  b.now.advance(1, 2.0 + 1.0e-10);
  b.now.publish_at(1);
  EXPECT_EQ(b.zd1(1), 1.0);
  EXPECT_EQ(b.z1(1), 1.0f);
  b.now.restore(b.level);
  EXPECT_EQ(b.zd(1), 1.0);
  EXPECT_EQ(b.z(1), 1.0f);
}

// Without a master (layers made by hand in another component's test) the copy is the field.
TEST(kept_field, without_a_master_the_copy_is_the_field) {
  array2<double> md{"t.md"};
  array2<float> m{"t.m"};
  m.allocate(2, 3);
  kept_field<2> f(md, m);
  EXPECT_FALSE(f.held());
  f.set(1, 2, 0.5);
  f.advance(2, 3, 0.25);
  f.publish();
  EXPECT_EQ(m(1, 2), 0.5f);
  EXPECT_EQ(m(2, 3), 0.25f);
  EXPECT_EQ(f.value(2, 3), 0.25);
}

#ifdef ZEFRIN_BOUNDS_CHECK
// The check build: a write to the copy that went around set() stops the next shift or restore.
TEST(kept_field, check_build_throws_on_a_copy_written_around_set) {
  bed b(3);
  b.now.set(2, 5.0 + 1.0e-9);
  b.now.shift(b.level);
  b.z(2) = 4.0f;
  EXPECT_THROW(b.now.shift(b.level), std::logic_error);
  EXPECT_THROW(b.level.restore(b.now), std::logic_error);
  b.now.set(2, 4.0f);
  EXPECT_NO_THROW(b.now.shift(b.level));
  b.z1(3) = 1.0f;
  EXPECT_THROW(b.now.restore(b.level), std::logic_error);
}
#endif
