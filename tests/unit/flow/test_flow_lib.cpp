// Water properties, Coriolis parameter, streamwise curvature and the wet-cell count.
#include <cmath>

#include "flow/flow_lib.h"
#include "test_flow_fixture.h"

namespace zefrin {
namespace {

using test_flow_lib = test_flow;

// One-atmosphere check values of the international equation of state of seawater (UNESCO 1981).
TEST(test_flow_lib_pure, unesco_density_matches_published_check_values) {
  struct row {
    float t, s;
    double rho;
  };
  for (const row& r : {row{5.0f, 0.0f, 999.96675}, row{25.0f, 0.0f, 997.04796}, row{5.0f, 35.0f, 1027.67547},
                       row{25.0f, 35.0f, 1023.34306}}) {
    SCOPED_TRACE(testing::Message() << "T " << r.t << " S " << r.s);
    EXPECT_TRUE(test_close(flow_lib::water_density_unesco(r.t, r.s), r.rho, 2.0e-3));
  }
}

TEST(test_flow_lib_pure, other_density_formulas_agree_with_unesco) {
  for (float t : {0.0f, 15.0f, 25.0f})
    for (float s : {0.0f, 20.0f, 35.0f}) {
      SCOPED_TRACE(testing::Message() << "T " << t << " S " << s);
      const float ref = flow_lib::water_density_unesco(t, s);
      // Only the T^3 coefficient differs, by 5e-9.
      EXPECT_TRUE(test_close(flow_lib::water_density_fofonoff(t, s), ref, 1.0e-3 + 5.0e-9 * t * t * t));
      // Eckart's fit is within a few tenths of a kg/m^3 in this range.
      EXPECT_TRUE(test_close(flow_lib::water_density_ekart(t, s), ref, 0.3));
    }
  EXPECT_TRUE(test_close(flow_lib::water_density_crowley(0.0f, 35.0f), 1028.14, 1.0e-3));
  EXPECT_TRUE(std::isnan(flow_lib::water_density_unesco(15.0f, -1.0f)));
}

// Fresh water, CRC Handbook: dynamic viscosity 1.7912, 1.3059, 1.0016, 0.7972 mPa s and kinematic
// viscosity 1.7917, 1.3063, 1.0034, 0.8007 mm^2/s at 0, 10, 20, 30 deg C. The model's fits are within
// 1.5 % and 0.2 % of them.
TEST(test_flow_lib_pure, viscosities_match_fresh_water_tables) {
  struct row {
    float t;
    double mu, nu;
  };
  for (const row& r : {row{0.0f, 1.7912e-3, 1.7917e-6}, row{10.0f, 1.3059e-3, 1.3063e-6},
                       row{20.0f, 1.0016e-3, 1.0034e-6}, row{30.0f, 0.7972e-3, 0.8007e-6}}) {
    SCOPED_TRACE(testing::Message() << "T " << r.t);
    EXPECT_TRUE(test_close(flow_lib::water_viscosity_dynamic(r.t, 0.0f), r.mu, 0.0, 0.015));
    EXPECT_TRUE(test_close(flow_lib::water_viscosity_kinematic(r.t), r.nu, 0.0, 0.002));
  }
  // Sea salt raises the viscosity by a few per cent.
  EXPECT_GT(flow_lib::water_viscosity_dynamic(20.0f, 35.0f), 1.06f * flow_lib::water_viscosity_dynamic(20.0f, 0.0f));
}

TEST(test_flow_lib_pure, coriolis_parameter) {
  // 2 Omega sin(30 deg) = Omega; none at the equator; sign follows the hemisphere.
  EXPECT_TRUE(test_close(flow_lib::coriolis_fplane(30.0f), 7.2722054e-5, 0.0, 1.0e-6));
  EXPECT_EQ(flow_lib::coriolis_fplane(0.0f), 0.0f);
  EXPECT_TRUE(test_close(flow_lib::coriolis_fplane(-45.0f), -1.4544411e-4 * std::sqrt(0.5), 0.0, 1.0e-6));

  array1<float> y("y"), f("f");
  y.allocate(3);
  f.allocate(3);
  y(1) = -100000.0f;
  y(2) = 0.0f;
  y(3) = 200000.0f;
  flow_lib::coriolis_betaplane(y, 0.0f, 60.0f, f);
  const double beta = 1.4544411e-4 * 0.5 / 6371000.0;  // 2 Omega cos(60 deg) / R
  EXPECT_TRUE(test_close(flow_lib::coriolis_beta(60.0f), beta, 0.0, 1.0e-6));
  EXPECT_TRUE(test_close(f(2), 1.4544411e-4 * std::sqrt(0.75), 0.0, 1.0e-6));
  EXPECT_TRUE(test_close(f(3) - f(2), 200000.0 * beta, 0.0, 1.0e-4));
  EXPECT_TRUE(test_close(f(1) - f(2), -100000.0 * beta, 0.0, 1.0e-4));
}

// Solid-body rotation u = -w y, v = w x seen at (r, 0): streamlines are circles of radius r, so with the
// unit speed the callers' form gives the curvature 1/r.
TEST(test_flow_lib_pure, streamwise_curvature_of_circular_flow) {
  for (float r : {1.0f, 2.0f, 5.0f}) {
    const float w = 1.0f / r;  // speed w r = 1
    EXPECT_TRUE(test_close(flow_lib::streamwise_curvature(0.0f, w * r, 1.0f, 0.0f, -w, w, 0.0f), 1.0 / r, 1e-6));
  }
  EXPECT_EQ(flow_lib::streamwise_curvature(0.0f, 0.0f, 0.0f, 0.3f, -0.2f, 0.1f, 0.4f), 0.0f);
}

TEST_F(test_flow_lib, wet_cell_count_includes_ghost_cells) {
  EXPECT_EQ(flow_lib::number_wet_cells(), 0);  // no grid
  test_grid(2, 1);
  test_alloc();  // every flag 1
  EXPECT_EQ(flow_lib::number_wet_cells(), geo_def.ncellsD);
  EXPECT_GT(flow_lib::number_wet_cells(), geo_def.ncells);
  flow_def.iwet(1) = 0;
  EXPECT_EQ(flow_lib::number_wet_cells(), geo_def.ncellsD - 1);
}

}  // namespace
}  // namespace zefrin
