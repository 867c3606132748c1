// Avalanching and the dry-bank erosion on grids of each kind, with the bed set by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "derivatives/test_der_fixture.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "sediment/sed_morph.h"
#include "sediment/sediment.h"
#include "test_threads.h"

namespace zefrin {
namespace {

class test_aval : public test_der {
 protected:
  void SetUp() override {
    test_der::SetUp();
    sed_default();
  }
  // The sediment state avalanching reads, for one class: the repose slope as the set-up leaves it.
  static void test_bed(float relax, int maxiter) {
    sed_def_t& s = sed_def;
    const int nd = geo_def.ncellsD;
    s.nsed = 1;
    s.a_repose = std::tan(32.0f * 0.017453292f);
    s.avalrelax = relax;
    s.avalmaxiter = maxiter;
    s.hardzb.allocate(nd);
    s.hardzb = -999.0f;
    s.dzb.allocate(nd);
    s.dzb = 0.0f;
    // The 8-byte bed; run() sets it from the bed each test writes.
    s.zbd.allocate(nd);
    s.zbd = 0.0;
  }
  // avalanche() with its console lines, on the bed the test wrote into geo_def.zb (set as a writer sets it).
  static std::string run() {
    for (int i = 1; i <= geo_def.ncellsD; ++i) sed_bed().set(i, geo_def.zb(i));
    testing::internal::CaptureStdout();
    avalanche();
    return testing::internal::GetCapturedStdout();
  }
  static double volume() {
    double v = 0.0;
    for (int i = 1; i <= geo_def.ncells; ++i) v += static_cast<double>(geo_def.areap(i)) * geo_def.zb(i);
    return v;
  }
  static float steepest() {
    const geo_def_t& g = geo_def;
    float m = 0.0f;
    for (int i = 1; i <= g.ncells; ++i)
      for (int k = 1; k <= g.ncface(i); ++k) {
        const int n = g.cell2cell(k, i);
        if (n <= g.ncells) m = std::max(m, std::fabs(g.zb(n) - g.zb(i)) / g.centre_distance(k, i));
      }
    return m;
  }
};

TEST_F(test_aval, two_cells_one_metre_step) {
  const float rep = 0.62486935f;
  struct row {
    float relax;
    int maxiter;
    bool reported;
  };
  // Relaxation 1 settles in one iteration; 0.1 takes 79 (the excess shrinks by 0.9 per iteration).
  for (const row& r : {row{1.0f, 200, false}, row{0.1f, 77, true}, row{0.1f, 81, false}}) {
    SCOPED_TRACE(r.relax);
    test_cart({1.0f, 1.0f}, {1.0f});
    test_bed(r.relax, r.maxiter);
    geo_def.zb(1) = -1.0f;
    geo_def.zb(2) = 0.0f;
    sed_def.dzb(1) = 0.5f;
    const std::string out = run();
    EXPECT_EQ(out.find(" Avalanching:  Iteration    Number\n                   1           1\n") != std::string::npos, true)
        << out;
    EXPECT_EQ(out.find("dzbav(") != std::string::npos, r.reported) << out;
    if (r.reported) {
      // The cell that moved most (the two differ by round-off) with its change in m.
      EXPECT_TRUE(out.find("\n   dzbav(     1) =   0.1875") != std::string::npos ||
                  out.find("\n   dzbav(     2) =  -0.1875") != std::string::npos)
          << out;
    }
    if (r.relax == 1.0f) {
      const float half = (1.0f - rep) / 2.0f;  // 0.18757 to five digits
      EXPECT_NEAR(half, 0.18757f, 5e-6f);
      EXPECT_NEAR(geo_def.zb(1), -1.0f + half, 1e-6f);
      EXPECT_NEAR(geo_def.zb(2), -half, 1e-6f);
      EXPECT_NEAR(sed_def.dzb(1), 0.5f + half, 1e-6f);
      EXPECT_NEAR(geo_def.zb(2) - geo_def.zb(1), rep, 1e-6f);
    }
    if (!r.reported) {
      EXPECT_LE(geo_def.zb(2) - geo_def.zb(1), rep + 1e-4f);
    }
    EXPECT_NEAR(geo_def.zb(1) + geo_def.zb(2), -1.0f, 1e-6f);
  }
  // A face just at the trigger is left alone, and so is a flat bed: no message.
  test_cart({1.0f, 1.0f}, {1.0f});
  test_bed(1.0f, 200);
  geo_def.zb(1) = 0.0f;
  geo_def.zb(2) = rep + 0.9e-4f;
  EXPECT_EQ(run(), "");
  EXPECT_EQ(geo_def.zb(1), 0.0f);
}

TEST_F(test_aval, volume_is_kept_on_every_kind_of_grid_and_threads_do_not_matter) {
  const std::vector<float> w(8, 10.0f), h(6, 10.0f);
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    std::vector<float> bits[2];
    for (int t = 0; t < 2; ++t) {
      test_force_threads(t == 0 ? 1 : 4);
      if (kind == 0) test_cart(w, h);
      if (kind == 1) test_tel_grid();
      if (kind == 2) test_mesh_grid();
      test_bed(0.5f, 500);
      geo_def_t& g = geo_def;
      // A mound of slope 2 over a flat bed.
      for (int i = 1; i <= g.ncells; ++i)
        g.zb(i) = -5.0f + std::max(0.0f, 20.0f - 2.0f * std::hypot(g.x(i) - 35.0f, g.y(i) - 25.0f));
      const double v0 = volume();
      run();
      EXPECT_NEAR(volume(), v0, 1e-6 * std::fabs(v0));
      EXPECT_LE(steepest(), sed_def.a_repose + 1e-4f);
      bits[t].assign(geo_def.zb.begin(), geo_def.zb.end());
    }
    test_force_threads(1);
    EXPECT_EQ(bits[0], bits[1]);
  }
}

TEST_F(test_aval, a_hard_bottom_stops_it) {
  // The higher cell can lose only what lies above its hard bottom; the lower one gains the same volume.
  test_cart({1.0f, 1.0f, 1.0f}, {1.0f});
  test_bed(1.0f, 200);
  geo_def.zb(1) = -1.0f;
  geo_def.zb(2) = 0.0f;
  geo_def.zb(3) = -1.0f;
  sed_def.hardzb(2) = -0.1f;
  run();
  EXPECT_NEAR(geo_def.zb(2), -0.1f, 1e-6f);
  EXPECT_NEAR(geo_def.zb(1), -0.95f, 1e-6f);
  EXPECT_NEAR(geo_def.zb(3), -0.95f, 1e-6f);
  // On its hard bottom, the cell does not move at all.
  test_bed(1.0f, 200);
  geo_def.zb(1) = -1.0f;
  geo_def.zb(2) = 0.0f;
  geo_def.zb(3) = -1.0f;
  sed_def.hardzb(2) = 0.0f;
  EXPECT_EQ(run(), "");
  EXPECT_EQ(geo_def.zb(2), 0.0f);
}

TEST_F(test_aval, dry_banks_take_part_of_the_erosion) {
  // Cell 1 wet and eroding, cell 2 a dry bank above it, cell 3 a dry flat beyond.
  struct row {
    float bank;   // cell 2 over cell 1 before the erosion (0.2 m), over a 10 m centre distance
    float share;  // part of cell 1's erosion that moves
  };
  for (const row& r : {row{0.2f, 0.0f}, row{1.0f, 0.0f}, row{3.3f, 0.25f}, row{6.0f, 0.5f}}) {
    SCOPED_TRACE(r.bank);
    test_cart({10.0f, 10.0f, 10.0f}, {10.0f});
    test_bed(1.0f, 200);
    sed_def_t& s = sed_def;
    s.zb1.allocate(geo_def.ncellsD);
    geo_def.zb(1) = -2.0f;
    geo_def.zb(2) = -2.0f + r.bank;
    geo_def.zb(3) = geo_def.zb(2);
    s.zbd1.allocate(geo_def.ncellsD);
    for (int i = 1; i <= geo_def.ncellsD; ++i) {
      s.zb1(i) = geo_def.zb(i);
      s.zbd1(i) = geo_def.zb(i);
    }
    s.dzb(1) = -0.2f;
    geo_def.zb(1) += s.dzb(1);
    flow_def.iwet = 0;
    flow_def.iwet(1) = 1;
    testing::internal::CaptureStdout();
    sed_dry();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NEAR(s.dzb(1), -0.2f * (1.0f - r.share), 1e-7f);
    EXPECT_NEAR(s.dzb(2), -0.2f * r.share, 1e-7f);
    EXPECT_EQ(geo_def.zb(2), s.zb1(2) + s.dzb(2));
    EXPECT_EQ(s.dzb(3), 0.0f);
    // Slopes above 0.05 count (and are reported) even where they take nothing.
    EXPECT_EQ(out.find("Number of dry cells with erosion:         1") != std::string::npos, r.bank > 0.5f) << out;
  }
}

}  // namespace
}  // namespace zefrin
