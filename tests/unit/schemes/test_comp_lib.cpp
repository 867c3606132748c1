// Coefficient, NVD, limiter, slope and Riemann functions against their tables and the published forms.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "schemes/comp_lib.h"

using namespace zefrin;
using namespace zefrin::comp_lib;

namespace {

// The scheme table of "ADVECTION_SCHEME" shared by the momentum and the scalar steps: the two differences
// (scheme 0's coefficient, and who takes the skewness correction) and the rest alike.
TEST(comp_lib, advection_scheme_table) {
  using enum advected;
  using k = defcor_kind;
  struct row {
    int sch;
    coef_function mom, sca;
    nvd_function nvd;
    k simple, mom_skewed, sca_skewed, sca_skewed_off;
  };
  const row rows[] = {
      {0, zerocoef, upwindcoef, nullptr, k::none, k::none, k::skew, k::none},
      {1, upwindcoef, upwindcoef, nullptr, k::none, k::skew, k::skew, k::none},
      {2, hybridcoef, hybridcoef, nullptr, k::none, k::skew, k::skew, k::none},
      {3, powerlawcoef, powerlawcoef, nullptr, k::none, k::skew, k::skew, k::none},
      {4, exponentialcoef, exponentialcoef, nullptr, k::none, k::skew, k::skew, k::none},
      {5, upwindcoef, upwindcoef, nullptr, k::hlpa, k::hlpa, k::hlpa, k::hlpa},
      {6, upwindcoef, upwindcoef, gammadefcor, k::nvd, k::nvd, k::nvd, k::nvd},
      {7, upwindcoef, upwindcoef, cubistadefcor, k::nvd, k::nvd, k::nvd, k::nvd},
      {8, upwindcoef, upwindcoef, alvsmartdefcor, k::nvd, k::nvd, k::nvd, k::nvd},
      {9, upwindcoef, upwindcoef, hoabdefcor, k::nvd, k::nvd, k::nvd, k::nvd},
      {10, upwindcoef, upwindcoef, nullptr, k::none, k::skew, k::skew, k::none},
      {18, upwindcoef, upwindcoef, nullptr, k::none, k::skew, k::skew, k::none},
  };
  for (const row& r : rows) {
    EXPECT_EQ(advection_coef(r.sch, momentum), r.mom) << r.sch;
    EXPECT_EQ(advection_coef(r.sch, scalar), r.sca) << r.sch;
    EXPECT_EQ(advection_nvd(r.sch), r.nvd) << r.sch;
    EXPECT_EQ(advection_defcor(r.sch, momentum, true, true), r.simple) << r.sch;
    EXPECT_EQ(advection_defcor(r.sch, scalar, true, true), r.simple) << r.sch;
    EXPECT_EQ(advection_defcor(r.sch, momentum, false, false), r.mom_skewed) << r.sch;
    EXPECT_EQ(advection_defcor(r.sch, scalar, false, true), r.sca_skewed) << r.sch;
    EXPECT_EQ(advection_defcor(r.sch, scalar, false, false), r.sca_skewed_off) << r.sch;
  }
}

struct coef_case {
  float d, f;
  float upwind, hybrid, powerlaw, exponential;
};

// Expected values: upwind D + max(-F, 0); hybrid D max(0, 1 - |Pe|/2) + max(-F, 0) (Patankar 1980, eq.
// 5.35, the same form); power law D (1 - P^5) with P = |F|/max(D, |F|); exponential D P/(e^P - 1), which
// tends to D at zero flux.
TEST(comp_lib, coefficient_functions) {
  const float e1 = 1.0f / (std::exp(1.0f) - 1.0f);
  const std::vector<coef_case> cases{
      {1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f},
      {0.0f, -2.0f, 2.0f, 2.0f, 2.0f, 2.0f},
      {0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      {1.0f, 0.5f, 1.0f, 0.75f, 1.0f - 0.03125f, 0.5f / (std::exp(0.5f) - 1.0f)},
      {1.0f, -0.5f, 1.5f, 1.25f, 1.5f - 0.03125f, 0.5f + 0.5f / (std::exp(0.5f) - 1.0f)},
      {2.0f, 1.0f, 2.0f, 1.5f, 2.0f * (1.0f - 0.03125f), 2.0f * 0.5f / (std::exp(0.5f) - 1.0f)},
      // |F| >= D: the pure-upwind part plus D*0 (power law) and D/(e - 1) (exponential).
      {1.0f, 3.0f, 1.0f, 0.0f, 0.0f, e1},
      {1.0f, -3.0f, 4.0f, 3.0f, 3.0f, 3.0f + e1},
      {1.0f, 2.0f, 1.0f, 0.0f, 0.0f, e1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zerocoef(c.d, c.f), 0.0f);
    EXPECT_FLOAT_EQ(upwindcoef(c.d, c.f), c.upwind) << c.d << " " << c.f;
    EXPECT_FLOAT_EQ(hybridcoef(c.d, c.f), c.hybrid) << c.d << " " << c.f;
    EXPECT_FLOAT_EQ(powerlawcoef(c.d, c.f), c.powerlaw) << c.d << " " << c.f;
    EXPECT_NEAR(exponentialcoef(c.d, c.f), c.exponential, 2e-6f * std::max(1.0f, c.exponential)) << c.d << " " << c.f;
  }
}

TEST(comp_lib, exponential_coefficient_is_smooth_through_zero_flux) {
  // P/(e^P - 1) = 1 - P/2 + P^2/12 - P^4/720 + ...: continuous at the switch to the closed form and
  // tending to the conductance as the flux vanishes.
  for (float f : {1e-9f, 1e-7f, 1e-5f, 1e-3f, 0.0999f, 0.1f, 0.1001f, 0.3f}) {
    const double p = f;
    const double exact = p / std::expm1(p) + 0.0;
    // Single-precision e^P - 1 loses about 1e-6 near P = 0.1.
    EXPECT_NEAR(exponentialcoef(1.0f, f), exact, 1e-6) << f;
    EXPECT_NEAR(exponentialcoef(1.0f, -f), exact + f, 1e-6) << f;
  }
  EXPECT_EQ(exponentialcoef(0.0f, 0.0f), 0.0f);
}

// Normalised face value on a uniform grid: x + w(x)(1 - x)/2.
float face_value(nvd_function nvd, float x) { return x + nvd(x) * (1.0f - x) / 2.0f; }

TEST(comp_lib, nvd_weights_follow_their_published_curves) {
  for (nvd_function nvd : {gammadefcor, cubistadefcor, alvsmartdefcor, hoabdefcor}) {
    for (float x : {-1.0f, -1e-6f, 0.0f, 1.000001f, 2.0f}) EXPECT_EQ(nvd(x), 0.0f) << x;
    // Convection boundedness criterion (Gaskell and Lau 1988): x <= face value <= 1 on (0, 1).
    for (int m = 1; m < 100; ++m) {
      const float x = 0.01f * static_cast<float>(m);
      EXPECT_GE(face_value(nvd, x), x - 1e-6f);
      EXPECT_LE(face_value(nvd, x), 1.0f + 1e-6f);
    }
  }
  EXPECT_EQ(gammadefcor(0.5f), 1.0f);
  EXPECT_EQ(cubistadefcor(1.0f), 1.5f);
  EXPECT_EQ(hoabdefcor(1.0f), 2.0f);
  for (int m = 1; m < 100; ++m) {
    const float x = 0.01f * static_cast<float>(m);
    // CUBISTA (Alves, Oliveira and Pinho 2003): 7x/4, 3x/4 + 3/8, x/4 + 3/4.
    const float cub = x <= 0.375f ? 1.75f * x : (x <= 0.75f ? 0.75f * x + 0.375f : 0.25f * x + 0.75f);
    EXPECT_NEAR(face_value(cubistadefcor, x), cub, 2e-6f) << x;
    // GAMMA with beta_m = 1/2 (Jasak, Weller and Gosman 1999): blends upwind and central as x/beta_m.
    const float gam = x <= 0.5f ? 2.0f * x * (1.0f + x) / 2.0f + (1.0f - 2.0f * x) * x : (1.0f + x) / 2.0f;
    EXPECT_NEAR(face_value(gammadefcor, x), gam, 2e-6f) << x;
  }
  EXPECT_NEAR(hoabdefcor(0.1667f), 5.0f * 0.1667f / (1.0f - 0.1667f), 1e-6f) << "0.1667 belongs to the first piece";
  EXPECT_EQ(hoabdefcor(0.16675f), 1.0f);
}

TEST(comp_lib, flux_limiters_lie_in_the_tvd_region_and_match_their_forms) {
  const std::vector<float (*)(float)> lims{superbeefluxlim, minmodfluxlim,    osherfluxlim,   musclfluxlim,
                                           charmfluxlim,    hcusfluxlim,      hquickfluxlim,  osprefluxlim,
                                           korenfluxlim,    vanalbadafluxlim, smartfluxlim};
  // Sweby (1984): second order needs psi(1) = 1; the TVD region is 0 <= psi <= min(2r, 2) for r > 0.
  // Every limiter keeps to it up to r = 2; CHARM, HCUS, HQUICK and SMART rise above 2 beyond.
  for (auto lim : lims) {
    EXPECT_NEAR(lim(1.0f), 1.0f, 1e-6f);
    for (float r : {0.05f, 0.3f, 0.5f, 1.0f, 1.5f, 2.0f}) {
      EXPECT_GE(lim(r), 0.0f);
      EXPECT_LE(lim(r), std::min(2.0f * r, 2.0f) + 1e-6f) << r;
    }
  }
  for (auto lim : {superbeefluxlim, minmodfluxlim, osherfluxlim, musclfluxlim, osprefluxlim, korenfluxlim,
                   vanalbadafluxlim})
    for (float r : {3.0f, 10.0f, 1000.0f}) EXPECT_LE(lim(r), 2.0f) << r;
  // No antidiffusion against a local extremum (van Albada and OSPRE are negative there as their formulas
  // are).
  for (auto lim : {superbeefluxlim, minmodfluxlim, osherfluxlim, musclfluxlim, charmfluxlim, hcusfluxlim,
                   hquickfluxlim, korenfluxlim, smartfluxlim})
    EXPECT_EQ(lim(-0.5f), 0.0f);
  // Symmetric limiters: psi(r)/r = psi(1/r).
  for (auto lim : {superbeefluxlim, minmodfluxlim, musclfluxlim, osprefluxlim, vanalbadafluxlim})
    for (float r : {0.25f, 0.5f, 2.0f, 3.0f}) EXPECT_NEAR(lim(r) / r, lim(1.0f / r), 1e-6f);
  // Published values.
  EXPECT_FLOAT_EQ(superbeefluxlim(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(superbeefluxlim(3.0f), 2.0f);
  EXPECT_FLOAT_EQ(minmodfluxlim(3.0f), 1.0f);
  EXPECT_FLOAT_EQ(osherfluxlim(1.5f), 1.5f);
  EXPECT_FLOAT_EQ(musclfluxlim(3.0f), 1.5f);  // van Leer's 2r/(1 + r)
  EXPECT_FLOAT_EQ(charmfluxlim(3.0f), 30.0f / 16.0f);
  EXPECT_FLOAT_EQ(hcusfluxlim(2.0f), 1.5f);
  EXPECT_FLOAT_EQ(hquickfluxlim(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(osprefluxlim(2.0f), 9.0f / 7.0f);
  EXPECT_NEAR(korenfluxlim(1.0f), 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(korenfluxlim(0.2f), 0.4f);
  EXPECT_FLOAT_EQ(korenfluxlim(10.0f), 2.0f);
  EXPECT_FLOAT_EQ(vanalbadafluxlim(2.0f), 1.2f);
  EXPECT_FLOAT_EQ(smartfluxlim(0.1f), 0.2f);
  EXPECT_FLOAT_EQ(smartfluxlim(3.0f), 2.5f);
  EXPECT_FLOAT_EQ(smartfluxlim(10.0f), 4.0f);
}

TEST(comp_lib, slope_functions) {
  EXPECT_EQ(mimodslope(1e-8f, 1e-8f), 0.0f) << "product below 1e-15";
  EXPECT_EQ(mimodslope(1.0f, -2.0f), 0.0f);
  EXPECT_EQ(mimodslope(-1.0f, -2.0f), -1.0f);
  EXPECT_EQ(mimodslope(3.0f, 2.0f), 2.0f);
  EXPECT_EQ(frommslope(1.0f, 2.0f), 1.5f);
  EXPECT_FLOAT_EQ(vanleerslope(1.0f, 3.0f), 1.5f);
  EXPECT_EQ(vanleerslope(1.0f, -3.0f), 0.0f);
  EXPECT_FLOAT_EQ(vanalbadaslope(1.0f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(vanalbadaslope(1.0f, 3.0f), 12.0f / 10.0f);
  EXPECT_FLOAT_EQ(dbleminmodslope(1.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(dbleminmodslope(-1.0f, -1.2f), -1.1f);
  EXPECT_EQ(dbleminmodslope(0.0f, 3.0f), 0.0f);
}

// Gravity and dry depth as the flow passes them by default.
constexpr float test_grav = 9.81f, test_hdry = 0.05f;

TEST(riemann, dry_faces_carry_nothing_and_equal_states_give_the_physical_flux) {
  std::array<float, 3> out{};
  hll(0.01f, 0.02f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, test_grav, test_hdry, out);
  EXPECT_EQ(out, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
  hllc(0.01f, 0.02f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, test_grav, test_hdry, out);
  EXPECT_EQ(out, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
  roe(0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, test_grav, test_hdry, out);
  EXPECT_EQ(out, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
  // The dry depth is the caller's: below 1 cm of it the same sides are wet and carry water.
  for (riemann_solver solver : {hll, hllc}) {
    solver(0.01f, 0.02f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, test_grav, 0.005f, out);
    EXPECT_GT(out[0], 0.0f);
  }

  // A uniform current of (0.6, -0.2) m/s in 2 m of water across a face with normal (0.8, 0.6).
  const float h = 2.0f, u = 0.6f, v = -0.2f, nx = 0.8f, ny = 0.6f;
  const float un = u * nx + v * ny;
  const std::array<float, 3> fl{h * un, u * h * un, v * h * un};
  for (riemann_solver solver : {hll, hllc, roe}) {
    solver(h, h, 1.5f, 1.5f, u, u, v, v, nx, ny, test_grav, test_hdry, out);
    for (int m = 0; m < 3; ++m) EXPECT_NEAR(out[m], fl[m], 1e-6f);
  }
  // Still water: no mass flux.
  for (riemann_solver solver : {hll, hllc, roe}) {
    solver(h, h, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, test_grav, test_hdry, out);
    EXPECT_NEAR(out[0], 0.0f, 1e-7f);
  }
}

TEST(riemann, a_supercritical_left_state_takes_the_left_flux) {
  // un = 5 m/s in 0.5 m of water is supercritical (c = 2.2 m/s): every wave runs to the right.
  std::array<float, 3> out{}, fl{0.5f * 5.0f, 5.0f * 0.5f * 5.0f, 0.0f};
  for (riemann_solver solver : {hll, hllc}) {
    solver(0.5f, 0.4f, 0.5f, 0.4f, 5.0f, 4.5f, 0.0f, 0.0f, 1.0f, 0.0f, test_grav, test_hdry, out);
    for (int m = 0; m < 3; ++m) EXPECT_FLOAT_EQ(out[m], fl[m]);
  }
  // Water running onto a dry bed: the front speed of the left state is un + 2c.
  hll(1.0f, 0.0f, 1.0f, 0.0f, -0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, test_grav, test_hdry, out);
  EXPECT_TRUE(std::isfinite(out[0]));
}

}  // namespace
