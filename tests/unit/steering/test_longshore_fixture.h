// The longshore current on a plane beach after Longuet-Higgins (1970, J. Geophys. Res. 75(33), 6778-6789),
// run in process through run set-up and the time loop: a 1:50 beach between two cross-shore strings (the
// south and north rows), a surf zone saturated at H = 0.78 h out to the breaker depth of 2 m, waves of 14 s
// that come from 10 degrees at the breaker line and turn by Snell's law, the forcing of the breaking waves
// alongshore only, no mixing, and friction by the quadratic wave-current law that Longuet-Higgins
// linearised. Without mixing the current balances the forcing cell by cell:
//
//   F = (5/16) g gamma^2 m h^1.5 sin(theta_b) cos(theta_b) / sqrt(h_b)        (force per area over rho)
//   tau / rho = (2/pi) Cf u_m V,  u_m = (gamma / 2) sqrt(g h)                   (shallow-water orbital speed)
//   V = (5 pi / 16) (gamma m / Cf) sqrt(g / h_b) sin(theta_b) cos(theta_b) h = 0.580 h   (Cf = 0.01)
//
// The flow's QUAD law, tau / rho = cd |V| sqrt(V^2 + wavfric Uw^2), is that law when cd sqrt(wavfric) =
// (2/pi) Cf: drag 6.366e-4 with wavfric 100; V^2 is under 1 % of 100 Uw^2 in the surf zone.
//
// The theory's current is uniform along the shore, so momentum advection has no part in it; the case runs
// with it, as users do. The strings run over the whole south and north rows, from the column beside the
// offshore one, so that each string's first cell, whose level the outflow string imposes along its faces,
// meets the offshore level string. Strings over the surf zone alone start at the breaker line, a cell
// that meets none: their outflow level follows that cell, a circulation grows from the corner where the
// outflow string meets the wall and the step is cut to 0.6 s (measured with advection: V 3.7 times the
// theory's, 0.75 m/s offshore); without advection they pass (1 %).
//
// What the run is given as its waves is up to the test: test_longshore_wave_run is a stand-in for the wave
// model (the wave model's grid on the flow grid's cells, its results filled from the formulas above), set as
// the steering cycle's wave run; another test may give the same fields another way (datasets, say) with
// test_longshore_field.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "flow/flow_waves.h"
#include "flow_step/flow_imp.h"
#include "geospatial/geo_def.h"
#include "main/get_com_arg.h"
#include "main/zefrin_def.h"
#include "stacking/prestart.h"
#include "stacking/zefrin_flow.h"
#include "steering/steering.h"
#include "steering/steer_wave_run.h"
#include "steering/steering_settings.h"
#include "test_fixture.h"
#include "test_grid.h"
#include "test_threads.h"
#include "utilities/zefrin_omp.h"
#include "waves/wave_def.h"

namespace zefrin {

// The beach and its waves.
struct test_longshore_beach {
  static constexpr double slope = 0.02;       // m, 1:50
  static constexpr double gamma = 0.78;       // breaker index H / h
  static constexpr double hb = 2.0;           // breaker depth, m
  static constexpr double thetab = 10.0;      // direction at the breaker line, degrees from the shore normal
  static constexpr double period = 14.0;      // s
  static constexpr double cf = 0.01;          // Longuet-Higgins' friction coefficient
  static constexpr double g = 9.806;          // gravity of the wave model, m/s^2
  static constexpr double dx = 2.0, dy = 10.0;  // cells, m
  // Columns from the offshore edge (column 1) to the shore: 75 wet columns, the breaker line on the face
  // between columns nout = 25 and 26 (depths 2.02 and 1.98 m at the centres), then 5 of dry land.
  static constexpr int nwet = 75, nout = 25, nland = 5, ni = nwet + nland, nj = 6;

  // Still-water depth at the centre of column i (1..ni), m; negative on land.
  static double depth(int i) { return slope * dx * (nwet - i + 0.5); }
  static double rad(double deg) { return deg * 0.017453292519943295; }
  // Direction (degrees from the shore normal, towards +y) at depth h, by Snell's law in shallow water.
  static double angle(double h) {
    return std::asin(std::sin(rad(thetab)) * std::sqrt(std::max(h, 0.0) / hb)) / 0.017453292519943295;
  }
  static bool surf(double h) { return h > 0.0 && h <= hb; }
  // Height: saturated in the surf zone, shoaling by Green's law outside it, none on land.
  static double height(double h) {
    if (h <= 0.0) return 0.0;
    return surf(h) ? gamma * h : gamma * hb * std::pow(hb / h, 0.25);
  }
  // Forcing alongshore, force per area over the water density (m^2/s^2), in the surf zone only.
  static double forcing(double h) {
    return surf(h) ? 5.0 / 16.0 * g * gamma * gamma * slope * std::pow(h, 1.5) * std::sin(rad(thetab)) *
                         std::cos(rad(thetab)) / std::sqrt(hb)
                   : 0.0;
  }
  // Breaking dissipation per water density (the loss of the shoreward energy flux), m^3/s^3.
  static double dissipation(double h) {
    return surf(h) ? 5.0 / 16.0 * std::pow(g, 1.5) * gamma * gamma * slope * std::pow(h, 1.5) *
                         std::cos(rad(angle(h)))
                   : 0.0;
  }
  // Longuet-Higgins' longshore current without mixing, m/s.
  static double velocity(double h) {
    return surf(h) ? 5.0 * M_PI / 16.0 * gamma * slope / cf * std::sqrt(g / hb) * std::sin(rad(thetab)) *
                         std::cos(rad(thetab)) * h
                   : 0.0;
  }
};

// The wave model's results at one cell of still-water depth h, as its run leaves them on the grid's axes.
struct test_longshore_cell {
  float hgt, per, dir, diss, fx, fy;
  int ibr;
};
inline test_longshore_cell test_longshore_field(double h) {
  using b = test_longshore_beach;
  return {static_cast<float>(b::height(h)), static_cast<float>(b::period), static_cast<float>(b::angle(h)),
          static_cast<float>(-b::dissipation(h)), 0.0f, static_cast<float>(b::forcing(h)), b::surf(h) ? 1 : 0};
}

// Stand-in for the wave model's run: on its first call the wave grid, on the flow grid's cells (same origin,
// axes and sizes, depths from the flow grid's beach); every call the results of a pass from corner 0.
inline void test_longshore_wave_run() {
  using b = test_longshore_beach;
  wave_def_t& w = wave_def;
  if (!w.dep_wav.allocated()) {
    w.NI = b::ni;
    w.NJ = b::nj;
    w.turned = false;
    w.dx_wav.allocate(b::ni);
    w.dy_wav.allocate(b::nj);
    w.dx_wav.fill(static_cast<float>(b::dx));
    w.dy_wav.fill(static_cast<float>(b::dy));
    w.x0_wav = w.y0_wav = w.azim_wav = 0.0f;
    for (array2<float>* a : {&w.dep_wav, &w.eta_wav, &w.ucur_wav, &w.vcur_wav}) a->allocate(b::ni, b::nj);
    const int n = std::max(b::ni, b::nj) + 1;
    for (array2<float>* a : {&w.hgt_wav, &w.per_wav, &w.dir_wav, &w.diss_wav, &w.fx_wav, &w.fy_wav})
      a->allocate(n, n);
    w.ibr_wav.allocate(n, n);
    for (int j = 1; j <= b::nj; ++j)
      for (int i = 1; i <= b::ni; ++i) w.dep_wav(i, j) = static_cast<float>(b::depth(i));
  }
  w.imod = 0;
  w.wave_index = 0;
  for (int j = 1; j <= b::nj; ++j)
    for (int i = 1; i <= b::ni; ++i) {
      const test_longshore_cell c = test_longshore_field(static_cast<double>(w.dep_wav(i, j)));
      w.hgt_wav(i, j) = c.hgt;
      w.per_wav(i, j) = c.per;
      w.dir_wav(i, j) = c.dir;
      w.diss_wav(i, j) = c.diss;
      w.ibr_wav(i, j) = c.ibr;
      w.fx_wav(i, j) = c.fx;
      w.fy_wav(i, j) = c.fy;
    }
}

class test_longshore : public test_in_folder {
 protected:
  test_longshore() : test_in_folder("zefrin_longshore_") {}
  void TearDown() override {
    wave_run_standin = nullptr;
    test_force_threads(1);
    set_thread_count(1);
    test_in_folder::TearDown();
  }

  // The cards of the case: beach grid, the south and north rows as cross-shore strings (by default from the
  // column beside the offshore one), the offshore column held at level 0, advection, no mixing, no wall
  // friction, no Coriolis, the linearised friction; 10 s steps for 2 hours with a ramp of 1 hour (the
  // current would settle within a few friction times h / ((2/pi) Cf u_m), at most 3 minutes at 2 m at full
  // waves). Cards given are added (the waves' own cards among them).
  static std::string test_longshore_cards(const std::string& more) {
    return "GRID_FILE \"beach.cart\"\n"
           "CROSS_SHORE_CELLSTRING \"beach.bid\" 1\n"
           "CROSS_SHORE_CELLSTRING \"beach.bid\" 2\n"
           "BOUNDARY_BEGIN\nCELLSTRING \"beach.bid\" 3\nWSE_BEGIN\nWSE_VALUE 0.0\nWSE_END\nBOUNDARY_END\n"
           "AVERAGE_LATITUDE 0.0\n"
           "USE_ADVECTION_TERMS ON\n"
           "USE_MIXING_TERMS OFF\n"
           "USE_WALL_FRICTION_TERMS OFF\n"
           "BOTTOM_ROUGHNESS_METHOD COEFFICIENT\n"
           "BOTTOM_FRICTION_COEF_CONSTANT 6.366e-4\n"
           "WAVE-CURRENT_MEAN_STRESS QUAD\n"
           "WAVE_BOTTOM_FRICTION_COEFFICIENT 100.0\n"
           "HYDRO_TIMESTEP 10.0 sec\n"
           "DURATION_RUN 2.0 hrs\n"
           "DURATION_RAMP 1.0 hrs\n" +
           more + "END_PARAMETERS\n";
  }

  // The case's grid, boundary-ID and control files in folder (made when missing), and run set-up on them
  // (console output swallowed). Strings 1 and 2 of the boundary-ID file are the south and north rows from
  // column first to the shore (by default the whole rows beside the offshore column), string 3 the offshore
  // column.
  static void test_longshore_setup(const std::filesystem::path& folder, const std::string& more_cards,
                                   int first = 2) {
    using b = test_longshore_beach;
    std::filesystem::create_directories(folder);
    test_grid_options o;
    o.ni = b::ni;
    o.nj = b::nj;
    o.dx = static_cast<float>(b::dx);
    o.dy = static_cast<float>(b::dy);
    o.depth = [](int i, int) { return b::depth(i); };
    test_write_cart(folder / "beach.cart", o);
    std::string bid = "3\n";
    for (int j : {1, b::nj}) {
      bid += std::to_string(b::nwet - first + 1) + "\n";
      for (int i = first; i <= b::nwet; ++i)
        bid += std::to_string(i + (j - 1) * b::ni) + (i < b::nwet ? " " : "\n");
    }
    bid += std::to_string(b::nj) + "\n";
    for (int j = 1; j <= b::nj; ++j) bid += std::to_string(1 + (j - 1) * b::ni) + (j < b::nj ? " " : "\n");
    std::ofstream(folder / "beach.bid") << bid;
    std::ofstream(folder / "beach.zfcards") << test_longshore_cards(more_cards);
    steering_default();
    get_com_arg({(folder / "beach.zfcards").string()});
    testing::internal::CaptureStdout();
    prestart();
    testing::internal::GetCapturedStdout();
  }

  // The time loop to the end of the run as the implicit driver runs it (without output), on n threads.
  static void test_longshore_steps(int threads) {
    test_force_threads(threads);
    testing::internal::CaptureStdout();
    while (run_continues(zefrin_def.timesecd, zefrin_def.tdursec, zefrin_def.dtimed)) {
      timing();
      if (zefrin_def.waveflag && waves_on_flow_grid()) wave_eval();
      flow_imp();
      flow_update();
    }
    testing::internal::GetCapturedStdout();
  }

  // The whole case with the wave model's stand-in in its own folder on n threads, the strings from column
  // first, further cards added: the alongshore current of every active cell at the end.
  std::vector<float> test_longshore_run(int threads, int first = 2, const std::string& more = "") {
    test_reset_keeping_log();
    wave_run_standin = test_longshore_wave_run;
    test_longshore_setup(dir_ / ("t" + std::to_string(threads) + "_" + std::to_string(first)),
                         "WAVE_SIM_FILE \"beach.sim\"\nSTEERING_INTERVAL 1.0 hrs\n"
                         "WAVE_BREAKING_SMOOTHING_ITERATIONS 0\nWAVE_DISSIPATION_SMOOTHING_ITERATIONS 0\n"
                         "WAVE_STRESSES_SMOOTHING_ITERATIONS 0\nWAVE_PERIOD_SMOOTHING_ITERATIONS 0\n" +
                             more,
                         first);
    test_longshore_steps(threads);
    wave_run_standin = nullptr;
    const flow_def_t& f = flow_def;
    return std::vector<float>(f.v.data(), f.v.data() + geo_def.ncells);
  }
};

}  // namespace zefrin
