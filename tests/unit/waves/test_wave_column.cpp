// The column of the march: the solvers against a direct solve, the parallel Gauss-Seidel at 1 and 4
// threads, the coefficients on a flat bottom, and columns marched over plane beaches against linear
// theory (energy-flux conservation) and the 1978 bore model's one-dimensional energy balance.
#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "test_close.h"
#include "test_threads.h"
#include "test_wave_fixture.h"
#include "stacking/reset_all_blocks.h"
#include "utilities/zefrin_omp.h"
#include "waves/wave_column.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

constexpr double g = 9.806;

double test_k(double omega, double h) {
  double k = omega * omega / g;
  for (int it = 0; it < 100; ++it) {
    const double t = std::tanh(k * h);
    const double kn = k - (g * k * t - omega * omega) / (g * t + g * k * h * (1.0 - t * t));
    if (std::fabs(kn - k) < 1e-14 * kn) return kn;
    k = kn;
  }
  return k;
}

double test_cg(double omega, double h) {
  const double k = test_k(omega, h);
  return omega / k * (0.5 + k * h / std::sinh(2.0 * k * h));
}

class wave_column : public test_wave_fixture {
 protected:
  // A beach of ni x nj cells (dx by dy) with depth h(x), x the distance from the offshore edge; cell
  // codes 1; nd direction bins with the middle one along the march; frequencies freqs; no current, wind,
  // friction, mud, diffraction or nonlinear terms.
  void test_beach(int ni, int nj, float dx, float dy, const std::function<float(float)>& h,
                  const std::vector<float>& freqs, int nd) {
    wave_def_t& w = wave_def;
    for (array1<float>* a : {&w.freq, &w.dfreq, &w.spec1d}) a->allocate(wave_limits::mfreq);
    for (array1<float>* a : {&w.theta, &w.cos_theta, &w.sin_theta, &w.wind_spread}) a->allocate(wave_limits::mdir);
    wave_lib::allocate_grid(ni, nj);
    w.imax = ni;
    w.jmax = nj;
    for (int i = 1; i <= w.nmax; ++i) {
      w.dx_loc(i) = dx;
      w.dy_loc(i) = dy;
    }
    for (int i = 1; i <= w.nmax; ++i)
      for (int j = 1; j <= w.nmax; ++j) {
        w.dtot(i, j) = h((static_cast<float>(i) - 0.5f) * dx);
        w.dtot2(i, j) = h(static_cast<float>(i - 1) * dx);
        w.iactive(i, j) = i <= ni && j <= nj ? 1 : 0;
      }
    w.depmax1 = h(0.5f * dx);
    w.depmin1 = w.depmax1;
    w.nfreq = static_cast<int>(freqs.size());
    for (int n = 1; n <= w.nfreq; ++n) w.freq(n) = freqs[static_cast<std::size_t>(n - 1)];
    wave_lib::freq_widths();
    w.ndir = nd;
    w.idir1 = 1;
    w.ndir_in = nd;
    wave_lib::dir_bins();
    for (int d = 1; d <= nd; ++d) {
      if (2 * d == nd + 1) w.theta(d) = 0.0f;
      w.cos_theta(d) = std::cos(w.theta(d));
      w.sin_theta(d) = std::sin(w.theta(d));
    }
    w.akap = 0.0f;
    w.iwvbk = wbrk_bore78;
    w.isolv = wsolv_gs_serial;
    w.dx_in = dx;
    w.march_dist = dx;
    w.tp_pass = 1.0f / freqs[freqs.size() / 2];
    w.per_wav.fill(w.tp_pass);
    w.hlim_col.fill(1.0f);
  }

  // Marches columns 1..ni with all energy e0 in frequency n0, middle bin, carrying the height, period and
  // direction of every column to the next as the march does; returns the height 4 sqrt(etot) of the
  // middle row per column.
  std::vector<double> test_march(int n0, float e0) {
    wave_def_t& w = wave_def;
    const int jm = (w.jmax + 1) / 2, dm = (w.ndir + 1) / 2;
    for (int j = 1; j <= w.jmax; ++j) w.ecol(j, n0, dm) = e0;
    w.hs_in = 4.0f * std::sqrt(e0);
    w.hcol.fill(w.hs_in);
    std::vector<double> hgt(1, 0.0);
    for (int i = 1; i <= w.imax; ++i) {
      wave_lib::calc(i, 1);
      for (int j = 1; j <= w.jmax; ++j) {
        const float hs = 4.0f * std::sqrt(w.etot(j));
        w.hgt_pass(i, j) = hs;
        w.hcol(j) = hs;
        w.per_wav(i, j) = w.tp_pass;
      }
      hgt.push_back(w.hgt_pass(i, jm));
    }
    return hgt;
  }

  // A random system of nc cells by nb bins in setab's layout: an M-matrix with a dominant diagonal, so
  // that its solution is positive. The first cell's and the last cell's outer entries point outside the
  // system (ignored), except that with mirrors every other bin of them points at its mirror bin.
  static void test_system(int nc, int nb, unsigned seed, bool mirrors) {
    wave_def_t& w = wave_def;
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> off(0.05f, 0.6f), extra(0.2f, 1.0f), rhs(0.1f, 1.0f);
    const int n = nc * nb;
    for (int jj = 1; jj <= nc; ++jj)
      for (int db = 1; db <= nb; ++db) {
        const int k = (jj - 1) * nb + db;
        int idx[6] = {0, k, k - nb, k + nb, db > 1 ? k - 1 : 0, db < nb ? k + 1 : 0};
        if (mirrors && db % 2 == 1) {
          const int mb = nb + 1 - db;
          if (jj == 1 && mb != db && std::abs(mb - db) > 1) idx[2] = mb;
          if (jj == nc && mb != db && std::abs(mb - db) > 1) idx[3] = (nc - 1) * nb + mb;
        }
        float sum = 0.0f;
        for (int c = 2; c <= 5; ++c) {
          const float a = idx[c] == 0 ? 0.0f : -off(gen);
          w.acoef_w(c, k) = a;
          w.inb_w(c, k) = idx[c];
          sum += std::fabs(a);
        }
        w.acoef_w(1, k) = sum + extra(gen);
        w.inb_w(1, k) = k;
        w.rhs_w(k) = rhs(gen);
      }
    (void)n;
  }

  // The same system solved directly; entries pointing outside 1..N take no part.
  static Eigen::VectorXd test_direct(int n) {
    const wave_def_t& w = wave_def;
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(n, n);
    Eigen::VectorXd b(n);
    for (int k = 1; k <= n; ++k) {
      for (int c = 1; c <= 5; ++c) {
        const int m = w.inb_w(c, k);
        if (m >= 1 && m <= n) a(k - 1, m - 1) += w.acoef_w(c, k);
      }
      b(k - 1) = w.rhs_w(k);
    }
    return a.partialPivLu().solve(b);
  }

  // Grid, bins and storage for a solver test of nc cells by nb bins.
  void test_solver_setup(int nc, int nb, float dx_in) {
    wave_def_t& w = wave_def;
    for (array1<float>* a : {&w.theta, &w.cos_theta, &w.sin_theta}) a->allocate(wave_limits::mdir);
    wave_lib::allocate_grid(nc, 4);
    w.idir1 = 1;
    w.ndir = nb;
    w.dx_in = dx_in;
  }

  // A wind field over the local grid, 9 to 14 m/s turning from 0.1 to 0.6 rad, with the wind-sea
  // parameters the coefficients read.
  static void test_wind_field() {
    wave_def_t& w = wave_def;
    w.windfile_on = 1;
    w.wx_loc.allocate(w.nmax, w.nmax);
    w.wy_loc.allocate(w.nmax, w.nmax);
    for (int i = 1; i <= w.nmax; ++i)
      for (int j = 1; j <= w.nmax; ++j) {
        const float speed = 9.0f + 0.1f * static_cast<float>(i) + 0.05f * static_cast<float>(j);
        const float dir = 0.1f + 0.5f * static_cast<float>(j) / static_cast<float>(w.nmax);
        w.wx_loc(i, j) = speed * std::cos(dir);
        w.wy_loc(i, j) = speed * std::sin(dir);
      }
    w.omega_wind = 0.9f * wave_const::gravity / 12.0f;
    for (int d = 1; d <= w.ndir; ++d) w.wind_spread(d) = 1.0f / static_cast<float>(w.ndir);
  }

  using solver_fn = void (*)(int, int, int, int, int&);
};

}  // namespace

TEST_F(wave_column, solvers_match_a_direct_solve) {
  struct row {
    const char* name;
    solver_fn solve;
  };
  const row solvers[] = {{"gsr", wave_lib::gsr}, {"adi", wave_lib::adi}, {"gsm", wave_lib::gsm}};
  // 6 cells (one block of the parallel sweep) and 40 cells (two blocks), with and without mirrors.
  for (const int nc : {6, 40}) {
    test_solver_setup(nc, 5, 0.1f);
    for (const bool mirrors : {false, true}) {
      test_system(nc, 5, 17u + static_cast<unsigned>(nc), mirrors);
      const int n = nc * 5;
      const Eigen::VectorXd ref = test_direct(n);
      for (const row& s : solvers) {
        wave_def.act_col.fill(-1.0f);
        int code = -1;
        s.solve(1, 1, nc, n, code);
        ASSERT_EQ(code, 0) << s.name;
        for (int jj = 1; jj <= nc; ++jj)
          for (int db = 1; db <= 5; ++db) {
            const int k = (jj - 1) * 5 + db;
            EXPECT_TRUE(test_close(wave_def.act_col(jj, db), ref(k - 1), 0.0, 1e-4))
                << s.name << " nc " << nc << " mirrors " << mirrors << " k " << k;
          }
      }
    }
  }
}

TEST_F(wave_column, parallel_gauss_seidel_gives_the_same_bits_on_1_and_4_threads) {
  const int nc = 300, nb = 35, n = nc * nb;
  test_solver_setup(nc, nb, 10.0f);
  test_system(nc, nb, 5u, true);
  std::vector<float> first;
  for (const int threads : {1, 4}) {
    set_thread_count(threads);
    wave_def.act_col.fill(0.0f);
    int code = -1;
    wave_lib::gsr(1, 1, nc, n, code);
    ASSERT_EQ(code, 0);
    std::vector<float> x;
    for (int j = 1; j <= nc; ++j)
      for (int d = 1; d <= nb; ++d) x.push_back(wave_def.act_col(j, d));
    if (first.empty()) {
      first = x;
    } else {
      EXPECT_EQ(std::memcmp(first.data(), x.data(), x.size() * sizeof(float)), 0);
    }
  }
  set_thread_count(1);
}

// label: simulation
TEST_F(wave_column, solver_edge_cases) {
  test_solver_setup(4, 3, 10.0f);
  wave_def_t& w = wave_def;
  const int n = 12;
  const solver_fn all3[] = {wave_lib::gsr, wave_lib::adi, wave_lib::gsm};
  for (const solver_fn solve : all3) {
    // No energy: zeros.
    test_system(4, 3, 3u, false);
    for (int k = 1; k <= n; ++k) w.rhs_w(k) = 0.0f;
    w.act_col.fill(7.0f);
    int code = -1;
    solve(1, 1, 4, n, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(w.act_col(2, 2), 0.0f);
    // A result above 5000 is stored as 0: a decoupled row with a tiny diagonal.
    test_system(4, 3, 3u, false);
    for (int c = 2; c <= 5; ++c) w.acoef_w(c, 5) = 0.0f;
    w.acoef_w(1, 5) = 1e-3f;
    w.rhs_w(5) = 10.0f;
    solve(1, 1, 4, n, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(w.act_col(2, 2), 0.0f);
    EXPECT_GT(w.act_col(2, 1), 0.0f);
  }
  // A row whose diagonal refers to another unknown fails the point solvers with code 1; so does a
  // system that never settles, with code 2; either way the action is left as it was.
  const solver_fn point[] = {wave_lib::gsr, wave_lib::gsm};
  for (const solver_fn solve : point) {
    test_system(4, 3, 3u, false);
    w.inb_w(1, 7) = 6;
    w.act_col.fill(7.0f);
    int code = -1;
    solve(1, 1, 4, n, code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(w.act_col(3, 1), 7.0f);
    // Two cells of one bin feeding each other twice their own weight: the sum restarts above 100 and the
    // iteration cycles.
    w.ndir = 1;
    for (int k = 1; k <= 2; ++k) {
      for (int c = 1; c <= 5; ++c) {
        w.acoef_w(c, k) = 0.0f;
        w.inb_w(c, k) = 0;
      }
      w.acoef_w(1, k) = 1.0f;
      w.inb_w(1, k) = k;
      w.rhs_w(k) = 1.0f;
    }
    w.acoef_w(3, 1) = -2.0f;
    w.inb_w(3, 1) = 2;
    w.acoef_w(2, 2) = -2.0f;
    w.inb_w(2, 2) = 1;
    solve(1, 1, 2, 2, code);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(w.act_col(1, 1), 7.0f);
    w.ndir = 3;
  }
}

TEST_F(wave_column, flat_bottom_carries_the_bin_along_the_march_unchanged) {
  test_beach(4, 6, 10.0f, 10.0f, [](float) { return 10.0f; }, {0.09f, 0.10f, 0.11f}, 35);
  wave_def_t& w = wave_def;
  const int d0 = 18;
  ASSERT_EQ(w.theta(d0), 0.0f);
  for (int j = 1; j <= 6; ++j)
    for (int d = 1; d <= 35; ++d) w.act_col(j, d) = 0.5f + 0.01f * static_cast<float>(d + j);
  w.iactive(2, 1) = 2;
  w.iactive(2, 6) = 2;
  wave_lib::sgma(2, 1, 6, 2);
  wave_lib::veloc(2, 1, 6, 0.10f);
  int nunk = 0;
  wave_lib::setab(2, 1, 6, nunk, 0.10f, w.dfreq(2), 2, 1);
  ASSERT_EQ(nunk, 6 * 35);
  for (int jj = 1; jj <= 6; ++jj) {
    const int k = (jj - 1) * 35 + d0;
    const float fw = w.rhs_w(k) / w.act_col(jj, d0);
    EXPECT_FLOAT_EQ(w.acoef_w(1, k), fw) << jj;  // aP = FE = FW
    for (int c = 2; c <= 5; ++c) EXPECT_EQ(w.acoef_w(c, k), 0.0f) << jj << " " << c;
    // FW is the group speed at the offshore corners over the march distance.
    EXPECT_TRUE(test_close(fw, test_cg(0.2 * 3.14159265358979, 10.0) / 10.0, 0.0, 0.008)) << jj;
  }
}

TEST_F(wave_column, columns_without_water_or_cut_by_a_structure) {
  test_beach(3, 8, 10.0f, 10.0f, [](float) { return 5.0f; }, {0.1f}, 5);
  wave_def_t& w = wave_def;
  for (int j = 1; j <= 8; ++j)
    for (int d = 1; d <= 5; ++d) w.ecol(j, 1, d) = 0.01f;
  // Column 1 split by a closed structure cell at row 4: only the lower segment (rows 1..4) keeps its
  // energy; the upper one (rows 5..8) is empty.
  w.iactive(1, 4) = 9;
  wave_lib::calc(1, 1);
  EXPECT_TRUE(test_close(w.ecol(2, 1, 3), 0.01, 0.0, 1e-5));
  EXPECT_EQ(w.ecol(6, 1, 3), 0.0f);
  EXPECT_EQ(w.etot(7), 0.0f);
  // A column of land: nothing anywhere.
  for (int j = 1; j <= 8; ++j) w.iactive(2, j) = 0;
  wave_lib::calc(2, 1);
  for (int j = 1; j <= 8; ++j) EXPECT_EQ(w.etot(j), 0.0f) << j;
}

TEST_F(wave_column, shoaling_on_a_plane_beach_conserves_the_energy_flux) {
  // 1:100 from 20 m to 1 m, cells 10 m, energy at 0.10 Hz along the march, Hs 0.2 m.
  test_beach(190, 4, 10.0f, 10.0f, [](float x) { return 20.0f - x / 100.0f; }, {0.09f, 0.10f, 0.11f}, 35);
  const float hs = 0.2f;
  const std::vector<double> hgt = test_march(2, hs * hs / 16.0f);
  // Column i's action leaves through its downstream face, at x = i dx: energy flux E Cg conserved from
  // column 1 (face at 10 m) gives H_i / H_1 = sqrt(Cg(h(10 m)) / Cg(h(10 i m))).
  const double omega = 0.2 * 3.14159265358979;
  const double cg1 = test_cg(omega, 19.9);
  for (const int i : {100, 150, 170, 180, 189}) {
    const double hface = 20.0 - i * 0.1;
    const double ratio = std::sqrt(cg1 / test_cg(omega, hface));
    EXPECT_TRUE(test_close(hgt[static_cast<std::size_t>(i)] / hgt[1], ratio, 0.0, 0.005)) << i;
  }
  for (int i = 1; i <= 190; ++i) EXPECT_EQ(wave_def.ibr_wav(i, 2), 0) << i;
}

TEST_F(wave_column, breaking_on_a_plane_beach_follows_the_bore_model_balance) {
  // 1:50 from 10 m, cells 5 m, energy at 0.10 Hz along the march, Hs 2 m.
  test_beach(90, 4, 5.0f, 10.0f, [](float x) { return 10.0f - x / 50.0f; }, {0.09f, 0.10f, 0.11f}, 35);
  const std::vector<double> hgt = test_march(2, 2.0f * 2.0f / 16.0f);

  // Reference: d(m0 Cg)/dx = -(1/4) f Qb Hmax^2 (the 1978 bore model in variance units), Qb from the
  // implicit relation (1 - Qb) / ln Qb = -(Hrms / Hmax)^2, integrated by RK4 in steps of 0.5 m from the
  // first column's face (h = 9.9 m, Hs = 2 m).
  const double f = 0.1, omega = 2.0 * 3.14159265358979 * f;
  auto depth = [](double x) { return 10.0 - x / 50.0; };
  auto hmax_of = [&](double h) {
    const double k = test_k(omega, h);
    const double gam = std::max(0.64, 0.76 * k * h + 0.29);
    return 0.88 / k * std::tanh(gam * k * h / 0.88);
  };
  auto qb_of = [](double b) {
    if (b >= 1.0) return 1.0;
    double lo = 1e-300, hi = 1.0;
    for (int it = 0; it < 100; ++it) {
      const double m = 0.5 * (lo + hi);
      ((1.0 - m) / std::log(m) + b * b < 0.0 ? hi : lo) = m;
    }
    return 0.5 * (lo + hi);
  };
  auto rhs = [&](double x, double flux) {
    const double h = depth(x), cg = test_cg(omega, h);
    const double hrms = 4.0 * std::sqrt(std::max(flux / cg, 0.0)) / std::sqrt(2.0);
    const double hm = hmax_of(h);
    return -0.25 * f * qb_of(hrms / hm) * hm * hm;
  };
  double x = 5.0, flux = 0.25 * test_cg(omega, depth(5.0));
  std::vector<double> ref(91, 0.0);
  for (int i = 1; i <= 90; ++i) {
    for (; x < 5.0 * i - 1e-9; x += 0.5) {
      const double k1 = rhs(x, flux), k2 = rhs(x + 0.25, flux + 0.25 * k1), k3 = rhs(x + 0.25, flux + 0.25 * k2),
                   k4 = rhs(x + 0.5, flux + 0.5 * k3);
      flux += 0.5 / 6.0 * (k1 + 2.0 * k2 + 2.0 * k3 + k4);
    }
    ref[static_cast<std::size_t>(i)] = 4.0 * std::sqrt(flux / test_cg(omega, depth(5.0 * i)));
  }
  // The reference gives the published Hs 2.19, 1.74, 1.28, 0.74 m at 5, 3, 2 and 1 m.
  EXPECT_TRUE(test_close(ref[50], 2.19, 0.01));
  EXPECT_TRUE(test_close(ref[90], 0.74, 0.01));
  for (const int i : {50, 70, 80, 85, 90}) {  // faces at 5, 3, 2, 1.5 and 1 m
    const std::size_t c = static_cast<std::size_t>(i);
    // Within 3.3 % (measured at 5 m): the model's explicit fit of the fraction is low below H/Hmax = 0.8,
    // and each column breaks with the height of the column before it, so breaking sets in a little late.
    EXPECT_TRUE(test_close(hgt[c], ref[c], 0.0, 0.04)) << i;
  }
  for (int i = 2; i <= 90; ++i) {
    const double h = depth(5.0 * i);
    EXPECT_LE(hgt[static_cast<std::size_t>(i)], std::sqrt(2.0) * hmax_of(h)) << i;
    if (h > 5.2) {
      EXPECT_EQ(wave_def.ibr_wav(i, 2), 0) << i;
    }
  }
  EXPECT_EQ(wave_def.ibr_wav(90, 2), 1);
}

TEST_F(wave_column, segment_end_rules_fold_drop_or_mirror_the_outer_neighbour) {
  test_beach(4, 4, 10.0f, 10.0f, [](float) { return 10.0f; }, {0.1f}, 7);
  wave_def_t& w = wave_def;
  w.akap = 1.0f;  // lateral diffraction gives the outer neighbours weight
  const int nb = 7;
  for (int j = 1; j <= 4; ++j)
    for (int d = 1; d <= nb; ++d) w.act_col(j, d) = 1.0f;
  struct row_t {
    float a[6];
    int idx[6];
    float b;
  };
  // The rows of the end cell jj (1 or 4) with the given codes of the first and last cells.
  auto rows = [&](int first, int last, int jj) {
    w.iactive(2, 1) = first;
    w.iactive(2, 4) = last;
    wave_lib::sgma(2, 1, 4, 1);
    wave_lib::veloc(2, 1, 4, 0.1f);
    int nunk = 0;
    wave_lib::setab(2, 1, 4, nunk, 0.1f, w.dfreq(1), 1, 1);
    std::vector<row_t> r(nb + 1);
    for (int d = 1; d <= nb; ++d) {
      const int k = (jj - 1) * nb + d;
      for (int c = 1; c <= 5; ++c) {
        r[static_cast<std::size_t>(d)].a[c] = w.acoef_w(c, k);
        r[static_cast<std::size_t>(d)].idx[c] = w.inb_w(c, k);
      }
      r[static_cast<std::size_t>(d)].b = w.rhs_w(k);
    }
    return r;
  };
  for (const int jj : {1, 4}) {
    const int slot = jj == 1 ? 2 : 3;  // the outer neighbour: cell below at the first cell, above at the last
    const auto base = rows(1, 1, jj);
    for (int d = 1; d <= nb; ++d) ASSERT_NE(base[static_cast<std::size_t>(d)].a[slot], 0.0f) << d;
    const auto open = jj == 1 ? rows(2, 1, jj) : rows(1, 2, jj);
    const auto closed = jj == 1 ? rows(3, 1, jj) : rows(1, 3, jj);
    const auto wall = jj == 1 ? rows(9, 1, jj) : rows(1, 9, jj);
    for (int d = 1; d <= nb; ++d) {
      const std::size_t s = static_cast<std::size_t>(d);
      // Open: zero gradient, the neighbour folded into the diagonal.
      EXPECT_FLOAT_EQ(open[s].a[1], base[s].a[1] + base[s].a[slot]) << jj << " " << d;
      EXPECT_EQ(open[s].idx[slot], 0);
      // Closed: no flux through the edge; 9 also receives nothing from the previous column.
      EXPECT_EQ(closed[s].a[1], base[s].a[1]);
      EXPECT_EQ(closed[s].idx[slot], 0);
      EXPECT_EQ(closed[s].b, base[s].b);
      EXPECT_EQ(wall[s].idx[slot], 0);
      EXPECT_EQ(wall[s].b, 0.0f);
    }
  }
  // Reflecting first cell with a listed coefficient 0.5 at orientation 0: the bins travelling up the
  // column (theta >= 0) send a quarter of the neighbour's weight to their mirror bin nb + 1 - d.
  w.iark_on = 1;
  w.fref_i = {2};
  w.fref_j = {1};
  w.fref_ang = {0.0f};
  w.fref_coef.allocate(wave_limits::nfref);
  w.fref_coef(1) = 0.5f;
  const auto base = rows(1, 1, 1);
  const auto refl = rows(6, 1, 1);
  for (int d = 1; d <= nb; ++d) {
    const std::size_t s = static_cast<std::size_t>(d);
    const int mirror = nb + 1 - d;
    const float ar = w.theta(d) >= 0.0f ? 0.25f * base[s].a[2] : 0.0f;
    EXPECT_EQ(refl[s].b, 0.0f);  // code 6 receives nothing from behind
    if (mirror == d) {
      EXPECT_FLOAT_EQ(refl[s].a[1], base[s].a[1] + ar) << d;
    } else if (mirror == d - 1 || mirror == d + 1) {
      const int c = mirror == d - 1 ? 4 : 5;
      EXPECT_FLOAT_EQ(refl[s].a[c], base[s].a[c] + ar) << d;
    } else {
      EXPECT_FLOAT_EQ(refl[s].a[2], ar) << d;
      EXPECT_EQ(refl[s].idx[2], mirror) << d;
    }
  }
}

TEST_F(wave_column, diffraction_above_1_only_beyond_the_offshore_strip_and_the_first_uneven_column) {
  test_beach(6, 4, 10.0f, 10.0f, [](float) { return 10.0f; }, {0.1f}, 7);
  wave_def_t& w = wave_def;
  w.akap = 3.0f;
  for (int j = 1; j <= 4; ++j)
    for (int d = 1; d <= 7; ++d) w.act_col(j, d) = 1.0f;
  // The bin-below weight of an interior row on a flat bottom is the directional diffusion alone, in
  // proportion to the diffraction coefficient.
  auto bin_weight = [&](int i, int ideep, int dvar) {
    w.dvar_col(i) = dvar;
    wave_lib::sgma(i, 1, 4, 1);
    wave_lib::veloc(i, 1, 4, 0.1f);
    int nunk = 0;
    wave_lib::setab(i, 1, 4, nunk, 0.1f, w.dfreq(1), 1, ideep);
    return w.acoef_w(4, 7 + 4);  // cell 2, bin 4
  };
  const float strip = bin_weight(3, 3, 1);       // inside the open offshore strip: 1
  const float even = bin_weight(4, 3, 0);        // beyond it, before any uneven column: capped at 1
  const float beyond = bin_weight(4, 3, 1);      // beyond it on uneven ground: 3
  ASSERT_LT(strip, 0.0f);
  EXPECT_FLOAT_EQ(even, strip);
  EXPECT_FLOAT_EQ(beyond, 3.0f * strip);
  w.akap = 0.5f;
  EXPECT_FLOAT_EQ(bin_weight(3, 3, 1), 0.5f * strip);  // below 1 it acts everywhere
}

TEST_F(wave_column, the_open_offshore_strip_ends_before_the_first_shallow_non_open_cell) {
  test_beach(8, 5, 10.0f, 10.0f, [](float) { return 8.0f; }, {0.1f}, 5);
  wave_def_t& w = wave_def;
  EXPECT_EQ(wave_lib::ideep_pass(), 8);  // deep and open throughout
  w.iactive(5, 3) = 4;
  EXPECT_EQ(wave_lib::ideep_pass(), 8);  // a structure cell in deep water does not end it
  w.dtot(5, 3) = 4.0f;
  EXPECT_EQ(wave_lib::ideep_pass(), 4);
  w.iactive(5, 3) = -1;
  w.dtot(6, 1) = 1.0f;  // blocked cells and the edge rows do not count
  w.iactive(6, 1) = 0;
  EXPECT_EQ(wave_lib::ideep_pass(), 8);
  w.depmin1 = 1.0f;  // a shallow first column has no strip
  EXPECT_EQ(wave_lib::ideep_pass(), 1);
}

TEST_F(wave_column, a_march_gives_the_same_bits_on_1_and_4_threads) {
  // Breaking on a beach with a bar across the column, diffraction on, the parallel Gauss-Seidel, without
  // and with a wind field that varies over the grid: the frequencies of a column run side by side on 4
  // threads.
  for (const bool field : {false, true}) {
    std::vector<float> first;
    for (const int threads : {1, 4}) {
      reset_all_blocks();
      test_force_threads(threads);
      test_beach(40, 60, 5.0f, 10.0f, [](float x) { return 8.0f - x / 40.0f; }, {0.08f, 0.09f, 0.10f, 0.11f, 0.12f}, 15);
      wave_def_t& w = wave_def;
      for (int i = 1; i <= w.nmax; ++i)
        for (int j = 1; j <= w.nmax; ++j) w.dtot(i, j) += 0.3f * std::sin(0.3f * static_cast<float>(j));
      w.akap = 1.0f;
      w.isolv = wsolv_gs_parallel;
      if (field) test_wind_field();
      for (int j = 1; j <= w.jmax; ++j)
        for (int n = 1; n <= 5; ++n)
          for (int d = 6; d <= 10; ++d) w.ecol(j, n, d) = 0.01f;
      test_march(3, 0.02f);
      std::vector<float> bits;
      for (int i = 1; i <= 40; ++i)
        for (int j = 1; j <= 60; ++j) {
          bits.push_back(w.hgt_pass(i, j));
          bits.push_back(w.diss_wav(i, j));
          bits.push_back(static_cast<float>(w.ibr_wav(i, j)));
        }
      for (int n = 1; n <= 5; ++n)
        for (int d = 1; d <= 15; ++d) bits.push_back(w.wnum(30, n, d));
      if (first.empty()) {
        first = bits;
        EXPECT_GT(*std::max_element(bits.begin(), bits.end()), 0.5f);  // heights of a metre and more
        int breaking = 0;
        for (int i = 1; i <= 40; ++i) breaking += w.ibr_wav(i, 30);
        EXPECT_GT(breaking, 5);
      } else {
        EXPECT_EQ(std::memcmp(first.data(), bits.data(), bits.size() * sizeof(float)), 0) << field;
      }
    }
  }
  test_force_threads(1);
}

TEST_F(wave_column, a_wind_field_cell_takes_its_own_wind_and_leaves_the_pass_wind_alone) {
  test_beach(4, 8, 10.0f, 10.0f, [](float) { return 6.0f; }, {0.10f, 0.12f}, 7);
  wave_def_t& w = wave_def;
  test_wind_field();
  w.wind_speed = 5.0f;  // the pass's wind, from the field's summary
  w.wind_dir = 0.3f;
  auto start = [&w]() {
    for (int j = 1; j <= 8; ++j)
      for (int d = 1; d <= 7; ++d) w.act_col(j, d) = 1e-4f * static_cast<float>(d + j);
  };
  auto rows = [&w, &start]() {
    start();
    wave_lib::sgma(3, 1, 8, 2);
    wave_lib::veloc(3, 1, 8, 0.12f);
    int nunk = 0;
    wave_lib::setab(3, 1, 8, nunk, 0.12f, w.dfreq(2), 2, 1);
    std::vector<float> r;
    for (int k = 1; k <= nunk; ++k) {
      for (int c = 1; c <= 5; ++c) r.push_back(w.acoef_w(c, k));
      r.push_back(w.rhs_w(k));
    }
    for (int j = 1; j <= 8; ++j)
      for (int d = 1; d <= 7; ++d) r.push_back(w.act_col(j, d));  // the growth limit's floor
    return r;
  };
  const std::vector<float> with_field = rows();
  EXPECT_EQ(w.wind_speed, 5.0f);
  EXPECT_EQ(w.wind_dir, 0.3f);
  // Each cell's rows are those of a uniform wind equal to the field's at that cell.
  for (int j = 1; j <= 8; ++j) {
    float speed = 0.0f, dir = 0.0f;
    wave_lib::cell_wind(3, j, speed, dir);
    w.windfile_on = 0;
    w.wind_speed = speed;
    w.wind_dir = dir;
    const std::vector<float> uniform = rows();
    w.windfile_on = 1;
    for (int d = 1; d <= 7; ++d) {
      const std::size_t k = static_cast<std::size_t>((j - 1) * 7 + d - 1);
      for (std::size_t c = 0; c < 6; ++c) EXPECT_EQ(with_field[6 * k + c], uniform[6 * k + c]) << j << " " << d << " " << c;
      EXPECT_EQ(with_field[6 * 56 + k], uniform[6 * 56 + k]) << j << " " << d;
    }
  }
  // The march's wind follows the field to the top of each computed column's last wet segment.
  w.wind_speed = 5.0f;
  w.iactive(3, 5) = wave_cell::wall_above;
  w.iactive(3, 6) = wave_cell::dry;
  w.iactive(3, 8) = wave_cell::dry;  // row 7 becomes a wall with no segment end above it: not solved
  wave_lib::calc(3, 1);
  EXPECT_EQ(wave_lib::last_segment_row(3), 5);
  wave_lib::march_wind(3);
  float speed = 0.0f, dir = 0.0f;
  wave_lib::cell_wind(3, 5, speed, dir);
  EXPECT_EQ(w.wind_speed, speed);
  EXPECT_EQ(w.wind_dir, dir);
}
