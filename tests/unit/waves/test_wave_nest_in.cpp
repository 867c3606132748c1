// Nested spectrum input: combining the locations of a record into the mean spectrum with per-row energy
// factors and direction shifts, the turn from the parent grid's directions, the shift of the first
// column's rows, and runs that read "nest.dat" to its end or stop on it.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "main/zefrin_def.h"
#include "output/hotstart_def.h"
#include "steering/steering_def.h"
#include "test_wave_fixture.h"
#include "utilities/run_stopped.h"
#include "waves/wave_column.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

constexpr double pi = 3.14159265358979;

class wave_nest_in : public test_wave_fixture {
 protected:
  // A pass of 3 frequencies and 35 bins of 5 degrees on a grid of 4 columns and 10 rows of 10 m at the
  // origin, azimuth 0: the offshore edge runs from (0, 0) to (0, 100), row j centred at y = 10 j - 5.
  void test_pass() {
    wave_def_t& w = wave_def;
    zefrin_def.noptset = optset_wave_only;
    wave_lib::allocate_grid(4, 10);
    w.spec.allocate(wave_limits::mfreq, wave_limits::mdir);
    for (array1<float>* a : {&w.theta, &w.cos_theta, &w.sin_theta}) a->allocate(wave_limits::mdir);
    for (int j = 1; j <= 10; ++j) w.dy_wav(j) = 10.0f;
    for (int i = 1; i <= 4; ++i) w.dx_wav(i) = 10.0f;
    w.nfreq = w.nfreq_in = 3;
    w.ndir = w.ndir_in = 35;
    w.idir1 = 1;
    wave_lib::dir_bins();
    for (int d = 1; d <= 35; ++d) {
      w.cos_theta(d) = std::cos(w.theta(d));
      w.sin_theta(d) = std::sin(w.theta(d));
    }
    w.npts_nest = 2;
    for (std::vector<float>* v : {&w.x_nest, &w.y_nest, &w.h_nest}) v->assign(4, 0.0f);
    w.e_bnd.fill(1.0f);
    w.d_bnd.fill(0.0f);
  }
  // Densities of one location as text: frequency k, bin d holds f(k, d).
  template <class F>
  static std::string test_densities(F f) {
    std::string s;
    for (int k = 1; k <= 3; ++k) {
      for (int d = 1; d <= 35; ++d) s += std::to_string(f(k, d)) + " ";
      s += "\n";
    }
    return s;
  }
  // Location 1 into spec, location 2 read from its record text (header line and densities).
  template <class F1, class F2>
  static bool test_locations(F1 f1, const std::string& header2, F2 f2) {
    for (int k = 1; k <= 3; ++k)
      for (int d = 1; d <= 35; ++d) wave_def.spec(k, d) = static_cast<float>(f1(k, d));
    card_file f = card_file::from_text("loc2", header2 + "\n" + test_densities(f2));
    return wave_lib::nest_read_locations(f);
  }
  static std::string test_quiet(void (*fn)()) {
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
  }
};

// An asymmetric spectrum: energy in bins 20 to 26, most at the middle frequency.
double test_shape(int k, int d) { return d >= 20 && d <= 26 ? (k == 2 ? 2.0 : 1.0) * (27 - d) : 0.0; }

}  // namespace

TEST_F(wave_nest_in, identical_locations_give_unit_factors_and_no_shift) {
  test_pass();
  wave_def_t& w = wave_def;
  w.x_nest[0] = 0.0f;
  w.y_nest[0] = 5.0f;
  w.h_nest[0] = 1.0f;
  w.wind_speed = 0.0f;
  w.fp_in = 0.1f;
  ASSERT_TRUE(test_locations(test_shape, "7 0 0 0.1 0 0.0 95.0 2.0", test_shape));
  EXPECT_EQ(w.nest_locs, 2);
  EXPECT_FLOAT_EQ(w.h_nest[1], 2.0f);
  EXPECT_EQ(w.wave_index, 7);
  test_quiet(wave_lib::nest_combine);
  for (int j = 1; j <= 10; ++j) {
    EXPECT_FLOAT_EQ(w.e_bnd(j), 1.0f) << j;
    EXPECT_NEAR(w.d_bnd(j), 0.0f, 1e-6f) << j;
  }
  // The mean of two equal spectra is each of them; the height wanted is the root mean square.
  EXPECT_FLOAT_EQ(w.spec(2, 22), static_cast<float>(test_shape(2, 22)));
  EXPECT_FLOAT_EQ(w.hs_cap, std::sqrt(2.5f));

  // In fast mode the second location's bins are merged as the first's were.
  test_pass();
  ASSERT_TRUE(test_locations(test_shape, "7 0 0 0.1 0 0.0 95.0 2.0", test_shape));
  test_quiet(wave_lib::fast_mode);
  const float merged = w.spec(2, 4);  // bins 22..28 of 35 in bin 4 of 5
  EXPECT_GT(merged, 0.0f);
  test_quiet(wave_lib::nest_combine);
  EXPECT_FLOAT_EQ(w.spec(2, 4), merged);
  for (int j = 1; j <= 10; ++j) EXPECT_FLOAT_EQ(w.e_bnd(j), 1.0f) << j;
}

// A record whose later location is cut (the set-up's walk of the file stops such a file before any run; the
// reader holds on its own): the reader says where the input ended, the record keeps its first location
// only, and the pass fails. Run inline, the flow would go on with waves no spectrum made: the run stops.
TEST_F(wave_nest_in, a_record_cut_in_a_later_location_fails_the_pass) {
  const std::string header = "7 0 0 0.1 0 0.0 95.0 2.0\n";
  const std::string cut = header + test_densities(test_shape).substr(0, 40);
  struct row {
    const char* what;
    std::string text;
    int noptset;
  };
  for (const row& r : {row{"no header", "", optset_wave_only}, row{"header only", header, optset_wave_only},
                       row{"densities cut", cut, optset_wave_only}, row{"inline", cut, optset_inline_waves}}) {
    SCOPED_TRACE(r.what);
    test_pass();
    zefrin_def.noptset = r.noptset;
    wave_def.spec_eof_in_record = false;
    card_file f = card_file::from_text("loc2", r.text);
    testing::internal::CaptureStdout();
    bool read = true, stopped = false;
    try {
      read = wave_lib::nest_read_locations(f);
    } catch (const run_stopped&) {
      stopped = true;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(stopped, r.noptset == optset_inline_waves);
    if (!stopped) {
      EXPECT_FALSE(read);
    }
    EXPECT_TRUE(wave_def.spec_eof_in_record);
    EXPECT_EQ(wave_def.nest_locs, 1);
    EXPECT_NE(out.find("end of file encountered reading boundary spectrum"), std::string::npos) << out;
    EXPECT_NE(out.find("ERROR: The spectrum input ends inside a record\n  File: loc2, line " +
                       std::to_string(f.line_count())),
              std::string::npos)
        << out;
  }
}

TEST_F(wave_nest_in, rows_near_a_location_take_its_factors_the_others_weigh_all_points) {
  // Location 1 at (0, 15): energy 1 in bin 18 (direction 0). Location 2 at (0, 62): energy 3 in bin 20
  // (+10 degrees). Mean energy 2, so e = 0.5 and 1.5; the mean direction of the sums is theta_m.
  test_pass();
  wave_def_t& w = wave_def;
  w.y_nest[0] = 15.0f;
  auto one = [](int k, int d) { return k == 1 && d == 18 ? 1.0 : 0.0; };
  auto three = [](int k, int d) { return k == 1 && d == 20 ? 3.0 : 0.0; };
  ASSERT_TRUE(test_locations(one, "1 0 0 0.1 0 0.0 62.0 0", three));
  test_quiet(wave_lib::nest_combine);
  const double dth = pi / 36.0, t2 = 10.0 * pi / 180.0;
  const double tm = std::atan2(3.0 * std::sin(t2), 1.0 + 3.0 * std::cos(t2));
  const double d1 = (0.0 - tm) / dth, d2 = (t2 - tm) / dth;
  EXPECT_FLOAT_EQ(w.e_bnd(2), 0.5f);  // row 2 is centred on location 1
  EXPECT_NEAR(w.d_bnd(2), d1, 1e-5);
  EXPECT_FLOAT_EQ(w.e_bnd(7), 1.5f);  // row 7 (y = 65) lies 3 m from location 2
  EXPECT_NEAR(w.d_bnd(7), d2, 1e-5);
  // Row 4 (y = 35): inverse squared distances to location 1, location 2, the origin (which takes
  // location 1's values) and the far end (0, 100) (location 2's).
  const double w1 = 1.0 / 400.0, w2 = 1.0 / (27.0 * 27.0), wo = 1.0 / (35.0 * 35.0), we = 1.0 / (65.0 * 65.0);
  const double ws = w1 + w2 + wo + we;
  EXPECT_NEAR(w.e_bnd(4), ((w1 + wo) * 0.5 + (w2 + we) * 1.5) / ws, 1e-6);
  EXPECT_NEAR(w.d_bnd(4), ((w1 + wo) * d1 + (w2 + we) * d2) / ws, 1e-5);
  // The mean spectrum holds half of each location.
  EXPECT_FLOAT_EQ(w.spec(1, 18), 0.5f);
  EXPECT_FLOAT_EQ(w.spec(1, 20), 1.5f);
  EXPECT_FLOAT_EQ(w.hs_cap, 0.0f);  // no heights given: the spectrum keeps its own
}

TEST_F(wave_nest_in, parent_turned_ten_degrees_moves_every_density_by_two_bins) {
  // The parent's orientation as the nest file's header gives it, this grid's azimuth.
  const float cases[][2] = {{10.0f, 0.0f}, {365.0f, 355.0f}, {40.0f, 30.0f}};
  for (const auto& c : cases) {
    test_pass();
    wave_def_t& w = wave_def;
    w.nest_angle = c[0];
    w.azim_wav = c[1];
    w.wind_dir = 5.0f;
    for (int k = 1; k <= 3; ++k)
      for (int d = 1; d <= 33; ++d) w.spec(k, d) = static_cast<float>(100 * k + d);
    const std::string out = test_quiet(wave_lib::nest_rotate);
    EXPECT_NE(out.find("Child Grid total rotation bin(s) =    2"), std::string::npos) << out;
    EXPECT_FLOAT_EQ(w.wind_dir, 15.0f);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(w.spec(k, 1), 0.0f);
      EXPECT_EQ(w.spec(k, 2), 0.0f);
      for (int d = 1; d <= 33; ++d) EXPECT_EQ(w.spec(k, d + 2), static_cast<float>(100 * k + d)) << k << " " << d;
    }
  }
  // Fast mode with 5 bins of 30 degrees: a third of a bin, printed as 0; each bin takes a third of the
  // one below.
  test_pass();
  wave_def_t& w = wave_def;
  w.fastmode = 2;
  w.ndir = 5;
  w.nest_angle = 10.0f;
  w.azim_wav = 0.0f;
  for (int d = 1; d <= 5; ++d) w.spec(1, d) = static_cast<float>(d);
  const std::string out = test_quiet(wave_lib::nest_rotate);
  EXPECT_NE(out.find("Child Grid total rotation bin(s) =    0"), std::string::npos) << out;
  EXPECT_FLOAT_EQ(w.spec(1, 1), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(w.spec(1, 4), 1.0f / 3.0f * 3.0f + 2.0f / 3.0f * 4.0f);
}

TEST_F(wave_nest_in, shift_of_a_row_of_bins) {
  // Bins 1..5 hold 1, 2, 3, 4, 5 (sum 15).
  struct shift_case {
    float r;
    std::vector<float> want;
  };
  const shift_case cases[] = {
      {-1.0f, {3, 3, 4, 5, 0}},                     // down one bin: nothing lost
      {0.5f, {0.5f, 1.5f, 2.5f, 3.5f, 4.5f}},       // half of the last bin leaves
      {-0.5f, {1.5f, 2.5f, 3.5f, 4.5f, 2.5f}},      // half of the first bin leaves
      {0.005f, {1, 2, 3, 4, 5}},                    // below 0.01: unchanged
      {0.01f, {0.99f, 1.99f, 2.99f, 3.99f, 4.99f}},  // the fraction alone
      {40.0f, {0, 0, 0, 0, 15}},                    // past the range: all in the end bin
      {2.3f, {0, 0, 0.7f, 1.7f, 9.0f}},             // two bins (0,0,1,2,12), then 70 % own, 30 % below
  };
  for (const shift_case& c : cases) {
    std::vector<float> e = {0, 1, 2, 3, 4, 5, 0};
    wave_lib::shift_bins(e, 1, 5, c.r);
    for (int d = 1; d <= 5; ++d) EXPECT_NEAR(e[static_cast<std::size_t>(d)], c.want[static_cast<std::size_t>(d - 1)], 1e-5) << c.r << " bin " << d;
    EXPECT_EQ(e[0], 0.0f);
    EXPECT_EQ(e[6], 0.0f);
  }
}

TEST_F(wave_nest_in, first_column_turned_by_its_shift_only_with_ibnd_2) {
  for (int ibnd : {1, 2}) {
    test_pass();
    wave_def_t& w = wave_def;
    w.ibnd = ibnd;
    w.jmax = 10;
    w.hcol.fill(0.0f);
    for (int d = 1; d <= 35; ++d) w.spec(2, d) = d == 18 ? 1.0f : 0.0f;
    w.e_bnd(3) = 2.0f;
    w.d_bnd(3) = 1.0f;
    w.d_bnd(4) = -2.0f;
    wave_lib::initl();
    const int to3 = ibnd == nest_shifts ? 19 : 18, to4 = ibnd == nest_shifts ? 16 : 18;
    EXPECT_FLOAT_EQ(w.ecol(3, 2, to3), 2.0f) << ibnd;
    EXPECT_FLOAT_EQ(w.ecol(4, 2, to4), 1.0f) << ibnd;
    EXPECT_FLOAT_EQ(w.ecol(5, 2, 18), 1.0f) << ibnd;
    EXPECT_FLOAT_EQ(w.etot(3), 2.0f) << ibnd;  // whole-bin shifts keep the energy
    EXPECT_FLOAT_EQ(w.etot(4), 1.0f) << ibnd;
  }
}

namespace {

// A stand-alone run on a 4 x 10 grid whose records come from "nest.dat" (2 locations per record).
class wave_nest_run : public wave_nest_in {
 protected:
  void test_case(const std::string& nest) {
    zefrin_def.noptset = optset_wave_only;
    wave_def.simname = "child.sim";
    test_write("child.sim", "ZEFRIN    0 0 0\nOPTS  child.opt\nDEP   child.dep\nSPEC  child.spc\n");
    test_write("child.opt", "1 !iprp\n1 !ibnd\n");
    std::string dep = "4 10 10\n";
    for (int j = 0; j < 10; ++j) dep += "10 10 10 10\n";
    test_write("child.dep", dep);
    test_write("child.spc", "3 35\n0.08 0.1 0.12\n");
    test_write("nest.dat", nest);
  }
  static std::string test_record(int stamp, double y1, double y2) {
    auto loc = [](int stamp, double y) {
      return std::to_string(stamp) + " 0 0 0.1 0 0 " + std::to_string(y) + " 0.5\n" + test_densities(test_shape);
    };
    return loc(stamp, y1) + loc(stamp, y2);
  }
  std::string test_run() {
    testing::internal::CaptureStdout();
    try {
      zefrin_wave();
    } catch (const run_stopped&) {
      stopped = true;
    }
    return testing::internal::GetCapturedStdout();
  }
  bool stopped = false;
};

}  // namespace

TEST_F(wave_nest_run, records_of_nest_dat_to_the_end_of_the_file) {
  const std::string header = "3 35 2 0\n0.08 0.1 0.12\n";
  test_case(header + test_record(1, 5, 95) + test_record(2, 5, 95));
  const std::string out = test_run();
  EXPECT_FALSE(stopped) << out;
  EXPECT_FALSE(wave_def.spec_eof_in_record);
  EXPECT_EQ(wave_def.itms, 3);  // two spectra, then the end of the file
  EXPECT_NE(out.find("Wave Input Index =       2"), std::string::npos);
  EXPECT_EQ(out.find("Reset Input Spectrum"), std::string::npos);
  // Both heights given as 0.5 m: the incident spectrum is scaled to them.
  EXPECT_NE(out.find("Original 4*sqrt(E) :     0.5000 m"), std::string::npos) << out;
}

TEST_F(wave_nest_run, coupled_calls_past_the_end_of_nest_dat_use_a_record_again) {
  test_case("3 35 2 0\n0.08 0.1 0.12\n" + test_record(1, 5, 95));
  zefrin_def.noptset = optset_inline_waves;
  zefrin_def.wavepath = "";
  zefrin_def.wavsimfile = "child.sim";
  hot_def.coldstart = true;
  for (int call = 1; call <= 3; ++call) {
    steering_def.nsteer = call;
    const std::string out = test_run();
    EXPECT_FALSE(stopped) << call << out;
    EXPECT_EQ(out.find("Reset Input Spectrum to No.    0") != std::string::npos, call >= 2) << call;
    EXPECT_NE(out.find("Original 4*sqrt(E) :     0.5000 m"), std::string::npos) << call;
  }
}

TEST_F(wave_nest_run, restarted_coupled_run_skips_whole_records) {
  test_case("3 35 2 0\n0.08 0.1 0.12\n" + test_record(1, 5, 95) + test_record(2, 5, 95) + test_record(3, 5, 95));
  zefrin_def.noptset = optset_inline_waves;
  zefrin_def.wavepath = "";
  zefrin_def.wavsimfile = "child.sim";
  hot_def.coldstart = false;
  zefrin_def.timesec = 7200.0f;
  zefrin_def.dtsteer = 3600.0f;
  steering_def.nsteer = 1;
  const std::string out = test_run();
  EXPECT_FALSE(stopped) << out;
  EXPECT_EQ(wave_def.wave_index, 3);  // two records of two spectra skipped
  EXPECT_NE(out.find("Original 4*sqrt(E) :     0.5000 m"), std::string::npos) << out;
}

TEST_F(wave_nest_run, nest_dat_without_a_complete_record_stops_the_run) {
  const std::string header = "3 35 2 0\n0.08 0.1 0.12\n";
  test_case(header);  // no record at all: using "the last complete record" again would never end
  std::string out = test_run();
  EXPECT_TRUE(stopped);
  EXPECT_NE(test_read(diag_def.dgfile).find("ERROR: The spectrum input holds no spectrum record\n  File: nest.dat"),
            std::string::npos);

  // A record cut after its first location stops the run at set-up.
  wave_def = wave_def_t{};
  stopped = false;
  std::string rec = test_record(1, 5, 95);
  test_case(header + rec.substr(0, rec.size() / 2));
  out = test_run();
  EXPECT_TRUE(stopped);
  EXPECT_EQ(wave_def.itms, 0);
  EXPECT_NE(out.find("end of file encountered reading boundary spectrum"), std::string::npos);
  EXPECT_NE(out.find("ERROR: The spectrum input ends inside a record\n  File: nest.dat, line 6"), std::string::npos)
      << out;
}
