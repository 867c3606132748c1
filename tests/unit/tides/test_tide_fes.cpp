// The FES-family database reader on small grid files written here: complex bilinear interpolation,
// centimetres, missing corners, the wrap in longitude, the FES2004 shift, and the stops.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "boundaries/tdb_init.h"
#include "boundaries/tide_lib.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "test_close.h"
#include "test_fixture.h"
#include "utilities/run_stopped.h"

namespace zefrin {
namespace {

using namespace tide_lib;

constexpr float undef = 99999.0f;

class test_fes : public test_in_folder {
 protected:
  test_fes() : test_in_folder("zefrin_fes_") {}

  // A grid file of nlon x nlat nodes from lon0, lat0 with spacing d; amplitude (cm) and phase (degrees)
  // per node (column i, row j, 1-based). Rows of 30 values per record, as the format has them; FES2004
  // files get the two extra records per row.
  std::string test_grid_file(const std::string& name, float lon0, float lat0, float d, int nlon, int nlat,
                             const std::function<float(int, int)>& amp, const std::function<float(int, int)>& pha,
                             bool fes2004 = false) {
    std::ostringstream s;
    s << lon0 << " " << lon0 + d * static_cast<float>(nlon - 1) << "\n"
      << lat0 << " " << lat0 + d * static_cast<float>(nlat - 1) << "\n"
      << d << " " << d << "\n"
      << nlon << " " << nlat << "\n"
      << undef << " " << undef << "\n";
    const int nblk = (nlon - 1 + 29) / 30;
    for (int j = 1; j <= nlat; ++j) {
      for (int b = 0; b < nblk; ++b) {
        for (int c = 1; c <= 30 && b * 30 + c <= nlon; ++c) s << " " << amp(b * 30 + c, j);
        s << "\n";
        for (int c = 1; c <= 30 && b * 30 + c <= nlon; ++c) s << " " << pha(b * 30 + c, j);
        s << "\n";
      }
      if (fes2004) s << "0 0\n0 0\n";
    }
    return test_write(name, s.str());
  }

  // Interpolates constituent con of database db at the points.
  void test_interp(const std::string& db, const std::string& con, const std::vector<float>& xs,
                   const std::vector<float>& ys) {
    const int n = static_cast<int>(xs.size());
    x_.allocate(n);
    y_.allocate(n);
    for (int i = 1; i <= n; ++i) {
      x_(i) = xs[static_cast<std::size_t>(i - 1)];
      y_(i) = ys[static_cast<std::size_t>(i - 1)];
    }
    array1<std::string> req;
    req.allocate(1);
    req(1) = con;
    int ncon = 0;
    tide_fes(db, dir_.string(), n, x_, y_, 1, req, ncon, names_, amp_, pha_);
    ASSERT_EQ(ncon, 1);
  }

  array1<float> x_, y_;
  array1<std::string> names_;
  array2<float> amp_, pha_;
};

TEST_F(test_fes, complex_bilinear_interpolation) {
  // Phases 350 and 20 in alternate columns, 25 cm everywhere: the midpoint is 5 degrees with the
  // amplitude of the mean vector; an amplitude linear in lon and lat with one phase is exact.
  test_grid_file("M2_fes2004.asc", 0.0f, 10.0f, 1.0f, 4, 3, [](int, int) { return 25.0f; },
                 [](int i, int) { return i % 2 == 1 ? 350.0f : 20.0f; }, true);
  test_grid_file("K1.legi", 0.0f, 10.0f, 1.0f, 4, 3,
                 [](int i, int j) { return 10.0f + 2.0f * static_cast<float>(i) + 3.0f * static_cast<float>(j); },
                 [](int, int) { return 40.0f; });
  // FES2004 longitudes are shifted by -360: column 1 is at -360.
  test_interp("FES2004", "M2", {-359.5f, -358.0f}, {10.5f, 11.0f});
  EXPECT_TRUE(test_close(pha_(1, 1), 5.0, 2e-4));
  EXPECT_TRUE(test_close(amp_(1, 1), 0.25 * 0.96593, 1e-5));
  EXPECT_TRUE(test_close(amp_(2, 1), 0.25, 1e-6));  // on a node: 25 cm is 0.25 m
  EXPECT_TRUE(test_close(pha_(2, 1), 350.0, 1e-4));

  test_interp("LEPROVOST", "K1", {1.25f, 2.5f}, {10.5f, 11.75f});
  // Column i at lon i - 1, row j at lat 10 + j - 1.
  EXPECT_TRUE(test_close(amp_(1, 1), (10.0 + 2.0 * 2.25 + 3.0 * 1.5) / 100.0, 1e-6));
  EXPECT_TRUE(test_close(amp_(2, 1), (10.0 + 2.0 * 3.5 + 3.0 * 2.75) / 100.0, 1e-6));
  EXPECT_TRUE(test_close(pha_(2, 1), 40.0, 1e-4));
}

TEST_F(test_fes, missing_corners_and_the_wrap) {
  // Column 2 of row 1 missing; the last column's interval wraps to column 1, which holds 40 cm.
  auto amp = [](int i, int j) { return (i == 2 && j == 1) ? undef : (i == 1 ? 40.0f : 20.0f); };
  test_grid_file("M2.fes95.2", 0.0f, 0.0f, 90.0f, 4, 2, amp, [](int, int) { return 0.0f; });
  test_interp("FES95", "M2", {45.0f, 315.0f, 90.0f}, {0.0f, 45.0f, 0.0f});
  // Point 1: corners (1,1) w 0.5 and (2,1) missing: only column 1 counts.
  EXPECT_TRUE(test_close(amp_(1, 1), 0.40, 1e-6));
  // Point 2 in the last interval: column 4 and column 1 at equal weights.
  EXPECT_TRUE(test_close(amp_(2, 1), 0.30, 1e-6));
  // Point 3 on the missing node alone: nothing left, amplitude and phase 0.
  EXPECT_EQ(amp_(3, 1), 0.0f);
  EXPECT_EQ(pha_(3, 1), 0.0f);
}

TEST_F(test_fes, lists_names_and_stops) {
  // The built-in lists by database name; a file name has the path, three characters and the suffix.
  EXPECT_EQ(fes_file_name("FES952", "db", "M2"), "db/M2.fes95.2");
  EXPECT_EQ(fes_file_name("FES2004", "db/", "2N2"), "db/2N2_fes2004.asc");
  EXPECT_EQ(fes_file_name("FESXX", "", "LDA2"), "LDA.legi");

  auto none = [](int, int) { return 10.0f; };
  test_grid_file("M2.legi", 0.0f, 0.0f, 1.0f, 3, 3, none, none);
  // Outside the grid: named stop.
  EXPECT_THROW(test_interp("LEPROVOST", "M2", {5.0f}, {1.0f}), run_stopped);
  EXPECT_THROW(test_interp("LEPROVOST", "M2", {1.0f}, {-0.5f}), run_stopped);
  // A missing constituent file.
  EXPECT_THROW(test_interp("LEPROVOST", "S2", {1.0f}, {1.0f}), run_stopped);
  // Unknown name without a request.
  array1<std::string> req, names;
  array2<float> a, p;
  int ncon = 0;
  x_.allocate(1);
  y_.allocate(1);
  EXPECT_THROW(tide_fes("FESXX", dir_.string(), 1, x_, y_, 0, req, ncon, names, a, p), run_stopped);
  // Different missing-value markers stop.
  test_write("Q1.legi", "0 2\n0 2\n1 1\n3 3\n999 -999\n");
  EXPECT_THROW(test_interp("LEPROVOST", "Q1", {1.0f}, {1.0f}), run_stopped);
  // A record with a non-number stops naming the file.
  test_write("O1.legi", "0 2\n0 2\n1 1\n3 3\n999 999\n1 2 x\n");
  EXPECT_THROW(test_interp("LEPROVOST", "O1", {1.0f}, {1.0f}), run_stopped);
}

TEST_F(test_fes, a_database_string_smoothed_along_itself_is_the_running_mean_of_its_vectors) {
  // Five string points on the nodes of a FES95 grid (the database's values there exactly), in geographic
  // coordinates like the database's. Smoothed with two passes of the running mean of three, each point's
  // amplitude and phase are those of the mean of the vectors a (cos g, sin g) of its neighbours from the
  // pass before, the end points kept: the smoothing done here in double on the node values.
  const float amps[5] = {20.0f, 30.0f, 25.0f, 40.0f, 35.0f};  // cm
  const float phas[5] = {10.0f, 50.0f, 30.0f, 80.0f, 60.0f};  // degrees
  test_grid_file("M2.fes95.2", 0.0f, 10.0f, 0.5f, 7, 3, [&](int i, int) { return i >= 2 && i <= 6 ? amps[i - 2] : 5.0f; },
                 [&](int i, int) { return i >= 2 && i <= 6 ? phas[i - 2] : 0.0f; });
  projection_type geo{};
  geo.hdatum = hdatum_nad83;
  geo.hsystem = hsystem_geographic;
  geo.hunits = hunits_degrees;
  geo.vdatum = vdatum_local;
  geo.vunits = vunits_meters;
  geo_def.gridproj = geo;
  zefrin_def.iyr = 2016;
  const int n = 5;
  array1<float> x("x"), y("y");
  x.allocate(n);
  y.allocate(n);
  for (int i = 1; i <= n; ++i) {
    x(i) = 0.5f * static_cast<float>(i);
    y(i) = 10.5f;
  }
  array1<std::string> req("req");
  req.allocate(1);
  req(1) = "M2";
  const auto run = [&](int passes, int width, array2<float>& amp, array2<float>& pha) {
    projection_type dbproj = geo;
    int nconst = 0;
    array1<std::string> names;
    array1<float> speed, nodal, eqarg;
    nest_lib::tdb_init("FES95", dir_.string(), dbproj, n, x, y, passes, width, 1, req, nconst, names, speed, nodal,
                       eqarg, amp, pha);
    ASSERT_EQ(nconst, 1);
  };
  array2<float> a0, p0, a2, p2;
  run(0, 0, a0, p0);
  run(2, 3, a2, p2);
  std::vector<std::complex<double>> z(n);
  for (int i = 0; i < n; ++i) {
    EXPECT_TRUE(test_close(a0(i + 1, 1), amps[i] / 100.0, 0, 1e-6)) << "unsmoothed, on a node";
    z[static_cast<std::size_t>(i)] = std::polar(amps[i] / 100.0, phas[i] * std::numbers::pi / 180.0);
  }
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<std::complex<double>> m = z;
    for (std::size_t i = 1; i + 1 < z.size(); ++i) m[i] = (z[i - 1] + z[i] + z[i + 1]) / 3.0;
    z = m;
  }
  for (int i = 0; i < n; ++i) {
    const std::complex<double> w = z[static_cast<std::size_t>(i)];
    double g = std::arg(w);
    if (g < 0.0) g += 2.0 * std::numbers::pi;
    EXPECT_TRUE(test_close(a2(i + 1, 1), std::abs(w), 0, 1e-5)) << "point " << i + 1;
    EXPECT_TRUE(test_close(p2(i + 1, 1), g, 2e-6, 1e-5)) << "point " << i + 1;
  }
  EXPECT_GT(std::fabs(a2(3, 1) - a0(3, 1)), 0.01f) << "the smoothing acts";
}

}  // namespace
}  // namespace zefrin
