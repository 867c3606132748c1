// The surface roller: its cards and summary, the spans and steps of the wave grid, the steady balance
// against the decay a roller shows beyond the breaking zone, the control of the sweeps, and its datasets
// read back by h5py.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "input/card_file.h"
#include "input/in_lib_items.h"
#include "main/zefrin_def.h"
#include "output/out_def.h"
#include "roller/rol_def.h"
#include "roller/roller.h"
#include "steering/flow_wavegrid_def.h"
#include "steering/steering.h"
#include "steering/steering_def.h"
#include "steering/wave_wavegrid_def.h"
#include "test_close.h"
#include "test_fixture.h"
#include "utilities/run_stopped.h"
#include "waves/wave_def.h"

namespace zefrin {
namespace {

class test_roller : public test_in_folder {
 protected:
  test_roller() : test_in_folder("zefrin_roller_") {}

  // Offers every line to rol_cards as the card loop does; returns whether each was claimed.
  static std::vector<bool> test_cards(const std::string& text) {
    card_file f = card_file::from_text("test.zfcards", text);
    std::vector<bool> claimed;
    for (std::string kw; list_read(f, text_item{kw, 37}) == io_ok;) {
      bool found = false;
      rol_cards(f, kw, found);
      claimed.push_back(found);
    }
    return claimed;
  }

  // A wave grid of the given column widths and ny rows of width dy, depth h everywhere, waves of 1 m along
  // +x and no current; no breaking dissipation yet. The roller is on and set up.
  static void test_wave_grid(const std::vector<float>& wx, int ny, float dy, float h) {
    wave_wavegrid_def_t& w = wave_wavegrid_def;
    const int nx = static_cast<int>(wx.size());
    w.nx = nx;
    w.ny = ny;
    w.nxy = nx * ny;
    wave_wavegrid_init();
    w.xw(1) = 0.5f * wx[0];
    for (int i = 2; i <= nx; ++i)
      w.xw(i) = w.xw(i - 1) + 0.5f * (wx[static_cast<std::size_t>(i - 2)] + wx[static_cast<std::size_t>(i - 1)]);
    for (int j = 1; j <= ny; ++j) w.yw(j) = dy * (static_cast<float>(j) - 0.5f);
    flow_wavegrid_def_t& fw = flow_wavegrid_def;
    for (array2<float>* a : {&fw.htotw, &fw.uw, &fw.vw}) a->allocate(nx, ny);
    fw.htotw.fill(h);
    w.hgtw.fill(1.0f);
    w.perw.fill(8.0f);
    w.dirxw.fill(1.0f);
    rol_def.calc_roller = true;
    rol_init();
  }

  static std::vector<float> test_uniform(int n, float width) { return std::vector<float>(static_cast<std::size_t>(n), width); }
};

// ---- Settings

TEST_F(test_roller, cards_defaults_and_clamps) {
  rol_default();
  const rol_def_t& r = rol_def;
  EXPECT_FALSE(r.calc_roller);
  EXPECT_EQ(r.roller_diss_coef, 0.1f);
  EXPECT_EQ(r.roller_eff_coef, 1.0f);
  EXPECT_EQ(r.roller_tol, 0.001f);
  EXPECT_EQ(r.roller_scheme, 1);
  EXPECT_EQ(r.roller_courant, 0.5f);
  const std::vector<bool> claimed = test_cards(
      "CALC_ROLLER ON\n"
      "ROLLER_DISSIPATION_COEF 0.2\n"
      "ROLLER_EFFICIENCY_COEFFICIENT 0.7\n"
      "ROLLER_NORM_TOLERANCE 1e-4\n"
      "ROLLER_MASS_FLUX ON\n"
      "ROLLER_COURANT 5\n");
  EXPECT_EQ(claimed, (std::vector<bool>{true, true, true, true, false, true}));
  EXPECT_TRUE(r.calc_roller);
  EXPECT_FALSE(r.roller_mass_flux);  // the flow cards' switch
  EXPECT_EQ(r.roller_diss_coef, 0.2f);
  EXPECT_EQ(r.roller_eff_coef, 0.7f);
  EXPECT_EQ(r.roller_tol, 1e-4f);
  EXPECT_EQ(r.roller_courant, 1.0f);
  test_cards("ROLLER_COURANT_NUMBER 0\nSURFACE_ROLLER maybe\n");
  EXPECT_EQ(r.roller_courant, 0.01f);
  EXPECT_TRUE(r.calc_roller);  // a word other than ON or OFF keeps the switch
  test_cards("ROLLER OFF\n");
  EXPECT_FALSE(r.calc_roller);

  struct row {
    const char* word;
    int code;
  };
  for (const row& c : {row{"UPWIND1", 1}, row{"upwind2", 1}, row{"UPWIND2", 3}, row{"SOU", 3}, row{"LAX", 2},
                       row{"LAX_WENDROFF", 2}, row{"lax", 1}, row{"QUICK", 1}}) {
    SCOPED_TRACE(c.word);
    rol_def.roller_scheme = 0;
    test_cards(std::string("ROLLER_ADVECTION_SCHEME ") + c.word + "\n");
    EXPECT_EQ(rol_def.roller_scheme, c.code);
  }
}

TEST_F(test_roller, a_number_that_cannot_be_read_names_card_and_line) {
  const std::string log = test_error_of([] { test_cards("CALC_ROLLER ON\nROLLER_DISSIPATION_COEFFICIENT high\n"); });
  EXPECT_NE(log.find("ROLLER_DISSIPATION_COEFFICIENT"), std::string::npos) << log;
  EXPECT_NE(log.find("Line 2: ROLLER_DISSIPATION_COEFFICIENT high"), std::string::npos) << log;
}

TEST_F(test_roller, summary_on_and_off) {
  rol_default();
  test_take_log();
  testing::internal::CaptureStdout();
  rol_print();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nRoller Model:                   OFF\n");
  rol_def.calc_roller = true;
  rol_def.roller_mass_flux = true;
  rol_def.roller_scheme = 3;
  rol_def.roller_courant = 0.25f;
  test_take_log();
  testing::internal::CaptureStdout();
  rol_print();
  const std::string expect =
      "\n"
      "Roller Model:                   ON\n"
      "  Mass Flux:                    ON\n"
      "  Dissipation Coefficient:       0.10\n"
      "  Wave Breaking Efficiency:      1.00\n"
      "  Courant Number:                0.25\n"
      "  Transport Scheme:             UPWIND2\n";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), expect);
  EXPECT_EQ(test_take_log(), expect);
}

// ---- Set-up

TEST_F(test_roller, spans_and_steps_on_a_stretched_grid_and_the_mass_flux_switch) {
  rol_default();
  rol_def.roller_mass_flux = true;
  test_wave_grid({1.0f, 2.0f, 4.0f, 8.0f}, 2, 3.0f, 2.0f);  // centres 0.5, 2, 5, 11
  const rol_def_t& r = rol_def;
  const std::vector<float> steps{1.5f, 1.5f, 3.0f, 6.0f}, spans{1.5f, 4.5f, 9.0f, 6.0f};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_FLOAT_EQ(r.roller_xstep(i), steps[static_cast<std::size_t>(i - 1)]) << i;
    EXPECT_FLOAT_EQ(r.roller_spanx(i), spans[static_cast<std::size_t>(i - 1)]) << i;
  }
  EXPECT_FLOAT_EQ(r.roller_ystep(1), 3.0f);
  EXPECT_FLOAT_EQ(r.roller_spany(2), 3.0f);
  EXPECT_TRUE(r.roller_mass_flux);
  EXPECT_TRUE(r.roller_energy.allocated());
  // Without the roller its mass flux is dropped with a warning, and no roller field is made.
  test_reset_keeping_log();
  rol_def.roller_mass_flux = true;
  test_take_log();
  test_wave_grid({1.0f, 1.0f}, 2, 1.0f, 2.0f);
  rol_def.calc_roller = false;
  rol_def.roller_energy.deallocate();
  rol_init();
  EXPECT_FALSE(rol_def.roller_mass_flux);
  EXPECT_FALSE(rol_def.roller_energy.allocated());
  EXPECT_NE(test_take_log().find("Roller mass flux turned on but roller model turned off"), std::string::npos);
}

TEST_F(test_roller, depth_taper) {
  const float q = 0.25f;
  for (const auto& [h, w] : std::vector<std::pair<float, float>>{
           {0.0f, 0.0f}, {0.25f, 0.0f}, {0.375f, 0.5f}, {0.5f, 1.0f}, {3.0f, 1.0f}}) {
    SCOPED_TRACE(h);
    EXPECT_NEAR(rol_taper_k(h, q), w, 1e-6);
  }
}

// ---- The balance: decay beyond the breaking zone

// Flat bottom 2 m, waves along +x, breaking dissipation in columns 2 and 3 only. Beyond them the steady
// balance d(cE)/dx = -g beta E / c = -(beta/h) cE: cE falls as exp(-beta x/h), one e-folding in 20 m at
// beta 0.1. First-order upwinding gives its own factor 1/(1 + beta dx/h) per column, 0.3769 over 20 columns.
// The Lax-Wendroff form's steady state depends on the pseudo-time step: with Courant number s and
// k = beta dx/h its decaying factor per column is the positive root of (1 - s) l^2 + 2 (s + k) l - (1 + s),
// 0.95183 at s 0.5 (0.3725 over 20 columns, 1.3 % above e^-1); the other root, -3.15, only lives within a
// few columns of the last one, which stays at 0.
TEST_F(test_roller, decay_beyond_the_breaking_zone) {
  struct row {
    int scheme;
    bool stretched;
    double tol_exp;
  };
  for (const row& c : {row{1, false, 0.03}, row{3, false, 0.005}, row{2, false, 0.02}, row{1, true, 0.05}}) {
    SCOPED_TRACE("scheme " + std::to_string(c.scheme) + (c.stretched ? " stretched" : ""));
    test_reset_keeping_log();
    std::vector<float> wx = test_uniform(40, 1.0f);
    if (c.stretched) {
      wx[0] = 0.5f;
      for (std::size_t k = 1; k < wx.size(); ++k) wx[k] = 1.1f * wx[k - 1];
    }
    test_wave_grid(wx, 3, 1.0f, 2.0f);
    rol_def.roller_scheme = c.scheme;
    wave_wavegrid_def_t& w = wave_wavegrid_def;
    for (int j = 1; j <= 3; ++j) w.dissw(2, j) = w.dissw(3, j) = 100.0f;
    array2<float> dw0("dw0");
    dw0.allocate(40, 3);
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 40; ++i) dw0(i, j) = w.dissw(i, j);
    rol_solve();
    const rol_def_t& r = rol_def;
    auto xw = [&](int i) { return static_cast<double>(w.xw(i)); };
    // From column 8 (past the second-order scheme's short transient) to the column 20 m further on, or
    // the last within 20 m on the stretched grid.
    const int a = 8;
    int b = a;
    while (b < 39 && xw(b + 1) - xw(a) <= 20.0) ++b;
    const double dist = xw(b) - xw(a);
    const double ratio = static_cast<double>(r.roller_energy(b, 2)) / static_cast<double>(r.roller_energy(a, 2));
    EXPECT_TRUE(test_close(ratio, std::exp(-0.05 * dist), 0.0, c.tol_exp)) << ratio << " over " << dist;
    if (c.scheme == 1) {
      double own = 1.0;  // the scheme's own factors, each over the distance to the previous centre
      for (int i = a + 1; i <= b; ++i) own /= 1.0 + 0.05 * (xw(i) - xw(i - 1));
      EXPECT_TRUE(test_close(ratio, own, 0.0, 1e-3)) << ratio;
    }
    if (c.scheme == 2) {
      const double s = 0.5, k = 0.05, qa = 1.0 - s, qb = 2.0 * (s + k), qc = -(1.0 + s);
      const double root = (-qb + std::sqrt(qb * qb - 4.0 * qa * qc)) / (2.0 * qa);
      EXPECT_TRUE(test_close(ratio, std::pow(root, b - a), 0.0, 1e-3)) << ratio;
    }
    if (c.scheme == 1 && !c.stretched) {
      // Energy budget of a row: what breaking feeds in leaves as roller dissipation or through the last
      // updated column. (The wide cells of the stretched grid relax slowly: the sweeps stop on the
      // tolerance before their far end has settled.)
      double in = 0.0, out = 0.0;
      for (int i = 2; i <= 39; ++i) {
        const double dx = r.roller_xstep(i);
        in += static_cast<double>(dw0(i, 2)) * dx;
        out += static_cast<double>(r.roller_diss(i, 2)) * dx;
      }
      const double c0 = std::sqrt(static_cast<double>(flow_def.grav) * 2.0);
      out += c0 * static_cast<double>(r.roller_energy(39, 2));
      EXPECT_TRUE(test_close(out, in, 0.0, 0.005)) << out << " " << in;
    }
    // The rows are alike; the dissipation joined the breaking dissipation, and the stress the forcing.
    EXPECT_EQ(r.roller_energy(b, 1), r.roller_energy(b, 3));
    EXPECT_FLOAT_EQ(w.dissw(b, 2), r.roller_diss(b, 2));
    EXPECT_GT(w.fxw(b, 2), 0.0f);  // a decaying roller pushes shoreward
    EXPECT_EQ(w.fxw(b, 2), r.roller_strx(b, 2));
  }
}

// ---- Control of the sweeps

TEST_F(test_roller, sweep_control) {
  // Under three columns no cell is updated: the error is 0 and the call ends at iteration 20, with the
  // stresses from the energy it was given.
  test_wave_grid(test_uniform(2, 1.0f), 2, 1.0f, 2.0f);
  rol_def_t& r = rol_def;
  r.roller_energy(1, 1) = r.roller_energy(1, 2) = 100.0f;
  test_take_log();
  rol_solve();
  std::string log = test_take_log();
  EXPECT_NE(log.find("Iteration  Error\n      1     0.000E+00\n     20     0.000E+00\n*** Roller Finished ****"),
            std::string::npos)
      << log;
  EXPECT_FLOAT_EQ(r.roller_strx(1, 1), 100.0f / flow_def.rhow);

  // One interior column whose energy only drains (no breaking): the increments shrink by the factor
  // 1 - Cr (1 + beta dx/h) = 0.9874 a sweep, more than 1 % a sweep but never below the tolerance within
  // 1000 sweeps, so the call stops after sweep 1000 with the counter at 1001.
  test_reset_keeping_log();
  test_wave_grid(test_uniform(3, 1.0f), 2, 1.0f, 2.0f);
  r.roller_courant = 0.012f;
  r.roller_energy(2, 1) = r.roller_energy(2, 2) = 1.0e5f;
  test_take_log();
  rol_solve();
  log = test_take_log();
  EXPECT_NE(log.find("\n    950 "), std::string::npos) << log;
  EXPECT_NE(log.find("\n   1000 "), std::string::npos) << log;
  EXPECT_NE(log.find("\n   1001 "), std::string::npos) << log;
  EXPECT_EQ(log.find("Divergent"), std::string::npos) << log;
  EXPECT_GT(r.roller_energy(2, 1), 0.0f);

  // A negative dissipation coefficient makes the energy grow: the error at iteration 50 exceeds that of
  // iteration 1, the call warns and returns, and the forcing, dissipation and stresses keep their values.
  test_reset_keeping_log();
  test_wave_grid(test_uniform(5, 1.0f), 2, 1.0f, 2.0f);
  r.roller_diss_coef = -4.0f;
  wave_wavegrid_def_t& w = wave_wavegrid_def;
  w.dissw.fill(1.0f);
  w.fxw.fill(0.5f);
  r.roller_strx.fill(0.25f);
  wave_def.iorvid = 1;
  wave_def.orvidfile = test_path("w.h5");
  test_take_log();
  rol_solve();
  log = test_take_log();
  EXPECT_NE(log.find("\n     50 "), std::string::npos) << log;
  EXPECT_NE(log.find("Roller Model Divergent"), std::string::npos) << log;
  EXPECT_EQ(log.find("\n     51 "), std::string::npos) << log;
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 5; ++i) {
      EXPECT_EQ(w.dissw(i, j), 1.0f);
      EXPECT_EQ(w.fxw(i, j), 0.5f);
      EXPECT_EQ(w.fyw(i, j), 0.0f);
      EXPECT_EQ(r.roller_strx(i, j), 0.25f);
    }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "w.h5"));
}

TEST_F(test_roller, shallow_water_tapers_the_stress_and_dry_cells_keep_their_energy) {
  // Energy falling along x over depths below Q = 0.25 m, on the ramp, and beyond 2Q.
  test_wave_grid(test_uniform(6, 1.0f), 2, 1.0f, 2.0f);
  rol_def_t& r = rol_def;
  flow_wavegrid_def_t& fw = flow_wavegrid_def;
  const std::vector<float> depth{1.0f, 0.2f, 0.375f, 1.0f, 0.04f, 1.0f};
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 6; ++i) {
      fw.htotw(i, j) = depth[static_cast<std::size_t>(i - 1)];
      r.roller_energy(i, j) = 60.0f - 10.0f * static_cast<float>(i);
    }
  r.roller_courant = 0.01f;
  r.roller_tol = 1.0e6f;  // stop at iteration 20
  rol_solve();
  EXPECT_EQ(r.roller_strx(2, 1), 0.0f);
  EXPECT_GT(r.roller_strx(4, 1), 0.0f);
  // Column 5 is dry (0.04 m below hdry): its energy stays as it was.
  EXPECT_EQ(r.roller_energy(5, 1), 10.0f);
  // On the ramp half the stress of the same gradient.
  EXPECT_NEAR(r.roller_strx(3, 1) / r.roller_strx(4, 1),
              0.5f * (r.roller_energy(2, 1) - r.roller_energy(4, 1)) / (r.roller_energy(3, 1) - r.roller_energy(5, 1)), 1e-5);
}

// ---- Datasets in the wave model's file

TEST_F(test_roller, datasets_one_step_per_wave_run_read_by_h5py) {
  test_wave_grid(test_uniform(3, 1.0f), 2, 1.0f, 2.0f);
  rol_def_t& r = rol_def;
  wave_wavegrid_def_t& w = wave_wavegrid_def;
  // Each cell's values name it: energy 10 i + j, dissipation i + 10 j.
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) {
      r.roller_energy(i, j) = static_cast<float>(10 * i + j);
      w.dissw(i, j) = static_cast<float>(i + 10 * j);
    }
  r.roller_strx.fill(3.0f);
  r.roller_stry.fill(4.0f);
  const std::string file = test_path("w.h5");
  wave_def.orvidfile = file;
  // Without the wave model's ORVID output nothing is opened.
  rol_write();
  EXPECT_FALSE(std::filesystem::exists(dir_ / "w.h5"));

  wave_def.iorvid = 1;
  out_def.reftime = 2457448.5;
  steering_def.twave2 = 0.0f;  // the first wave run, at the start
  testing::internal::CaptureStdout();
  rol_write();
  const std::string first = testing::internal::GetCapturedStdout();
  EXPECT_EQ(first,
            " \nBINARY FILE CREATED: " + file +
                "\nCREATED DATASET - Roller_Energy\nCREATED DATASET - Roller_Stress_Mag\n"
                "CREATED DATASET - Dissipation\nCREATED DATASET - Roller_Stress\n");
  steering_def.twave2 = 5400.0f;  // a later run, at its wave time
  r.roller_energy(3, 2) = 64.0f;
  testing::internal::CaptureStdout();
  rol_write();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  const std::string script = test_write(
      "read.py",
      "import h5py\n"
      "import sys\n"
      "g = h5py.File(sys.argv[1], 'r')['Dataset']\n"
      "print(sorted(g.keys()))\n"
      "for n in ('Roller_Energy', 'Roller_Stress_Mag', 'Dissipation', 'Roller_Stress'):\n"
      "    print(n, ' '.join('%g' % t for t in g[n + '/Times'][:]), g[n + '/Values'].shape)\n"
      "e = g['Roller_Energy/Values']\n"
      "print('%g %g %g' % (e[0][0], e[0][5], e[1][5]))\n"
      "s = g['Roller_Stress/Values']\n"
      "print('%g %g %g' % (s[1][2][0], s[1][2][1], g['Roller_Stress_Mag/Values'][1][2]))\n"
      "print('%g %g' % (g['Dissipation/Values'][0][1], g['Dissipation/Values'][0][3]))\n");
  const std::string read = test_path("read.out");
  const int rc = std::system(("/usr/bin/python3 " + script + " " + file + " > " + read + " 2>&1").c_str());
  const std::string out = test_read(read);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_EQ(out,
            "['Dissipation', 'Roller_Energy', 'Roller_Stress', 'Roller_Stress_Mag']\n"
            "Roller_Energy 0 1.5 (2, 6)\n"
            "Roller_Stress_Mag 0 1.5 (2, 6)\n"
            "Dissipation 0 1.5 (2, 6)\n"
            "Roller_Stress 0 1.5 (2, 6, 2)\n"
            "5.5 16 32\n"
            "3 4 5\n"
            "12 21\n");
}

}  // namespace
}  // namespace zefrin
