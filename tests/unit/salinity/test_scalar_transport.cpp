// The salinity step on prescribed flows against analytical solutions: a Gaussian carried and spread along
// a closed channel (convergence order, moments), conservation in a closed basin with a circulating flow,
// the salt budget of an open channel, dry cells, the solution status and the shared equation index.
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "solvers/solv_def.h"
#include "salinity/scalar_transport.h"
#include "salinity/test_scalar_fixture.h"

namespace zefrin {
namespace {

constexpr float u_chan = 0.1f, k_chan = 0.1f, sigma0 = 3.0f, x0 = 50.0f;

// Gaussian of the closed channel at t seconds: sigma^2 = sigma0^2 + 2 K t, centre x0 + U t.
double gaussian(double x, double t, double u) {
  const double s2 = sigma0 * sigma0 + 2.0 * k_chan * t;
  const double d = x - x0 - u * t;
  return sigma0 / std::sqrt(s2) * std::exp(-d * d / (2.0 * s2));
}

struct moments {
  double mass, centre, variance, l2;
};

class test_gaussian : public test_scalar {
 protected:
  // The Gaussian carried over 100 s along a 200 m channel with the scheme, cell size dx and step dt.
  moments run(int scheme, float dx, float dt, float u) {
    test_reset_keeping_log();
    test_setup(static_cast<int>(200.0f / dx), 1, dx, 1.0f, "CALC_SALINITY ON\n");
    flow_def.iadvsch = scheme;
    // Solved tightly and without under-relaxation, so the moments show the discretisation alone.
    sal_def.maxitsal = 100;
    sal_def.tolsal = 1.0e-7f;
    solv_def.relax(5) = 1.0f;
    test_flow(1.0f, k_chan, test_uniform_x(u, 1.0f));
    const geo_def_t& g = geo_def;
    for (int i = 1; i <= g.ncellsD; ++i) test_sal_set(i, 0.0f);
    for (int i = 1; i <= g.ncells; ++i)
      test_sal_set(i, static_cast<float>(gaussian(static_cast<double>(g.x(i)), 0.0, u)));
    test_sal_steps(static_cast<int>(std::lround(100.0f / dt)), dt);
    moments m{0, 0, 0, 0};
    double sx = 0, sxx = 0, e2 = 0;
    for (int i = 1; i <= g.ncells; ++i) {
      const double x = g.x(i), s = sal_def.sal(i);
      m.mass += s * dx;
      sx += s * x * dx;
      sxx += s * x * x * dx;
      const double d = s - gaussian(x, 100.0, u);
      e2 += d * d * dx;
    }
    m.centre = sx / m.mass;
    m.variance = sxx / m.mass - m.centre * m.centre;
    m.l2 = std::sqrt(e2);
    return m;
  }
};

// label: simulation
TEST_F(test_gaussian, hybrid_converges_at_second_order) {
  const moments a = run(2, 1.0f, 1.0f, u_chan);
  const moments b = run(2, 0.5f, 0.25f, u_chan);
  const moments c = run(2, 0.25f, 0.0625f, u_chan);
  const double p1 = std::log2(a.l2 / b.l2), p2 = std::log2(b.l2 / c.l2);
  EXPECT_NEAR(p1, 2.0, 0.1) << a.l2 << " " << b.l2;
  EXPECT_NEAR(p2, 2.0, 0.1) << b.l2 << " " << c.l2;
}

// label: simulation
TEST_F(test_gaussian, upwind_converges_at_first_order) {
  // Courant number 0.1 at every size.
  const moments a = run(1, 1.0f, 1.0f, u_chan);
  const moments b = run(1, 0.5f, 0.5f, u_chan);
  const moments c = run(1, 0.25f, 0.25f, u_chan);
  EXPECT_GE(std::log2(a.l2 / b.l2), 0.8);
  EXPECT_GE(std::log2(b.l2 / c.l2), 0.8);
}

// label: simulation
TEST_F(test_gaussian, moments_of_the_discrete_schemes) {
  const double mass0 = sigma0 * std::sqrt(2.0 * std::numbers::pi);
  // Implicit Euler adds (U dt)^2 per step to the variance, upwinding U dx / 2 to the diffusivity.
  const moments h = run(2, 1.0f, 1.0f, u_chan);
  EXPECT_NEAR(h.mass, mass0, 1e-4);
  EXPECT_NEAR(h.centre, 60.0, 1e-4);
  EXPECT_NEAR(h.variance, 30.0, 1e-4);
  const moments w = run(1, 1.0f, 1.0f, u_chan);
  EXPECT_NEAR(w.centre, 60.0, 1e-4);
  EXPECT_NEAR(w.variance, 40.0, 1e-4);
  // Without a current every coefficient function is the diffusion conductance.
  for (int scheme : {0, 1, 2, 3, 4, 5, 9}) {
    const moments d = run(scheme, 1.0f, 1.0f, 0.0f);
    EXPECT_NEAR(d.variance, 29.0, 1e-4) << scheme;
    EXPECT_NEAR(d.centre, 50.0, 1e-4) << scheme;
  }
}

// Outward flux of face m of cell i from the stream function psi(I, J) = q sin(pi I / ni) sin(pi J / nj)
// on the nodes: divergence-free, none through the basin's walls.
float circulating(int i, int m, int ni, int nj, float q) {
  const geo_def_t& g = geo_def;
  const auto psi = [&](int a, int b) {
    return q * static_cast<float>(std::sin(std::numbers::pi * a / ni) * std::sin(std::numbers::pi * b / nj));
  };
  const int a = g.icell(i), b = g.jcell(i);
  switch (m) {
    case 1: return -(psi(a, b) - psi(a - 1, b));
    case 2: return psi(a, b) - psi(a, b - 1);
    case 3: return psi(a, b - 1) - psi(a - 1, b - 1);
    default: return -(psi(a - 1, b) - psi(a - 1, b - 1));
  }
}

TEST_F(test_scalar, closed_basin_conserves_salt_and_keeps_a_uniform_field) {
  const int n = 10;
  test_setup(n, n, 10.0f, 10.0f, "CALC_SALINITY ON\nSALINITY_IC 30\n");
  test_flow(1.0f, 0.5f, [&](int i, int m) { return circulating(i, m, n, n, 2.0f); });
  // A uniform field stays uniform, bit for bit: the change's source is formed from differences.
  test_sal_steps(50, 10.0f);
  for (int i = 1; i <= geo_def.ncells; ++i) EXPECT_EQ(sal_def.sal(i), 30.0f) << i;
  // A gradient is stirred; the salt stays.
  for (int i = 1; i <= geo_def.ncells; ++i) test_sal_set(i, 20.0f + geo_def.x(i) / 10.0f);
  double before = test_content(sal_def.sal);
  const double start = before;
  double worst = 0.0;
  for (int s = 1; s <= 1000; ++s) {
    test_sal_steps(1, 10.0f);
    const double now = test_content(sal_def.sal);
    worst = std::max(worst, std::fabs(now - before) / start);
    before = now;
  }
  EXPECT_LE(worst, 1e-6);
  EXPECT_GT(sal_def.sal(1), 20.5f);  // the flow did move salt
}

TEST_F(test_scalar, changes_below_a_unit_in_the_last_place_are_kept) {
  // Two cells of 30 and 31 ppt exchanging by diffusion alone: each step moves each cell by 4e-7 ppt, under
  // half a unit in the last place of a 4-byte 30 (9.5e-7), which a 4-byte field would drop every step. The
  // implicit step takes their difference e to e M / (M + 2 D), M = A h / dt, D = K h ds/dn.
  test_setup(2, 1, 10.0f, 10.0f, "CALC_SALINITY ON\nSALINITY_IC 30\n");
  const float k = 4.0e-5f, dt = 1.0f;
  test_flow(1.0f, k, [](int, int) { return 0.0f; });
  test_sal_set(2, 31.0f);
  const int n = 2500;
  test_sal_steps(n, dt);
  const double m = 100.0 / dt, d = static_cast<double>(k);
  const double want = std::pow(m / (m + 2.0 * d), n);
  EXPECT_NEAR(sal_def.sald(2) - sal_def.sald(1), want, 1e-9);
  EXPECT_NEAR(sal_def.sald(1) + sal_def.sald(2), 61.0, 1e-9);
  EXPECT_EQ(sal_def.sal(1), static_cast<float>(sal_def.sald(1)));
  EXPECT_LT(sal_def.sal(2), 31.0f - 9.0e-4f);  // 1e-3 ppt has gone over
}

TEST_F(test_scalar, open_channel_salt_budget) {
  test_setup(20, 1, 2.5f, 2.0f, "CALC_SALINITY ON\nSALINITY_IC 10\n");
  const geo_def_t& g = geo_def;
  const float q = 0.2f * 1.0f * 2.0f;  // U h dy
  // Advection alone (upwind, no diffusion), so salt crosses the ends only with the flux.
  test_flow(1.0f, 0.0f, [&](int, int m) { return m == 2 ? q : (m == 4 ? -q : 0.0f); });
  flow_def.iadvsch = 1;
  // Solved tightly: the budget holds for the solution of the system.
  sal_def.tolsal = 1.0e-7f;
  sal_def.maxitsal = 100;
  solv_def.relax(5) = 1.0f;
  // Inflow of 30 ppt through the west end, outflow at the east end.
  sal_def_t& s = sal_def;
  s.nsalstr = 0;
  s.salstr.deallocate();
  for (int end : {1, g.ncells}) {
    scalar_append(s.salstr, s.nsalstr);
    sal_bnd_type& r = s.salstr(s.nsalstr);
    r.ncells = 1;
    r.cells.allocate(1);
    r.faces.allocate(1);
    r.cells(1) = end;
    r.faces(1) = end == 1 ? 4 : 2;
    r.salbnd = 30.0f;
    flow_def.iwet(g.cell2cell(r.faces(1), end)) = 1;  // open ends: their ghost cells are wet
  }
  sal_start_values();
  double content = test_content(s.sal), expected = content;
  const float dt = 5.0f;
  for (int step = 1; step <= 100; ++step) {
    test_sal_steps(1, dt);
    expected += (q * 30.0 - q * static_cast<double>(s.sal(g.ncells))) * dt;
  }
  content = test_content(s.sal);
  EXPECT_NEAR(content / expected, 1.0, 1e-5) << content << " " << expected;
  EXPECT_GT(s.sal(g.ncells), 10.5f);
}

// The strings' start values go out as one list with their cells and come back onto the same strings; lists
// of other cells, or of another length, change nothing.
TEST_F(test_scalar, start_values_come_back_onto_their_own_strings_only) {
  test_setup(6, 1, 10.0f, 10.0f, "CALC_SALINITY ON\nSALINITY_IC 10\n");
  sal_def_t& s = sal_def;
  s.nsalstr = 0;
  s.salstr.deallocate();
  for (int first : {1, 4}) {
    scalar_append(s.salstr, s.nsalstr);
    sal_bnd_type& r = s.salstr(s.nsalstr);
    r.ncells = 2;
    r.cells.allocate(2);
    r.faces.allocate(2);
    r.cells(1) = first;
    r.cells(2) = first + 1;
  }
  for (int i = 1; i <= geo_def.ncells; ++i) s.sal(i) = static_cast<float>(i);
  sal_start_values();
  std::vector<int> cells;
  std::vector<float> values;
  sal_start_pack(cells, values);
  EXPECT_EQ(cells, (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(values, (std::vector<float>{1.0f, 2.0f, 4.0f, 5.0f}));

  for (int i = 1; i <= geo_def.ncells; ++i) s.sal(i) = 30.0f;
  sal_start_values();
  const std::vector<std::pair<std::vector<int>, std::vector<float>>> others = {
      {{1, 2, 4, 6}, values}, {{1, 2, 4}, {1.0f, 2.0f, 4.0f}}, {cells, {1.0f, 2.0f, 4.0f}}};
  for (const auto& [c, v] : others) {
    EXPECT_FALSE(sal_start_unpack(c, v));
    EXPECT_EQ(s.salstr(1).sal0(1), 30.0f);
    EXPECT_EQ(s.salstr(2).sal0(2), 30.0f);
  }
  EXPECT_TRUE(sal_start_unpack(cells, values));
  EXPECT_EQ(s.salstr(1).sal0(2), 2.0f);
  EXPECT_EQ(s.salstr(2).sal0(1), 4.0f);
}

TEST_F(test_scalar, dry_cells_keep_their_value_and_take_nothing) {
  test_setup(5, 1, 10.0f, 10.0f, "CALC_SALINITY ON\n");
  test_flow(1.0f, 1.0f, [](int, int) { return 0.0f; });
  for (int i = 1; i <= 5; ++i) test_sal_set(i, static_cast<float>(10 * i));
  flow_def.iwet(3) = 0;
  test_sal_steps(20, 100.0f);
  EXPECT_EQ(sal_def.sal(3), 30.0f);
  // Cells 1-2 and 4-5 mix only among themselves.
  EXPECT_NEAR(sal_def.sal(1) + sal_def.sal(2), 30.0f, 1e-3f);
  EXPECT_NEAR(sal_def.sal(4) + sal_def.sal(5), 90.0f, 1e-3f);
}

TEST_F(test_scalar, steps_leave_the_solution_status_and_factorise_their_own_matrix) {
  test_write("fort.41", "1\n0 20 10 0 0\n");
  test_setup(6, 6, 10.0f, 10.0f, "CALC_SALINITY ON\nCALC_HEAT ON\nWATER_HEAT 15\n");
  test_flow(1.0f, 0.5f, [&](int i, int m) { return circulating(i, m, 6, 6, 1.0f); });
  for (int i = 1; i <= geo_def.ncells; ++i) test_heat_set(i, 10.0f + geo_def.y(i) / 10.0f);
  zefrin_def.dtime = 60.0f;
  auto heat_alone = [&] {
    std::vector<float> out;
    testing::internal::CaptureStdout();
    heat_imp();
    testing::internal::GetCapturedStdout();
    for (int i = 1; i <= geo_def.ncells; ++i) out.push_back(heat_def.heat(i));
    heat_restore();
    return out;
  };
  const std::vector<float> alone = heat_alone();
  solv_def.solstat = solstat_slow;
  testing::internal::CaptureStdout();
  sal_imp();
  EXPECT_EQ(solv_def.solstat, solstat_slow);
  testing::internal::GetCapturedStdout();
  const std::vector<float> after_sal = heat_alone();
  EXPECT_EQ(solv_def.solstat, solstat_slow);
  EXPECT_EQ(alone, after_sal);
}

TEST_F(test_scalar, series_hold_their_ends) {
  array1<float> t("t"), v("v");
  t.allocate(3);
  v.allocate(3);
  t(1) = 1.0f, t(2) = 2.0f, t(3) = 4.0f;
  v(1) = 10.0f, v(2) = 20.0f, v(3) = 0.0f;
  struct row {
    float hour, value;
  };
  for (const row& r : std::vector<row>{{0.0f, 10.0f}, {1.0f, 10.0f}, {1.5f, 15.0f}, {2.0f, 20.0f}, {3.0f, 10.0f},
                                       {4.0f, 0.0f}, {9.0f, 0.0f}}) {
    int inc = 1;
    EXPECT_NEAR(scalar_series_value(3, t, v, r.hour, inc), r.value, 1e-5f) << r.hour;
  }
  int inc = 1;
  EXPECT_EQ(scalar_series_value(1, t, v, 7.0f, inc), 10.0f);  // one entry: constant
}

}  // namespace
}  // namespace zefrin

namespace zefrin {
namespace {

TEST_F(test_scalar, scatter_points_at_both_ends_give_a_linear_field) {
  // Points in the first and last cell of each row of a closed channel: the Laplace field between them is
  // linear, to the same error whatever the channel's length (a residual's error grows with the square of
  // the length). The channel is closed, so at set-up the flow still counts its cells as ponded (dry); the
  // set-up solve must not hold them at 0. Default iteration limit: under-relaxed solves stopped by a fixed
  // residual left errors of 4e-5 at 10 cells and 1.7e-3 at 40.
  for (const int ni : {10, 40, 80}) {
    SCOPED_TRACE(ni);
    test_reset_keeping_log();
    sal_default();
    heat_default();
    const float dx = 5.0f, end = (static_cast<float>(ni) - 0.5f) * dx;
    std::string pts = "x y salinity\n";
    for (const char* y : {"5", "15", "25"}) pts += "2.5 " + std::string(y) + " 10\n" + std::to_string(end) + " " + y + " 30\n";
    test_write("pts.xyz", pts);
    const std::string console = test_setup(ni, 3, dx, 10.0f, "CALC_SALINITY ON\nSALINITY_IC_ASCII pts.xyz\n");
    EXPECT_NE(console.find(" Salinity Initial Condition\n           Iteration    Residual\n"), std::string::npos);
    EXPECT_EQ(scalar_grid_length(), ni - 1 + 2);
    const geo_def_t& g = geo_def;
    double worst = 0.0;
    for (int i = 1; i <= g.ncells; ++i) {
      const double want = 10.0 + 20.0 * (g.x(i) - 2.5) / (end - 2.5);
      worst = std::max(worst, std::fabs(sal_def.sal(i) - want));
    }
    EXPECT_LE(worst, 2e-6) << console;  // a unit in the last place of 30 ppt
    EXPECT_EQ(sal_def.nsalscat, 6);
    EXPECT_EQ(sal_def.salscat(2, 4), static_cast<float>(ni));
    EXPECT_EQ(sal_def.sal1(7), sal_def.sal(7));
  }
}

}  // namespace
}  // namespace zefrin

#include "boundaries/bnd_def.h"
#include "orvid.h"

namespace zefrin {
namespace {

// An ORVID boundary-ID file whose groups hold the given series ("" leaves a dataset out).
void test_bid_file(const std::string& file, const std::vector<std::string>& groups, int ntimes, int nvalues) {
  orvid::ov_err_t err = 0;
  hid_t f = -1;
  orvid::ov_create_file(file, true, f, err);
  ASSERT_GE(err, 0);
  for (const std::string& name : groups) {
    hid_t g = -1;
    orvid::ov_create_generic_group(f, name, g, err);
    ASSERT_GE(err, 0);
    std::vector<float> t(static_cast<std::size_t>(ntimes)), v(static_cast<std::size_t>(nvalues));
    for (int k = 0; k < ntimes; ++k) t[static_cast<std::size_t>(k)] = static_cast<float>(k);
    for (int k = 0; k < nvalues; ++k) v[static_cast<std::size_t>(k)] = 20.0f + static_cast<float>(name.size() + k);
    orvid::ov_write_property_float(g, "Sal_Times", ntimes, t, 0, err);
    if (nvalues > 0) orvid::ov_write_property_float(g, "Salinity", nvalues, v, 0, err);
    orvid::ov_close_group(g, err);
  }
  orvid::ov_close_file(f, err);
}

// A flow string of one cell with its boundary file and group.
template <class R>
void test_string(array1<R>& list, int& n, const std::string& file, const std::string& path, int cell) {
  array1<R> old(std::move(list));
  list.allocate(n + 1);
  for (int k = 1; k <= n; ++k) list(k) = std::move(old(k));
  ++n;
  R& r = list(n);
  r.bidfile = file;
  r.bidpath = path;
  r.ncells = 1;
  r.cells.allocate(1);
  r.faces.allocate(1);
  r.cells(1) = cell;
  r.faces(1) = 4;
}

TEST_F(test_scalar, strings_from_the_flow_boundaries_in_kind_order) {
  const std::string file = test_path("bid.h5");
  test_bid_file(file, {"A", "BB", "CCC"}, 24, 24);
  bnd_def_t& b = bnd_def;
  // A water-level string first in card order, then two flux strings: flux strings come first.
  test_string(b.singlewsebnd, b.nsinglewse, file, "CCC", 3);
  test_string(b.fluxbnd, b.nflux, file, "A", 1);
  test_string(b.fluxbnd, b.nflux, file, "BB", 2);
  // A string of the control file is dropped, with a warning.
  test_cards("SALINITY_BOUNDARY_BEGIN\n SALINITY_CONSTANT 3\nEND\n");
  test_take_log();
  sal_bc_init();
  EXPECT_NE(test_take_log().find("1 salinity boundary string(s) of the control file are not used"), std::string::npos);
  const sal_def_t& s = sal_def;
  ASSERT_EQ(s.nsalstr, 3);
  for (int m = 1; m <= 3; ++m) {
    EXPECT_EQ(s.salstr(m).cells(1), m);
    EXPECT_EQ(s.salstr(m).ntimes, 24);
    EXPECT_EQ(s.salstr(m).inc, 1);
    EXPECT_EQ(s.salstr(m).salbnd, 0.0f);
    EXPECT_EQ(s.salstr(m).vals(1), 20.0f + static_cast<float>(m));
  }

  // No open string: an empty list.
  test_reset_keeping_log();
  sal_bc_init();
  EXPECT_EQ(sal_def.nsalstr, 0);
}

TEST_F(test_scalar, strings_without_their_series_stop) {
  const std::string file = test_path("short.h5");
  test_bid_file(file, {"A"}, 4, 3);
  struct row {
    std::string file, path, says;
  };
  test_write("edge.bid", "1\n1\n1\n");
  for (const row& r : std::vector<row>{{test_path("edge.bid"), "1", "Salinity must be specified at multi-wse boundary conditions"},
                                       {file, "B", "Salinity must be specified at multi-wse boundary conditions"},
                                       {file, "A", "Salinity is missing or not as long as Sal_Times"}}) {
    test_reset_keeping_log();
    test_string(bnd_def.tidalbnd, bnd_def.ntidal, r.file, r.path, 1);
    const std::string err = test_error_of([] { sal_bc_init(); });
    EXPECT_NE(err.find(r.says), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace zefrin

namespace zefrin {
namespace {

TEST_F(test_scalar, a_value_that_is_not_a_number_stops_the_step) {
  test_setup(5, 3, 10.0f, 10.0f, "CALC_SALINITY ON\n");
  test_flow(1.0f, 1.0f, [](int, int) { return 0.0f; });
  sal_level().set(8, std::nan(""));
  zefrin_def.dtime = 60.0f;
  testing::internal::CaptureStdout();
  EXPECT_THROW(sal_imp(), run_stopped);
  const std::string err = testing::internal::GetCapturedStdout();
  EXPECT_NE(err.find("The salinity transport equation gave a value that is not a number"), std::string::npos) << err;
  EXPECT_NE(err.find("ERROR in solving the salinity transport equation"), std::string::npos) << err;
}

}  // namespace
}  // namespace zefrin

#include <hdf5.h>

#include <filesystem>

#include "output/hotstart.h"
#include "output/hotstart_def.h"

namespace zefrin {
namespace {

// A restart takes the salinity the run carried in 8 bytes, whole, from the file that run wrote; from a
// file whose 4-byte dataset was edited after it (one cell) it takes none of the 8-byte field, with a
// warning naming the field and the cell, and goes on from the dataset in every cell.
TEST_F(test_scalar, a_restart_takes_the_eight_byte_salinity_only_with_its_own_dataset) {
  const std::string cards = "CALC_SALINITY ON\nSALINITY_IC 30\n";
  test_setup(4, 1, 10.0f, 10.0f, cards);
  // Diffusion from one saltier cell, in steps below a unit in the last place of 30 ppt.
  test_flow(1.0f, 4.0e-5f, [](int, int) { return 0.0f; });
  test_sal_set(2, 31.0f);
  test_sal_steps(50, 1.0f);
  const int nc = geo_def.ncells, nd = geo_def.ncellsD;
  const std::vector<double> held(sal_def.sald.begin(), sal_def.sald.end());
  const std::vector<float> field(sal_def.sal.begin(), sal_def.sal.end());
  int finer = 0;
  for (int i = 1; i <= nc; ++i) finer += held[static_cast<std::size_t>(i - 1)] != static_cast<double>(field[static_cast<std::size_t>(i - 1)]);
  ASSERT_GE(finer, 3) << "the steps moved no cell below its last place";
  hot_def.hotfile = test_path("hot.h5");
  hot_def.hotpath = "Datasets/";
  hot_write_orvid();

  namespace fs = std::filesystem;
  fs::copy_file(test_path("hot.h5"), test_path("edited.h5"));
  const int edited = 3;
  const float value = 29.5f;
  {
    const hid_t f = H5Fopen(test_path("edited.h5").c_str(), H5F_ACC_RDWR, H5P_DEFAULT);
    ASSERT_GE(f, 0);
    const hid_t d = H5Dopen2(f, "Datasets/Salinity/Values", H5P_DEFAULT);
    ASSERT_GE(d, 0);
    std::vector<float> values(static_cast<std::size_t>(geo_def.ncellsfull));
    ASSERT_GE(H5Dread(d, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()), 0);
    const int full = geo_def.active2full.allocated() ? geo_def.active2full(edited) : edited;
    ASSERT_EQ(values[static_cast<std::size_t>(full - 1)], field[static_cast<std::size_t>(edited - 1)]);
    values[static_cast<std::size_t>(full - 1)] = value;
    ASSERT_GE(H5Dwrite(d, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()), 0);
    H5Dclose(d);
    H5Fclose(f);
  }

  struct row {
    const char* file;
    bool edited;
  };
  for (const row& r : {row{"hot.h5", false}, row{"edited.h5", true}}) {
    SCOPED_TRACE(r.file);
    test_reset_keeping_log();
    sal_default();
    heat_default();
    const std::string console = test_setup(4, 1, 10.0f, 10.0f, cards + "INITIAL_CONDITION_FILE \"" + r.file + "\" Datasets/\n");
    const std::string log = test_take_log();
    const std::size_t warned = console.find("WARNING: The 8-byte field Salinity of the hot-start file does not round to its 4-byte dataset");
    for (int i = 1; i <= nd; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      // The level the first step goes on from is the field, in both widths.
      ASSERT_EQ(sal_def.sald1(i), sal_def.sald(i)) << i;
      ASSERT_EQ(sal_def.sal1(i), sal_def.sal(i)) << i;
      if (!r.edited) {
        ASSERT_EQ(sal_def.sald(i), held[k]) << i;
        continue;
      }
      ASSERT_EQ(sal_def.sal(i), i == edited ? value : field[k]) << i;
      if (i <= nc) {
        ASSERT_EQ(sal_def.sald(i), static_cast<double>(sal_def.sal(i))) << i;
      }
    }
    if (!r.edited) {
      EXPECT_EQ(warned, std::string::npos) << console;
      continue;
    }
    ASSERT_NE(warned, std::string::npos) << console;
    const int id = geo_def.active2full.allocated() ? geo_def.active2full(edited) : edited;
    EXPECT_NE(console.find("   First cell: " + std::to_string(id) + " (8-byte ", warned), std::string::npos) << console;
    EXPECT_NE(console.find("   The 8-byte field is not used: the run goes on from the 4-byte dataset", warned),
              std::string::npos) << console;
    EXPECT_NE(log.find("The 8-byte field Salinity"), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace zefrin
