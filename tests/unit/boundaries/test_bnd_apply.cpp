// Forcing evaluation of the driven strings and the sharing of river flows among faces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "boundaries/bnd_apply.h"
#include "boundaries/bnd_def.h"
#include "boundaries/boundaries.h"
#include "boundaries/test_bnd_fixture.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"

namespace zefrin {
namespace {

class test_bnd_apply : public test_bnd {
 protected:
  // A 3 x 3 grid of 10 m cells, 1 m deep, Manning 0.025, with one flux string on the west edge.
  void test_river(float qcur, float angle = 0.0f) {
    test_grid(3, 3);
    test_alloc();
    fric_def.coefman.allocate(geo_def.ncellsD);
    fric_def.coefman.fill(0.025f);
    flow_def.hk.fill(1.0f);
    flux_alloc();
    flux_bnd_type& r = bnd_def.fluxbnd(1);
    r.ncells = 3;
    r.cells.allocate(3);
    r.faces.allocate(3);
    for (int j = 1; j <= 3; ++j) {
      r.cells(j) = test_cell(1, j);
      r.faces(j) = west_face(r.cells(j));
    }
    r.angle = angle;
    r.qcur = qcur;
  }
  static int west_face(int i) {
    for (int k = 1; k <= geo_def.ncface(i); ++k)
      if (geo_def.facedir(k, i) == 4) return k;
    return 0;
  }
  static int ghost(int j) {
    const flux_bnd_type& r = bnd_def.fluxbnd(1);
    return geo_def.cell2cell(r.faces(j), r.cells(j));
  }
  static float face_flux(int j) {
    const flux_bnd_type& r = bnd_def.fluxbnd(1);
    return flow_def.flux(r.faces(j), r.cells(j));
  }
};

TEST_F(test_bnd_apply, river_flow_is_shared_by_depth_and_delivered_whole) {
  test_river(6.0f);
  bndriver_vel();
  float total = 0.0f;
  for (int j = 1; j <= 3; ++j) {
    EXPECT_FLOAT_EQ(face_flux(j), -2.0f);  // inflow: negative out of the cell
    EXPECT_FLOAT_EQ(flow_def.u(ghost(j)), 0.2f);  // 6 / (3 x 10 m x 1 m)
    const flux_bnd_type& r = bnd_def.fluxbnd(1);
    EXPECT_EQ(flow_def.flux(geo_def.face2face(r.faces(j), r.cells(j)), ghost(j)), -face_flux(j));
    total -= face_flux(j);
  }
  EXPECT_FLOAT_EQ(total, 6.0f);

  // A face of double depth: velocity 2^0.667 and share 2^1.667 times those of the others.
  const flux_bnd_type& r = bnd_def.fluxbnd(1);
  flow_def.hk(r.faces(2), r.cells(2)) = 2.0f;
  bndriver_vel();
  EXPECT_NEAR(flow_def.u(ghost(2)) / flow_def.u(ghost(1)), 1.587768f, 2e-6f);
  EXPECT_NEAR(face_flux(2) / face_flux(1), 3.175536f, 4e-6f);
  EXPECT_NEAR(-(face_flux(1) + face_flux(2) + face_flux(3)), 6.0f, 1e-5f);
  EXPECT_TRUE(test_take_log().empty());
}

TEST_F(test_bnd_apply, oblique_and_partly_dry_strings_still_deliver_the_total) {
  test_river(6.0f, 45.0f);
  flow_def.iwet(test_cell(1, 3)) = 0;
  bndriver_vel();
  EXPECT_EQ(face_flux(3), 0.0f);
  EXPECT_NEAR(-(face_flux(1) + face_flux(2)), 6.0f, 1e-5f);
  EXPECT_FLOAT_EQ(flow_def.v(ghost(1)), flow_def.u(ghost(1)));  // tangential component of 45 degrees
  EXPECT_TRUE(test_take_log().empty());
}

TEST_F(test_bnd_apply, a_dry_string_delivers_nothing_and_warns) {
  test_river(6.0f);
  for (int j = 1; j <= 3; ++j) flow_def.iwet(test_cell(1, j)) = 0;
  bndriver_vel();
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(face_flux(j), 0.0f);
  const std::string log = test_take_log();
  EXPECT_NE(log.find("WARNING: Problem distributing flow at flux boundary\n"), std::string::npos) << log;
  EXPECT_NE(log.find("  Calculated Flux: 0 m^3/s"), std::string::npos) << log;
}

// The end-of-step check reads the string's discharge from the face fluxes as they stand: silent while they
// deliver qcur within 0.1 %, one warning per string when a face has moved since the sharing.
TEST_F(test_bnd_apply, end_of_step_discharge_check_of_flux_strings) {
  test_river(6.0f);
  bndriver_vel();
  bnd_flux_check();
  EXPECT_TRUE(test_take_log().empty());
  const flux_bnd_type& r = bnd_def.fluxbnd(1);
  flow_def.flux(r.faces(2), r.cells(2)) = -1.995f;  // 0.08 %: within the tolerance
  bnd_flux_check();
  EXPECT_TRUE(test_take_log().empty());
  flow_def.flux(r.faces(2), r.cells(2)) = -1.5f;
  bnd_flux_check();
  const std::string log = test_take_log();
  EXPECT_NE(log.find("WARNING: Problem distributing flow at flux boundary\n  Flux Boundary:   " +
                     std::to_string(r.idnum) + "\n  Specified Flux:  6"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("  Calculated Flux: 5.5 m^3/s"), std::string::npos) << log;
  EXPECT_EQ(log.find("WARNING", log.find("WARNING") + 1), std::string::npos) << log;
  // A string given no flow has nothing to deliver and is not reported.
  bnd_def.fluxbnd(1).qcur = 0.0f;
  bnd_flux_check();
  EXPECT_TRUE(test_take_log().empty());
}

TEST_F(test_bnd_apply, forcing_follows_series_ramp_and_start_levels) {
  singlewse_alloc();
  singlewse_bnd_type& s = bnd_def.singlewsebnd(1);
  s.ncells = 2;
  s.wseini.allocate(2);
  s.wseini.fill(0.5f);
  s.wsebnd.allocate(2);
  s.dwse.allocate(2);
  s.dwse(2) = 0.1f;
  s.ntimes = 3;
  s.times.allocate(3);
  s.values.allocate(3);
  for (int k = 1; k <= 3; ++k) {
    s.times(k) = static_cast<float>(k);  // hours 1, 2, 3
    s.values(k) = static_cast<float>(k * k);
  }
  s.order = 2;
  s.wseoffset = 0.25f;
  flux_alloc();
  bnd_def.fluxbnd(1).valtype = flux_val_constant;
  bnd_def.fluxbnd(1).qconst = 8.0f;

  struct row {
    float t, ramp, level1, level2;
    float q;
  };
  const std::vector<row> rows = {
      {2.5f, 0.0f, 0.5f, 0.5f, 0.0f},                      // no ramp yet: the start levels, no flow
      {2.5f, 1.0f, 6.5f, 6.6f, 8.0f},                      // quadratic through three points: 6.25 exactly
      {0.0f, 1.0f, 1.25f, 1.35f, 8.0f},                    // before the series: the first value
      {9.0f, 1.0f, 9.25f, 9.35f, 8.0f},                    // after it: the last value
      {2.5f, 0.5f, 0.5f * 0.5f + 0.5f * 6.5f, 0.5f * 0.5f + 0.5f * 6.6f, 4.0f},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.t);
    zefrin_def.timehrs = r.t;
    zefrin_def.ramp = r.ramp;
    bnd_eval();
    EXPECT_NEAR(s.wsebnd(1), r.level1, 1e-5f);
    EXPECT_NEAR(s.wsebnd(2), r.level2, 1e-5f);
    EXPECT_FLOAT_EQ(bnd_def.fluxbnd(1).qcur, r.q);
  }
}

TEST_F(test_bnd_apply, levels_and_velocities_use_their_own_orders) {
  multiwsevel_alloc();
  multiwsevel_bnd_type& r = bnd_def.multiwsevelbnd(1);
  r.ncells = 1;
  for (auto* a : {&r.wseini, &r.wsebnd, &r.uini, &r.ubnd, &r.vini, &r.vbnd}) a->allocate(1);
  r.ntimes = r.ntimesvel = 3;
  r.times.allocate(3);
  r.timesvel.allocate(3);
  r.values.allocate(3, 1);
  r.uvalues.allocate(3, 1);
  r.vvalues.allocate(3, 1);
  for (int k = 1; k <= 3; ++k) {
    r.times(k) = r.timesvel(k) = static_cast<float>(k - 1);
    r.values(k, 1) = r.uvalues(k, 1) = static_cast<float>((k - 1) * (k - 1));
  }
  r.order = 1;
  r.ordervel = 2;
  zefrin_def.timehrs = 0.5f;
  zefrin_def.ramp = 1.0f;
  bnd_eval();
  EXPECT_NEAR(r.wsebnd(1), 0.5f, 1e-6f);   // linear
  EXPECT_NEAR(r.ubnd(1), 0.25f, 1e-6f);    // quadratic
  EXPECT_EQ(r.vbnd(1), 0.0f);
}

}  // namespace
}  // namespace zefrin
