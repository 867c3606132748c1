// The spectrum of a pass: stamps, bins against published moments, fast mode, lumping and merging, and the
// coupled entry of the driver.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "main/zefrin_def.h"
#include "output/hotstart_def.h"
#include "steering/steering_def.h"
#include "test_close.h"
#include "test_wave_fixture.h"
#include "utilities/run_stopped.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

constexpr double g = 9.806;
constexpr double pi = 3.14159265358979;

// JONSWAP density (m^2/Hz) with Goda's peak widths, scaled to Hs through
// m0 = 1.52 alpha g^2 / (5 (2 pi)^4 fp^4): the Pierson-Moskowitz integral times 1/(1 - 0.287 ln 3.3).
double test_jonswap(double f, double fp, double hs) {
  const double alpha = hs * hs / 16.0 * 5.0 * std::pow(2.0 * pi, 4) * std::pow(fp, 4) / (1.52 * g * g);
  const double sigma = f <= fp ? 0.07 : 0.09;
  const double pm = alpha * g * g * std::pow(2.0 * pi, -4) * std::pow(f, -5) * std::exp(-1.25 * std::pow(fp / f, 4));
  return pm * std::pow(3.3, std::exp(-(f - fp) * (f - fp) / (2.0 * sigma * sigma * fp * fp)));
}

class wave_spectrum : public test_wave_fixture {
 protected:
  // A 5 x 4 grid of 10 m, nrec JONSWAP records (stamps 1, 2, ...) of 30 frequencies 0.04-0.33 Hz and 35
  // direction bins with cos^2 spreading.
  void test_write_case(int nrec, float wind, const std::string& options, double hs = 2.0) {
    test_write("beach.sim", "ZEFRIN    0 0 0\nOPTS  beach.opt\nDEP   beach.dep\nSPEC  beach.spc\n");
    test_write("beach.opt", options);
    test_write("beach.dep", "5 4 10\n10 10 10 10 10\n10 10 10 10 10\n10 10 10 10 10\n10 10 10 10 10\n");
    std::string s = "30 35\n";
    for (int k = 0; k < 30; ++k) s += std::to_string(0.04 + 0.01 * k) + " ";
    s += "\n";
    for (int r = 1; r <= nrec; ++r) {
      s += std::to_string(r) + " " + std::to_string(wind) + " 0.0 0.1 0.0\n";
      for (int k = 0; k < 30; ++k) {
        const double sf = test_jonswap(0.04 + 0.01 * k, 0.1, hs);
        for (int d = 1; d <= 35; ++d) {
          const double c = std::cos(d * pi / 36.0 - pi / 2.0);
          s += std::to_string(sf * 2.0 / pi * c * c) + " ";
        }
        s += "\n";
      }
    }
    test_write("beach.spc", s);
  }
  // One run to its end or its stop; returns the console.
  std::string test_run_wave() {
    testing::internal::CaptureStdout();
    try {
      zefrin_wave();
    } catch (const run_stopped&) {
    }
    return testing::internal::GetCapturedStdout();
  }
  void test_standalone() {
    zefrin_def.noptset = optset_wave_only;
    wave_def.simname = "beach.sim";
  }
  void test_coupled(bool coldstart) {
    zefrin_def.noptset = optset_inline_waves;
    zefrin_def.wavepath = "";
    zefrin_def.wavsimfile = "beach.sim";
    hot_def.coldstart = coldstart;
  }
  // Bins of a pass prepared by hand: nfreq uniform frequencies from 0.05 Hz, one direction bin.
  void test_bins(const std::vector<float>& s1) {
    wave_lib::allocate_grid(2, 2);
    wave_def.spec.allocate(wave_limits::mfreq, wave_limits::mdir);
    for (array1<float>* a : {&wave_def.freq, &wave_def.dfreq, &wave_def.spec1d}) a->allocate(wave_limits::mfreq);
    for (array1<float>* a : {&wave_def.theta, &wave_def.cos_theta, &wave_def.sin_theta, &wave_def.wind_spread})
      a->allocate(wave_limits::mdir);
    wave_def.nfreq = static_cast<int>(s1.size());
    wave_def.ndir = 1;
    wave_def.idir1 = 1;
    wave_def.dtheta = 1.0f;
    wave_def.cos_theta(1) = 1.0f;
    for (int k = 1; k <= wave_def.nfreq; ++k) {
      wave_def.freq(k) = 0.05f + 0.01f * static_cast<float>(k - 1);
      wave_def.spec(k, 1) = s1[static_cast<std::size_t>(k - 1)];
    }
    wave_lib::freq_widths();
    wave_def.hs_in = 1.0f;
    wave_def.hs_in_orig = 1.0f;
    wave_def.fp_in = 0.1f;
  }
};

}  // namespace

TEST_F(wave_spectrum, stamp_printing) {
  struct row {
    double stamp;
    const char* line;
  };
  const row rows[] = {{201401151200.0, "Wave Input Index = 201401151200"},
                      {201401100600.0, "Wave Input Index = 201401100600"},
                      {201401100000.0, "Wave Input Index = 201401100000"},
                      {201401050030.0, "Wave Input Index = 201401050030"},
                      {5.0, "Wave Input Index =       5"}};
  for (const row& r : rows) {
    wave_lib::split_stamp(r.stamp);
    EXPECT_EQ(wave_lib::index_line(), r.line);
  }
}

TEST_F(wave_spectrum, jonswap_moment_through_bins_and_merging) {
  test_write_case(1, 1.0f, "0 !iprp\n");
  test_standalone();
  const std::string out = test_run_wave();
  ASSERT_NE(out.find("Column 5"), std::string::npos) << out;
  // Discretisation (0.01 Hz bins, tail above 0.33 Hz cut off) keeps m0 within 1 %.
  EXPECT_NEAR(wave_def.hs_in_orig, 2.0f, 0.02f);
  EXPECT_NE(out.find("New group total frequency bin =   10"), std::string::npos);
  // After three-to-one merging and the wind-growth bin the energy stays within 2 %.
  EXPECT_NEAR(wave_def.hs_in, 2.0f, 0.04f);
  EXPECT_NE(out.find("Final total frequency bin =   11"), std::string::npos);
  EXPECT_NE(out.find("Check 4*sqrt(E) ="), std::string::npos);
}

TEST_F(wave_spectrum, fast_mode_keeps_energy_per_frequency) {
  test_bins(std::vector<float>(4, 0.0f));
  wave_def.ndir = 35;
  wave_def.wind_speed = 0.0f;
  wave_lib::dir_bins();
  for (int k = 1; k <= 4; ++k)
    for (int d = 1; d <= 35; ++d) wave_def.spec(k, d) = 0.1f * static_cast<float>(k) + 0.01f * static_cast<float>(d % 7);
  std::vector<double> before(5, 0.0);
  for (int k = 1; k <= 4; ++k)
    for (int d = 1; d <= 35; ++d) before[static_cast<std::size_t>(k)] += wave_def.spec(k, d) * wave_def.dtheta;
  testing::internal::CaptureStdout();
  wave_lib::fast_mode();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("New Total Direction Bins =    5"), std::string::npos);
  ASSERT_EQ(wave_def.ndir, 5);
  EXPECT_FLOAT_EQ(wave_def.dtheta, 3.1415927f / 6.0f);
  for (int k = 1; k <= 4; ++k) {
    double after = 0.0;
    for (int d = 1; d <= 5; ++d) after += wave_def.spec(k, d) * wave_def.dtheta;
    EXPECT_TRUE(test_close(after, before[static_cast<std::size_t>(k)], 0.0, 1e-6)) << k;
  }
}

TEST_F(wave_spectrum, calm_branch_lumps_weak_tails) {
  test_bins({0.01f, 0.02f, 0.5f, 0.8f, 1.0f, 0.7f, 0.4f, 0.2f, 0.03f, 0.01f});
  testing::internal::CaptureStdout();
  wave_lib::freq_bins();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Renew frequency bin =    6"), std::string::npos) << out;
  EXPECT_NE(out.find("New Peak Index=    3"), std::string::npos);
  ASSERT_EQ(wave_def.nfreq, 6);
  EXPECT_FLOAT_EQ(wave_def.freq(1), 0.07f);
  // Equal bin widths: the lumped energy is all kept, in the peak bin.
  EXPECT_FLOAT_EQ(wave_def.spec(3, 1), (1.0f + 0.01f + 0.02f + 0.03f + 0.01f) * 0.01f);
  EXPECT_NEAR(wave_def.hs_in, 4.0f * std::sqrt(3.67f * 0.01f), 1e-5f);

  test_bins({0.5f, 0.8f, 1.0f, 0.7f, 0.4f});
  testing::internal::CaptureStdout();
  wave_lib::freq_bins();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("NO CHANGE OF INPUT SPECTRUM"), std::string::npos);
  EXPECT_EQ(wave_def.nfreq, 5);
}

TEST_F(wave_spectrum, three_to_one_merging) {
  // 18 bins, peak at 6: bin 1 goes into bin 2 first, the groups are (2,3,4), (5,6,7), ... and (17,18)/3.
  std::vector<float> s(18, 0.2f);
  for (int k = 0; k < 18; ++k) s[static_cast<std::size_t>(k)] = 0.1f + 0.01f * static_cast<float>(k);
  s[5] = 1.0f;
  test_bins(s);
  testing::internal::CaptureStdout();
  wave_lib::freq_bins();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(wave_def.nfreq, 6);
  EXPECT_FLOAT_EQ(wave_def.freq(1), 0.07f);
  EXPECT_FLOAT_EQ(wave_def.freq(2), 0.10f);
  EXPECT_FLOAT_EQ(wave_def.freq(6), 0.22f);
  // Bin energies: densities times the new widths of 0.03 Hz (0.015 Hz... central differences).
  EXPECT_NEAR(wave_def.spec(1, 1) / (0.03f), (0.10f + 0.11f + 0.12f + 0.13f) / 3.0f, 1e-6f);
  EXPECT_NEAR(wave_def.spec(2, 1) / 0.03f, (0.14f + 1.0f + 0.16f) / 3.0f, 1e-6f);
  EXPECT_NEAR(wave_def.spec(6, 1) / 0.03f, (0.26f + 0.27f) / 3.0f, 1e-6f);
  EXPECT_EQ(wave_def.kp, 2);

  // 20 bins, peak at 4 (r = 1): the first group is bins 1 and 2 over 3 at freq(1).
  std::vector<float> t(20, 0.0f);
  for (int k = 0; k < 20; ++k) t[static_cast<std::size_t>(k)] = 0.3f + 0.01f * static_cast<float>(k);
  t[3] = 1.0f;
  test_bins(t);
  testing::internal::CaptureStdout();
  wave_lib::freq_bins();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(wave_def.nfreq, 7);
  EXPECT_FLOAT_EQ(wave_def.freq(1), 0.05f);
  EXPECT_FLOAT_EQ(wave_def.freq(2), 0.08f);
  EXPECT_FLOAT_EQ(wave_def.freq(7), 0.23f);
  EXPECT_NEAR(wave_def.spec(1, 1) / 0.03f, (0.30f + 0.31f) / 3.0f, 1e-6f);
  EXPECT_NEAR(wave_def.spec(2, 1) / 0.03f, (0.32f + 1.0f + 0.34f) / 3.0f, 1e-6f);
  EXPECT_EQ(wave_def.kp, 2);
}

TEST_F(wave_spectrum, coupled_calls_read_the_inputs_once) {
  test_write_case(3, 0.0f, "0 !iprp\n");
  test_coupled(true);
  for (int call = 1; call <= 5; ++call) {
    steering_def.nsteer = call;
    const std::string out = test_run_wave();
    EXPECT_EQ(wave_def.itms, call);
    EXPECT_EQ(out.find("ZEFRIN-Wave V-3.2"), std::string::npos);  // no banner in a coupled run
    if (call == 1) {
      // Later calls never read these again.
      std::filesystem::remove("beach.opt");
      std::filesystem::remove("beach.dep");
    }
    EXPECT_EQ(out.find(" *** Reset Input Spectrum ***") != std::string::npos, call == 4) << call;
    if (call == 4) {
      EXPECT_EQ(wave_def.wave_index, 4);  // first stamp + 3
    }
    EXPECT_EQ(wave_def.NI, 5);
    EXPECT_EQ(wave_def.irs, 1);
  }
}

TEST_F(wave_spectrum, restarted_coupled_run_skips_spectra) {
  test_write_case(3, 0.0f, "0 !iprp\n");
  test_coupled(false);
  zefrin_def.timesec = 7200.0f;
  zefrin_def.dtsteer = 3600.0f;
  steering_def.nsteer = 1;
  const std::string out = test_run_wave();
  EXPECT_NE(out.find("Skipping 2 spectra"), std::string::npos);
  EXPECT_EQ(wave_def.wave_index, 3);
  EXPECT_NE(log().find("Skipping 2 spectra"), std::string::npos);
}

TEST_F(wave_spectrum, a_cut_record_or_none_stops_the_run_before_any_spectrum) {
  test_write_case(2, 0.0f, "0 !iprp\n");
  std::string s = test_read("beach.spc");
  s.resize(s.size() - 200);  // the second record cut inside its last line of densities
  test_write("beach.spc", s);
  test_standalone();
  const std::string out = test_run_wave();
  EXPECT_NE(out.find("end of file encountered reading boundary spectrum"), std::string::npos);
  EXPECT_NE(out.find("ERROR: The spectrum input ends inside a record\n  File: beach.spc, line 64"), std::string::npos)
      << out;
  EXPECT_EQ(wave_def.itms, 0);  // set-up found it: no spectrum ran

  test_write_case(0, 0.0f, "0 !iprp\n");  // no record at all: a run that would make nothing
  wave_def = wave_def_t{};
  test_standalone();
  const std::string none = test_run_wave();
  EXPECT_NE(none.find("ERROR: The spectrum input holds no spectrum record\n  File: beach.spc, line 2"),
            std::string::npos)
      << none;
}

TEST_F(wave_spectrum, repairs_of_a_spectrum_without_waves) {
  // Zeros and wind 8 m/s: the list starts at 0.1 Hz (inserted) and the seed sits at the first frequency
  // above 0.36 Hz (0.9 g / 8 = 1.10 Hz is capped), in the middle bin.
  test_bins({0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  const float f[] = {0.05f, 0.08f, 0.12f, 0.2f, 0.3f, 0.38f, 0.45f};
  for (int k = 1; k <= 7; ++k) wave_def.freq(k) = f[k - 1];
  wave_def.ndir = 35;
  wave_def.ndir_in = 35;
  wave_def.wind_speed = 8.0f;
  wave_def.iprp_run = 0;
  wave_def.hs_cap = 5.0f;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(wave_lib::prepare_spectrum());
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(wave_def.nfreq, 6);
  EXPECT_FLOAT_EQ(wave_def.freq(1), 0.1f);
  EXPECT_FLOAT_EQ(wave_def.freq(2), 0.12f);
  EXPECT_FLOAT_EQ(wave_def.spec(5, 18), 1.0e-4f);
  EXPECT_FLOAT_EQ(wave_def.fp_in, 0.04f);

  test_bins({0.0f, 0.0f, 0.0f});
  wave_def.ndir = 5;
  wave_def.wind_speed = 2.0f;
  wave_def.hs_cap = 5.0f;
  testing::internal::CaptureStdout();
  wave_lib::prepare_spectrum();
  testing::internal::GetCapturedStdout();
  EXPECT_FLOAT_EQ(wave_def.wind_speed, 4.0f);
}

TEST_F(wave_spectrum, height_limit_and_peak_direction) {
  test_bins({1.0f, 1.0f, 1.0f});
  wave_def.ndir = 3;
  wave_def.ndir_in = 3;
  for (int k = 1; k <= 3; ++k) {
    wave_def.spec(k, 1) = 1.0f;
    wave_def.spec(k, 2) = 2.0f;
    wave_def.spec(k, 3) = 2.0f;  // a tie with bin 2: the lower bin is the peak
  }
  wave_def.hs_cap = 0.5f;
  wave_def.hs_calm = 0.05f;
  testing::internal::CaptureStdout();
  wave_lib::prepare_spectrum();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(wave_def.kpeak_dir, 2);
  EXPECT_FLOAT_EQ(wave_def.hs_in, 0.5f);
  EXPECT_NE(out.find("Original 4*sqrt(E) :     0.5000 m"), std::string::npos) << out;
  double e = 0.0;
  for (int k = 1; k <= 3; ++k)
    for (int d = 1; d <= 3; ++d) e += wave_def.spec(k, d) * wave_def.dfreq(k) * wave_def.dtheta;
  EXPECT_TRUE(test_close(4.0 * std::sqrt(e), 0.5, 0.0, 1e-5));
}
