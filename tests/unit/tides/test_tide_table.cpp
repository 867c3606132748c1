// The constituent table and its yearly factors: the compiled tables against the rule that makes them,
// published rows, speeds against the arguments they are the rates of, and the Gregorian day count.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>

#include "boundaries/tide_lib.h"
#include "test_close.h"
#include "utilities/diag_lib.h"
#include "utilities/run_stopped.h"

namespace zefrin {
namespace {

using namespace tide_lib;

int test_con(const std::string& name) {
  const auto& names = tide_con_names();
  for (int k = 1; k <= ntidecon; ++k)
    if (names(k) == name) return k;
  return 0;
}

// Difference of two angles in degrees, in (-180, 180].
double test_angle_diff(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

// The compiled tables (source/boundaries/tide_tables.cpp, written by scripts/make-tide-tables) are the
// rounded rule, entry for entry.
TEST(test_tide_table, compiled_tables_are_the_rule) {
  for (int year = tide_year1; year <= tide_year2; ++year) {
    double f[ntidecon + 1], v[ntidecon + 1];
    tide_year_rule_rounded(year, f, v);
    const int row = year - tide_year1;
    ASSERT_EQ(tide_nodal_table[row][0], static_cast<float>(year));
    ASSERT_EQ(tide_equil_table[row][0], static_cast<float>(year));
    for (int k = 1; k <= ntidecon; ++k) {
      ASSERT_EQ(tide_nodal_table[row][k], static_cast<float>(f[k])) << year << " " << tide_con_names()(k);
      ASSERT_EQ(tide_equil_table[row][k], static_cast<float>(v[k])) << year << " " << tide_con_names()(k);
    }
  }
}

// Published rows (f / V0+u at 0 h on 1 January).
TEST(test_tide_table, published_rows) {
  struct row {
    int year;
    const char* con;
    float f, v;
  };
  const row rows[] = {
      {1850, "M2", 1.031f, 300.070f}, {1850, "N2", 1.031f, 270.326f}, {1850, "K1", 0.907f, 4.660f},
      {1850, "O1", 0.849f, 298.422f}, {1850, "M1", 1.0f, 333.854f},  {1850, "L2", 1.0f, 150.370f},
      {1850, "K2", 0.788f, 190.159f}, {1850, "MF", 0.698f, 243.226f}, {1850, "M8", 1.132f, 120.279f},
      {1900, "M2", 1.007f, 8.440f},   {1900, "N2", 1.007f, 65.798f},  {1900, "K1", 0.993f, 19.087f},
      {1900, "O1", 0.988f, 345.227f}, {1900, "M1", 1.0f, 87.518f},   {1900, "L2", 1.0f, 139.410f},
      {1900, "K2", 0.962f, 218.108f}, {1900, "MF", 0.969f, 217.986f}, {1900, "M8", 1.029f, 33.761f},
      {1950, "M2", 0.964f, 70.939f},  {1950, "N2", 0.964f, 215.399f}, {1950, "K1", 1.111f, 8.465f},
      {1950, "O1", 1.180f, 63.118f},  {1950, "M1", 1.0f, 138.957f},  {1950, "L2", 1.0f, 84.456f},
      {1950, "K2", 1.310f, 196.734f}, {1950, "MF", 1.443f, 124.702f}, {1950, "M8", 0.864f, 283.757f},
      {2000, "M2", 1.022f, 134.705f}, {2000, "N2", 1.022f, 6.267f},   {2000, "K1", 0.944f, 2.060f},
      {2000, "O1", 0.908f, 136.610f}, {2000, "M1", 1.0f, 214.117f},  {2000, "L2", 1.0f, 77.357f},
      {2000, "K2", 0.855f, 184.777f}, {2000, "MF", 0.807f, 41.486f},  {2000, "M8", 1.090f, 178.820f},
      {2050, "M2", 1.020f, 178.968f}, {2050, "N2", 1.020f, 124.568f}, {2050, "K1", 0.950f, 18.982f},
      {2050, "O1", 0.918f, 155.952f}, {2050, "M1", 1.0f, 343.267f},  {2050, "L2", 1.0f, 64.924f},
      {2050, "K2", 0.867f, 217.369f}, {2050, "MF", 0.825f, 47.065f},  {2050, "M8", 1.082f, 355.871f},
      // The whole row of 2016.
      {2016, "M2", 1.038f, 210.818f},   {2016, "S2", 1.000f, 0.000f},     {2016, "N2", 1.038f, 50.563f},
      {2016, "K1", 0.882f, 9.293f},     {2016, "M4", 1.077f, 61.636f},    {2016, "O1", 0.807f, 201.976f},
      {2016, "M6", 1.117f, 272.454f},   {2016, "MK3", 0.915f, 220.111f},  {2016, "S4", 1.000f, 0.000f},
      {2016, "MN4", 1.077f, 261.381f},  {2016, "NU2", 1.038f, 222.056f},  {2016, "S6", 1.000f, 0.000f},
      {2016, "MU2", 1.038f, 61.800f},   {2016, "2N2", 1.038f, 250.307f},  {2016, "OO1", 0.486f, 355.709f},
      {2016, "LDA2", 1.038f, 19.581f},  {2016, "S1", 1.000f, 180.000f},   {2016, "M1", 1.000f, 201.955f},
      {2016, "J1", 0.827f, 169.098f},   {2016, "MM", 1.131f, 160.255f},   {2016, "SSA", 1.000f, 200.191f},
      {2016, "SA", 1.000f, 280.096f},   {2016, "MSF", 1.038f, 149.018f},  {2016, "MF", 0.627f, 346.867f},
      {2016, "RHO1", 0.807f, 213.213f}, {2016, "Q1", 0.807f, 41.720f},    {2016, "T2", 1.000f, 3.119f},
      {2016, "R2", 1.000f, 176.881f},   {2016, "2Q1", 0.807f, 241.465f},  {2016, "P1", 1.000f, 349.904f},
      {2016, "2SM2", 1.038f, 149.182f}, {2016, "M3", 1.057f, 136.227f},   {2016, "L2", 1.000f, 186.467f},
      {2016, "2MK3", 0.950f, 52.344f},  {2016, "K2", 0.748f, 198.746f},   {2016, "M8", 1.159f, 123.272f},
      {2016, "MS4", 1.038f, 210.818f},
  };
  array1<std::string> names;
  array1<float> speeds, f, v;
  array1<int> species;
  for (const row& r : rows) {
    tidal_data(r.year, names, speeds, species, f, v);
    const int k = test_con(r.con);
    ASSERT_GT(k, 0) << r.con;
    EXPECT_TRUE(test_close(f(k), r.f, 0.001 + 1e-6)) << r.year << " " << r.con;
    EXPECT_TRUE(test_close(test_angle_diff(v(k), r.v), 0.0, 0.02)) << r.year << " " << r.con << " " << v(k);
  }
}

TEST(test_tide_table, lookup_edges) {
  array1<std::string> names, names2;
  array1<float> speeds, f, v, speeds2, f2, v2;
  array1<int> species, species2;
  // Outside the tables: no correction, but the constituents are still there.
  for (int year : {1849, 2051, 0}) {
    tidal_data(year, names, speeds, species, f, v);
    for (int k = 1; k <= ntidecon; ++k) {
      EXPECT_EQ(f(k), 1.0f);
      EXPECT_EQ(v(k), 0.0f);
    }
    EXPECT_EQ(names(1), "M2");
    EXPECT_EQ(speeds(1), 28.984104f);
    EXPECT_EQ(species(20), 0);
  }
  EXPECT_EQ(test_con("LDA2"), 16);
  EXPECT_EQ(test_con("LAMBDA2"), 0);
  // In every row: the pure solar constituents and the constituents held at f = 1.
  for (int year = tide_year1; year <= tide_year2; ++year) {
    tidal_data(year, names, speeds, species, f, v);
    for (const char* c : {"S2", "S4", "S6"}) {
      EXPECT_EQ(f(test_con(c)), 1.0f) << year;
      EXPECT_EQ(v(test_con(c)), 0.0f) << year;
    }
    EXPECT_EQ(v(test_con("S1")), 180.0f) << year;
    EXPECT_EQ(f(test_con("M1")), 1.0f) << year;
    EXPECT_EQ(f(test_con("L2")), 1.0f) << year;
    EXPECT_EQ(f(test_con("MS4")), f(1)) << year;
    EXPECT_EQ(v(test_con("MS4")), v(1)) << year;
    for (int k = 1; k <= ntidecon; ++k) EXPECT_TRUE(v(k) >= 0.0f && v(k) < 360.0f) << year << " " << k;
  }
  tidal_data(1987, names, speeds, species, f, v);
  tidal_data(1987, names2, speeds2, species2, f2, v2);
  for (int k = 1; k <= ntidecon; ++k) {
    EXPECT_EQ(f(k), f2(k));
    EXPECT_EQ(v(k), v2(k));
  }
}

// A speed is the hourly rate of its equilibrium argument, and the species its number of cycles per day.
TEST(test_tide_table, speeds_are_rates_of_the_arguments) {
  const tide_orbit_t e0 = orbit(2016.0, 100.0, 0.0);
  const tide_orbit_t e1 = orbit(2016.0, 100.0, 1.0);
  double v0[ntidecon + 1], v1[ntidecon + 1];
  tide_equil_k(e0, e0, v0);
  tide_equil_k(e1, e0, v1);  // u held, V0 advanced one hour
  for (int k = 1; k <= ntidecon; ++k) {
    double rate = std::fmod(v1[k] - v0[k] + 720.0, 360.0);
    if (tide_con_names()(k) == "M1") rate += 0.004641834;  // its Q turns with the lunar perigee
    EXPECT_TRUE(test_close(rate, tide_con_speed(k), 1e-5)) << tide_con_names()(k);
    EXPECT_EQ(tide_con_species(k), static_cast<int>(std::lround(tide_con_speed(k) / 15.0))) << tide_con_names()(k);
  }
}

// The day count of the orbital elements follows the Gregorian calendar across the table: the first
// instant of a year is the 24 h after the last day of the year before (1900 common, 2000 leap). A day
// lost shows as 13 degrees in s; the yearly and daily rates of the elements differ by 3e-4 degrees a year.
TEST(test_tide_table, years_join_without_a_day_lost) {
  for (int year = tide_year1 + 1; year <= tide_year2; ++year) {
    const int prev = year - 1;
    const bool leap = (prev % 4 == 0 && prev % 100 != 0) || prev % 400 == 0;
    const tide_orbit_t a = orbit(year, 1.0, 0.0);
    const tide_orbit_t b = orbit(prev, leap ? 366.0 : 365.0, 24.0);
    EXPECT_TRUE(test_close(test_angle_diff(a.s, b.s), 0.0, 4e-4)) << year;
    EXPECT_TRUE(test_close(test_angle_diff(a.h, b.h), 0.0, 2e-5)) << year;
  }
}

TEST(test_tide_table, run_factors) {
  array1<std::string> names;
  array1<float> speeds, f, v;
  // 1 January 0 h over 0 days: the unrounded rule, except M1 and L2 (their own nodal formulas).
  for (int year : {1850, 1937, 2016}) {
    names.allocate(ntidecon);
    for (int k = 1; k <= ntidecon; ++k) names(k) = k == 16 ? "LAMBDA2" : tide_con_names()(k);
    tide_fac(year, 1, 1, 0.0f, 0.0f, ntidecon, names, speeds, f, v);
    double fr[ntidecon + 1], vr[ntidecon + 1];
    tide_year_rule(year, fr, vr);
    for (int k = 1; k <= ntidecon; ++k) {
      EXPECT_EQ(speeds(k), tide_con_speed(k));
      EXPECT_TRUE(test_close(test_angle_diff(v(k), vr[k]), 0.0, 1e-4)) << year << " " << names(k);
      if (k != 18 && k != 33) {
        EXPECT_TRUE(test_close(f(k), fr[k], 1e-6)) << year << " " << names(k);
      }
    }
    EXPECT_EQ(names(16), "LAMBDA2");
  }
  // 1 March 0 h is 24 h after 28 February in a common year (1900 included), after 29 February in a leap one.
  struct dates {
    int year, day;
  } cases[] = {{1900, 28}, {1901, 28}, {2000, 29}, {2016, 29}};
  for (const dates& c : cases) {
    array1<std::string> n1, n2;
    n1.allocate(1);
    n2.allocate(1);
    n1(1) = "M2";
    n2(1) = "M2";
    array1<float> s2, f2, v2;
    tide_fac(c.year, 3, 1, 0.0f, 0.0f, 1, n1, speeds, f, v);
    tide_fac(c.year, 2, c.day, 24.0f, 0.0f, 1, n2, s2, f2, v2);
    EXPECT_TRUE(test_close(test_angle_diff(v(1), v2(1)), 0.0, 1e-3)) << c.year;
    EXPECT_TRUE(test_close(f(1), f2(1), 1e-6)) << c.year;
  }
  // A name that is not in the table stops the run.
  names.allocate(1);
  names(1) = "LDA2";
  diag_lib::diag_set_key_input(nullptr);
  EXPECT_THROW(tide_fac(2016, 1, 1, 0.0f, 0.0f, 1, names, speeds, f, v), run_stopped);
  diag_lib::diag_set_key_input(&std::cin);
}

}  // namespace
}  // namespace zefrin
