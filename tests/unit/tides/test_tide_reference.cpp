// Speeds, nodal factors and equilibrium arguments against a published harmonics file (Debian's
// xtide-data), whose yearly tables hold node factors at mid-year and arguments at 0 h on 1 January.
#include <gtest/gtest.h>
#include <tcd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "boundaries/tide_lib.h"
#include "test_close.h"

namespace zefrin {
namespace {

using namespace tide_lib;

std::string test_upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

double test_angle_diff(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

class test_tide_reference : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string file = ZEFRIN_TCD_FILE;
    ASSERT_TRUE(open_tide_db(file.data())) << file;
  }
  static void TearDownTestSuite() { close_tide_db(); }
  // The file's index of table constituent k (names compared without case).
  static int test_tcd_index(int k) {
    const DB_HEADER_PUBLIC hd = get_tide_db_header();
    const std::string want = tide_con_names()(k);
    for (int i = 0; i < static_cast<int>(hd.constituents); ++i)
      if (test_upper(get_constituent(i)) == want) return i;
    return -1;
  }
};

TEST_F(test_tide_reference, speeds) {
  for (int k = 1; k <= ntidecon; ++k) {
    const int i = test_tcd_index(k);
    ASSERT_GE(i, 0) << tide_con_names()(k);
    EXPECT_TRUE(test_close(tide_con_speed(k), get_speed(i), 1e-5)) << tide_con_names()(k);
  }
}

TEST_F(test_tide_reference, run_factors_over_each_year) {
  const DB_HEADER_PUBLIC hd = get_tide_db_header();
  array1<std::string> names;
  array1<float> speeds, f, v;
  int index[ntidecon + 1];
  for (int k = 1; k <= ntidecon; ++k) index[k] = test_tcd_index(k);
  double worst_f = 0.0, worst_v = 0.0, worst_m1 = 0.0, worst_msf = 0.0;
  for (int year = 1900; year <= 2050; ++year) {
    names.allocate(ntidecon);
    for (int k = 1; k <= ntidecon; ++k) names(k) = k == 16 ? "LAMBDA2" : tide_con_names()(k);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    tide_fac(year, 1, 1, 0.0f, leap ? 366.0f : 365.0f, ntidecon, names, speeds, f, v);
    const int row = year - hd.start_year;
    ASSERT_TRUE(row >= 0 && row < static_cast<int>(hd.number_of_years)) << year;
    for (int k = 1; k <= ntidecon; ++k) {
      // Measured 0.00105 in f and 0.097 degrees in V0+u; M1 0.52 (its Q is an approximation) and MSF 2.14
      // (its u is left out by the rule).
      const double tolv = names(k) == "M1" ? 0.6 : (names(k) == "MSF" ? 2.2 : 0.12);
      const double df = f(k) - get_node_factor(index[k], row);
      const double dv = test_angle_diff(v(k), get_equilibrium(index[k], row));
      EXPECT_TRUE(test_close(df, 0.0, 0.0013)) << year << " " << names(k);
      EXPECT_TRUE(test_close(dv, 0.0, tolv)) << year << " " << names(k);
      worst_f = std::fmax(worst_f, std::fabs(df));
      if (tolv < 0.2) worst_v = std::fmax(worst_v, std::fabs(dv));
      if (names(k) == "M1") worst_m1 = std::fmax(worst_m1, std::fabs(dv));
      if (names(k) == "MSF") worst_msf = std::fmax(worst_msf, std::fabs(dv));
    }
  }
  std::printf("largest differences: f %.5f, V0+u %.4f degrees (M1 %.3f, MSF %.3f)\n", worst_f, worst_v, worst_m1,
              worst_msf);
}

}  // namespace
}  // namespace zefrin
