// The default transport formula against Camenen and Larson's published dimensionless forms (bed load, 2005;
// reference concentration and suspended load, 2008), fed the stresses of its own roughness chain; and its
// capacity routine on a basin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"
#include "sediment/sed_lundkamo.h"
#include "sediment/sed_morph.h"
#include "sediment/sed_step.h"
#include "sediment/test_sed_basin.h"
#include "steering/wave_flowgrid_def.h"
#include "test_close.h"

namespace zefrin {
namespace {

using namespace lund_kamo;

constexpr double rhos = 2650.0, rhow = 1025.0, g = 9.81, nu = 1.0e-6;

struct cell {
  const char* what;
  float h, U, Uw, T, phi, d;
};

// Current only; wave ripples (mobility below 10), ripples fading (10 to 250), sheet flow (above 250);
// waves across the current.
const cell cells[] = {
    {"current only, ripples", 3.0f, 0.6f, 0.0f, 10.0f, 0.0f, 0.0002f},
    {"current only, sheet flow", 1.0f, 2.5f, 0.0f, 10.0f, 0.0f, 0.0002f},
    {"wave ripples", 4.0f, 0.3f, 0.12f, 6.0f, 0.3f, 0.0003f},
    {"fading ripples", 3.0f, 0.4f, 0.6f, 8.0f, 0.0f, 0.0002f},
    {"sheet flow under waves", 2.0f, 0.5f, 1.6f, 10.0f, 1.2f, 0.0002f},
    {"waves across a weak current", 5.0f, 0.1f, 0.9f, 9.0f, 1.5708f, 0.0005f},
};

TEST(lund_kamo, loads_follow_the_published_dimensionless_forms) {
  const double s = rhos / rhow;
  for (const cell& c : cells) {
    SCOPED_TRACE(c.what);
    const double d = c.d, unit = (rhos - rhow) * g * d;
    const double dstar = d * std::cbrt((s - 1.0) * g / (nu * nu));
    const double thcr = 0.05, taucr = thcr * unit, ws = 0.025;
    const shear t = shearlund(1, c.h, c.U, c.Uw, c.T, c.phi, 2650.0f, 1025.0f, c.d, 9.81f);
    ASSERT_GT(t.taucwmax_s, 0.2 * taucr);

    const double qb_ref = 12.0 * std::sqrt(t.tauc_s / unit) * (t.taucwm_s / unit) *
                          std::exp(-4.5 * thcr / (t.taucwmax_s / unit)) * std::sqrt((s - 1.0) * g * d * d * d);
    const float qb = bedlund(2650.0f, 1025.0f, t.tauc_s, t.taucwm_s, t.taucwmax_s, static_cast<float>(taucr), 9.81f);
    EXPECT_NEAR(qb, qb_ref, 1e-4 * qb_ref);

    const susp q = susplund(c.h, c.U, c.Uw, 2650.0f, 1025.0f, c.d, static_cast<float>(ws), static_cast<float>(dstar), t,
                            0.0f, static_cast<float>(taucr), 9.81f);
    const double cref_ref = 3.5e-3 * std::exp(-0.3 * dstar) * (t.taucwm / unit) * std::exp(-4.5 * thcr / (t.taucwmax / unit));
    EXPECT_NEAR(q.cref, cref_ref, 1e-4 * cref_ref);
    const double qs_ref = c.U * cref_ref * q.eps / ws * (1.0 - std::exp(-ws * c.h / q.eps));
    EXPECT_NEAR(q.qs, qs_ref, 1e-4 * qs_ref);
    if (c.Uw == 0.0f) {
      // Current only: no wave stress, and the mixing of a parabolic eddy viscosity, sigma_c kappa u* h / 6.
      EXPECT_EQ(t.fw, 0.0f);
      EXPECT_EQ(t.tauwmax, 0.0f);
      EXPECT_EQ(t.taucwm, t.tauc);
      const double us = std::sqrt(t.tauc / rhow), r = ws / us;
      const double sc = r <= 1.0 ? 0.4 + 3.5 * std::pow(std::sin(M_PI / 2.0 * r), 2.0)
                                 : 1.0 + 2.9 * std::pow(std::sin(M_PI / 2.0 / r), 2.0);
      EXPECT_NEAR(q.eps, sc * 0.4 * us * c.h / 6.0, 1e-4 * q.eps);
    } else {
      EXPECT_GT(t.taucwmax, t.taucwm);
      EXPECT_GT(t.fw, 0.0f);
    }
  }
}

TEST(lund_kamo, roughness_regimes) {
  // Sheet flow raises the friction over the grain value; ripples raise the total stress but not the skin.
  const shear rip = shearlund(1, 3.0f, 0.6f, 0.0f, 10.0f, 0.0f, 2650.0f, 1025.0f, 0.0002f, 9.81f);
  const shear flat = shearlund(0, 3.0f, 0.6f, 0.0f, 10.0f, 0.0f, 2650.0f, 1025.0f, 0.0002f, 9.81f);
  EXPECT_GT(rip.tauc, 2.0f * rip.tauc_s);
  EXPECT_EQ(flat.tauc, rip.tauc_s);
  // Wave ripples vanish at a mobility of 250 and above.
  const float Uw250 = std::sqrt(250.0f * (2650.0f / 1025.0f - 1.0f) * 9.81f * 0.0002f);
  const shear sheet = shearlund(1, 3.0f, 0.0f, 1.01f * Uw250, 8.0f, 0.0f, 2650.0f, 1025.0f, 0.0002f, 9.81f);
  EXPECT_EQ(sheet.fw, shearlund(0, 3.0f, 0.0f, 1.01f * Uw250, 8.0f, 0.0f, 2650.0f, 1025.0f, 0.0002f, 9.81f).fw);
  // Still water: no stress, no load.
  const shear still = shearlund(1, 3.0f, 0.0f, 0.0f, 10.0f, 0.0f, 2650.0f, 1025.0f, 0.0002f, 9.81f);
  EXPECT_EQ(still.taucwmax, 0.0f);
  EXPECT_EQ(bedlund(2650.0f, 1025.0f, still.tauc_s, still.taucwm_s, still.taucwmax_s, 0.2f, 9.81f), 0.0f);
  const susp q = susplund(3.0f, 0.0f, 0.0f, 2650.0f, 1025.0f, 0.0002f, 0.025f, 5.0f, still, 0.0f, 0.2f, 9.81f);
  EXPECT_EQ(q.cref, 0.0f);
  EXPECT_EQ(q.qs, 0.0f);
  // A class that does not settle carries no suspended load but still has its reference concentration.
  const shear t = shearlund(1, 3.0f, 1.0f, 0.0f, 10.0f, 0.0f, 2650.0f, 1025.0f, 0.0002f, 9.81f);
  const susp q0 = susplund(3.0f, 1.0f, 0.0f, 2650.0f, 1025.0f, 0.0002f, 0.0f, 5.0f, t, 0.0f, 0.2f, 9.81f);
  EXPECT_GT(q0.cref, 0.0f);
  EXPECT_GT(q0.eps, 1.0e-6f);
  EXPECT_EQ(q0.qs, 0.0f);
}

TEST(lund_kamo, asymmetry_and_breaking) {
  // The asymmetry number N = g Hrms T^2 / h^2 picks the fit: at 2000 and above R is 0.21.
  auto qa = [](float h, float Hrms, float T) {
    return asymmetry(h, Hrms, T, 0.5f, 2650.0f, 1025.0f, 0.02f, 0.2f, 2.0f, 3.0f, 9.81f);
  };
  auto common = [](float h, float Hrms) {
    return 6.0 * std::sqrt(0.01) * 2.0 * (1.0 - 0.4 * Hrms / h) * 0.5 * 2.0 / ((2650.0 - 1025.0) * 9.81) *
           std::exp(-4.5 * 0.2 / 3.0);
  };
  const float h = 2.0f, Hrms = 1.0f;
  const float T2000 = std::sqrt(2000.0f * h * h / (9.81f * Hrms));
  EXPECT_NEAR(qa(h, Hrms, 1.001f * T2000) / common(h, Hrms), 0.21, 1e-5);
  // The two fits meet near N = 290 (the second starts there).
  const float T290 = std::sqrt(290.0f * h * h / (9.81f * Hrms));
  const double below = qa(h, Hrms, 0.9999f * T290) / common(h, Hrms), at = qa(h, Hrms, T290) / common(h, Hrms);
  EXPECT_NEAR(below, at, 0.01 * at);

  // Breaking: none of small waves in deep water, nearly all of waves at the depth limit.
  EXPECT_LT(brkwavratio(10.0f, 0.5f, 60.0f, 0.78f), 1e-6f);
  EXPECT_GT(brkwavratio(1.0f, 1.0f, 20.0f, 0.78f), 0.5f);
  EXPECT_EQ(brwratio(10.0f, 1.0f, 0.78f), 0.0f);
  EXPECT_EQ(brwratio(1.0f, 0.8f, 0.78f), 1.0f);

  // Undertow: none without waves; with waves it carries sediment offshore and the roller onshore.
  const cross none = crossmean(3.0f, 0.0f, 8.0f, 50.0f, 0.0f, 2650.0f, 1025.0f, 0.0002f, 0.025f, 0.005f, 0.2f, 2.0f,
                               3.0f, 1e-3f, 0.01f);
  EXPECT_EQ(none.qus + none.qr + none.qub + none.ul, 0.0f);
  const cross c = crossmean(3.0f, 1.5f, 8.0f, 40.0f, 0.3f, 2650.0f, 1025.0f, 0.0002f, 0.025f, 0.005f, 0.2f, 2.0f, 3.0f,
                            1e-3f, 0.01f);
  EXPECT_GT(c.ur, 0.0f);
  EXPECT_GT(c.qus, 0.0f);
  EXPECT_GT(c.qr, 0.0f);
  EXPECT_GT(c.qub, 0.0f);
  const float Hrms2 = 1.5f / 1.4142135f, l = 3.0f - 0.5f * Hrms2, Cw = 5.0f;
  EXPECT_NEAR(c.ur, 0.76 * 0.08 * 9.81 * Hrms2 * Hrms2 / (Cw * l) + 1.12 * 0.08 * Cw * 0.78 * 3.0 * 0.3 / l, 1e-6);
}

TEST(lund_kamo, roller_form_of_the_undertow_takes_the_height_as_given) {
  // Ur = 0.76 0.08 9.81 H^2 / (Cw l) + 1.12 R / l with l = h - H/2, Ul = Ur l / H; the loads as in the
  // breaking-fraction form, with H in the sinh argument. Evaluated here in double.
  const double h = 3.0, H = 1.2, T = 8.0, L = 40.0, R = 0.05, ws = 0.025, fc = 0.005, taucr = 0.2;
  const double taum = 2.0, taumax = 3.0, cref = 1e-3, eps = 0.01;
  const cross c = crossmean_rol(float(h), float(H), float(T), float(L), float(R), 2650.0f, 1025.0f, 0.0002f,
                                float(ws), float(fc), float(taucr), float(taum), float(taumax), float(cref), float(eps));
  const double Cw = L / T, l = h - 0.5 * H;
  const double ur = 0.76 * 0.08 * 9.81 * H * H / (Cw * l) + 1.12 * R / l, ul = ur * l / H;
  const double e = std::exp(-ws * l / eps);
  EXPECT_TRUE(test_close(c.ur, ur, 0, 1e-5));
  EXPECT_TRUE(test_close(c.ul, ul, 0, 1e-5));
  EXPECT_TRUE(test_close(c.qus, ur * cref * eps / ws * (1.0 - e), 0, 1e-5));
  EXPECT_TRUE(test_close(c.qr, ul * cref * eps / ws * e * 2.0 * std::sinh(std::min(ws * H / (2.0 * eps), 10.0)), 0, 1e-4));
  EXPECT_TRUE(test_close(c.qub, 12.0 * std::sqrt(fc / 2.0) * ur * taum / ((2650.0 - 1025.0) * 9.81) *
                                    std::exp(-4.5 * taucr / taumax),
                         0, 1e-5));
  // Below 1e-4 m/s of undertow nothing moves.
  const cross none = crossmean_rol(3.0f, 0.001f, 8.0f, 40.0f, 0.0f, 2650.0f, 1025.0f, 0.0002f, 0.025f, 0.005f, 0.2f,
                                   2.0f, 3.0f, 1e-3f, 0.01f);
  EXPECT_EQ(none.ur + none.ul + none.qus + none.qr + none.qub, 0.0f);
}

class test_lundkamo_capacity : public test_sed_basin {};

const char* const lundkamo = "CALC_SEDIMENT_TRANSPORT ON\nSEDIMENT_GRAIN_SIZE 0.2 mm\n";

TEST_F(test_lundkamo_capacity, capacity_is_the_loads_over_the_discharge) {
  basin(3, 3, 10.0, [](int, int) { return 3.0; }, lundkamo);
  sed_def_t& s = sed_def;
  ASSERT_EQ(s.icapac, 1);
  uniform_flow(3.0f, 0.8f, 0.0f);
  sedcapac_lundkamo();
  const shear t = shearlund(1, 3.0f, 0.8f, 0.0f, 10.0f, 0.0f, s.rhosed, flow_def.rhow, s.d50(5), flow_def.grav);
  const susp q = susplund(3.0f, 0.8f, 0.0f, s.rhosed, flow_def.rhow, s.diam(1), s.wsfall(1), s.dstar(1), t, 0.0f,
                          s.taucr(1), flow_def.grav);
  const float qb = bedlund(s.rhosed, flow_def.rhow, t.tauc_s, t.taucwm_s, t.taucwmax_s, s.taucr(1), flow_def.grav);
  EXPECT_NEAR(s.CtstarP(5, 1), s.rhosed * (qb + q.qs) / (0.8f * 3.0f), 1e-5f * s.CtstarP(5, 1));
  EXPECT_NEAR(s.rsk(5, 1), q.qs / (qb + q.qs), 1e-6f);
  EXPECT_EQ(s.Crefk(5, 1), q.cref);
  EXPECT_EQ(s.epsvk(5, 1), q.eps);
  const float cap = s.CtstarP(5, 1), rs = s.rsk(5, 1);

  s.varsigma = 2.0f;  // hiding halves both loads
  sedcapac_lundkamo();
  EXPECT_NEAR(s.CtstarP(5, 1), 0.5f * cap, 1e-6f * cap);
  EXPECT_NEAR(s.rsk(5, 1), rs, 1e-6f);
  s.varsigma = 1.0f;

  uniform_flow(3.0f, 0.0f, 0.0f);  // still water: nothing carried, all of it counted as suspended
  flow_def.iwet(1) = 0;
  sedcapac_lundkamo();
  EXPECT_EQ(s.CtstarP(5, 1), 0.0f);
  EXPECT_EQ(s.rsk(5, 1), 1.0f);
  EXPECT_EQ(s.CtstarP(1, 1), 0.0f);
  EXPECT_EQ(s.rsk(1, 1), 1.0f);

  uniform_flow(3.0f, 15.0f, 0.0f);
  sedcapac_lundkamo();
  EXPECT_EQ(s.CtstarP(5, 1), s.Ctmax);
}

TEST_F(test_lundkamo_capacity, waves_raise_the_capacity_and_give_a_wave_transport_only_where_they_are_high) {
  basin(3, 3, 10.0, [](int, int) { return 2.0; }, std::string(lundkamo) + "WAVE_INDUCED_SED_TRANS ON\n");
  sed_def_t& s = sed_def;
  uniform_flow(2.0f, 0.4f, 0.0f);
  sedcapac_lundkamo();
  const float current = s.CtstarP(5, 1);
  uniform_waves(1.0f, 8.0f, 35.0f, 0.7f, 0.0f);
  // wavesedtrans is switched off by set-up without waves; the wave run would have kept it.
  s.wavesedtrans = true;
  s.cwroller = s.cwasym = s.cwundsus = s.cwundbed = 1.0f;
  s.Qws.allocate(geo_def.ncellsD, 1);
  s.Qwsk.allocate(geo_def.ncellsD, 1);
  s.Qws = 0.0f;
  s.Qwsk = 0.0f;
  sedcapac_lundkamo();
  EXPECT_GT(s.CtstarP(5, 1), 1.5f * current);
  EXPECT_NE(s.Qwsk(5, 1), 0.0f);
  EXPECT_TRUE(std::isfinite(s.Qwsk(5, 1)));
  // Waves that have become small leave no wave transport of an earlier call behind.
  wave_flowgrid_def.Whgt(5) = 1.5f * flow_def.hmin;
  sedcapac_lundkamo();
  EXPECT_EQ(s.Qwsk(5, 1), 0.0f);
  EXPECT_NE(s.Qwsk(4, 1), 0.0f);
  // The taper: no breaking-zone terms at three wave heights of depth, only the asymmetry. It reads the
  // height of the moment (the later wave state's is left apart).
  wave_flowgrid_def.Whgt(4) = 0.5f;
  wave_flowgrid_def.Whgt2 = 100.0f;
  sedcapac_lundkamo();
  const float tapered_off = s.Qwsk(4, 1);
  s.cwasym = 0.0f;
  sedcapac_lundkamo();
  EXPECT_EQ(s.Qwsk(4, 1), 0.0f);
  EXPECT_GT(tapered_off, 0.0f);  // asymmetry is onshore
}

}  // namespace
}  // namespace zefrin
