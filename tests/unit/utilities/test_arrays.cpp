#include <gtest/gtest.h>

#include "utilities/arrays.h"

using namespace zefrin;

TEST(arrays, first_index_fastest_with_lower_bounds) {
  array2<float> a("flow_def.acoef");
  a.allocate(4, bounds(0, 2));
  EXPECT_EQ(a.size(), 12);
  EXPECT_EQ(a.lbound(2), 0);
  a(2, 0) = 1.0f;
  EXPECT_EQ(a.data()[1], 1.0f);
  a(1, 1) = 2.0f;
  EXPECT_EQ(a.data()[4], 2.0f);
}
