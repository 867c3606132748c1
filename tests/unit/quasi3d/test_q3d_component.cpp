// The quasi-3D component: cards, initialisation, summary, the surface stress the sediment step uses, and the
// per-cell evaluations on a small grid with friction, wave and wind fields set by hand.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flow/flow_lib.h"
#include "flow/test_flow_fixture.h"
#include "formulas/fric_lib.h"
#include "friction/fric_def.h"
#include "input/card_file.h"
#include "meteorological/met_def.h"
#include "output/obs.h"
#include "output/obs_def.h"
#include "quasi3d/q3d_def.h"
#include "quasi3d/q3d_lib.h"
#include "quasi3d/quasi3d.h"
#include "roller/rol_def.h"
#include "sediment/sed_def.h"
#include "steering/wave_flowgrid_def.h"
#include "test_q3d_quad.h"

namespace zefrin {
namespace {

class test_q3d : public test_flow {
 protected:
  // Offers every line of the text to q3d_cards as the card loop does; each card must be claimed.
  static void test_read_cards(const std::string& text) {
    card_file f = card_file::from_text("test.zfcards", text);
    while (!f.at_end()) {
      std::string keyword;
      list_read(f, text_item{keyword, 37});
      bool found = false;
      q3d_cards(f, keyword, found);
      EXPECT_TRUE(found) << keyword;
    }
  }

  static std::string test_golden(const std::string& name) {
    return test_read(std::string(ZEFRIN_TEST_SOURCE_DIR) + "/tests/unit/quasi3d/golden/" + name);
  }

  // Three wet cells in a row, 2 m deep, with a current, a wave mass flux, friction, waves and a wind field.
  // Cell 1 lies in the surf zone (wavediss 50 W/m^2), cell 2 outside it, cell 3 is dry.
  void test_cells() {
    test_grid(3, 1);
    test_alloc();
    const int nd = geo_def.ncellsD;
    flow_def_t& fd = flow_def;
    for (array1<float>* a : {&fd.us, &fd.vs, &fd.uv, &fd.dux, &fd.duy, &fd.dvx, &fd.dvy, &fd.fcor})
      if (!a->allocated()) a->allocate(nd);
    fd.h.fill(2.0f);
    fd.u.fill(0.6f);
    fd.v.fill(-0.2f);
    fd.us.fill(0.05f);
    fd.vs.fill(0.02f);
    for (int i = 1; i <= nd; ++i) fd.uv(i) = std::hypot(fd.u(i), fd.v(i));
    fd.dux.fill(0.001f);
    fd.dvy.fill(-0.002f);
    fd.fcor.fill(6.0e-5f);
    fd.iwet.fill(1);
    fd.iwet(3) = 0;
    fric_def_t& fr = fric_def;
    for (array1<float>* a : {&fr.taubm, &fr.rough, &fr.uelwc, &fr.cfrict}) a->allocate(nd);
    fr.taubm.fill(0.9f);
    fr.rough.fill(1.0e-3f);
    fr.uelwc.fill(0.7f);
    fr.cfrict.fill(0.0025f);
    wave_flowgrid_def_t& w = wave_flowgrid_def;
    for (array1<float>* a : {&w.Whgt, &w.Wper, &w.Wlen, &w.Worbrep, &w.wavediss, &w.wunitx, &w.wunity})
      a->allocate(nd);
    w.Whgt.fill(0.8f);
    w.Wper.fill(7.0f);
    w.Wlen.fill(30.0f);
    w.Worbrep.fill(0.4f);
    w.wavediss.fill(0.0f);
    w.wavediss(1) = 50.0f;
    w.wunitx.fill(0.8f);
    w.wunity.fill(0.6f);
    met_def_t& m = met_def;
    m.windfield = true;
    for (array1<float>* a : {&m.windx, &m.windy, &m.tauwindx, &m.tauwindy, &m.tauwindcoef}) a->allocate(nd);
    m.windx.fill(8.0f);
    m.windy.fill(-3.0f);
    for (int i = 1; i <= nd; ++i) {
      m.tauwindx(i) = 1.0e-4f * static_cast<float>(i);
      m.tauwindy(i) = -2.0e-5f * static_cast<float>(i);
    }
    zefrin_def.noptset = optset_inline_waves;
  }
};

TEST_F(test_q3d, cards) {
  struct test_card_case {
    const char* text;
    std::function<bool()> holds;
  } cases[] = {
      {"VERTICAL_GRID_NUMBER 3\n", [] { return q3d_def.nzsta == 5; }},
      {"STATION_VERTICAL_GRID_NUMBER 250\n", [] { return q3d_def.nzsta == 100; }},
      {"VERTICAL_LAYERS_NUMBER 40\n", [] { return q3d_def.nq3dlay == 10 && q3d_def.q3dlay; }},
      {"QUASI3D_WAVE_CURRENT ON\nWAVE_CUR_DEV_INTER_FACTOR 0\n",
       [] { return !q3d_def.q3dwavcur && q3d_def.wcdevfac == 0.0f; }},
      {"WAVE_CUR_DEV_INTER_FACTOR 0.3\n", [] { return q3d_def.q3dwavcur && q3d_def.wcdevfac == 0.3f; }},
      {"STREAMWISE_PROFILE log\n",
       [] { return q3d_def.istreamwise == streamwise_log; }},  // lower case: claimed, ignored
      {"STREAMWISE_PROFILE POWER\n", [] { return q3d_def.istreamwise == streamwise_power; }},
      {"SURFZONE_PROFILE LOG\nTRANSVERSE_PROFILE LINEAR\n",
       [] { return q3d_def.isurfzone == surfzone_log && q3d_def.itransverse == 1; }},
      {"EDDY_VISCOSITY_VERTICAL_BACKGROUND 0\nEDDY_VISCOSITY_VERTICAL_SHEAR -1\n",
       [] { return q3d_def.evbase == 1.0e-6f && q3d_def.evshear == 0.0f; }},
      {"Q3D_MODE ON\nQUASI3D_TO_FLOW OFF\n", [] { return q3d_def.q3d && !q3d_def.q3d_to_flow; }},
  };
  for (const test_card_case& c : cases) {
    q3d_def = q3d_def_t{};
    q3d_default();
    test_read_cards(c.text);
    EXPECT_TRUE(c.holds()) << c.text;
  }
  card_file f = card_file::from_text("test.zfcards", "MANNING_N 0.02\n");
  std::string keyword;
  list_read(f, text_item{keyword, 37});
  bool found = true;
  q3d_cards(f, keyword, found);
  EXPECT_FALSE(found);
}

TEST_F(test_q3d, init_levels_and_eddy_viscosity_terms) {
  test_grid(3, 1);
  flow_def.viskin = 1.2e-6f;
  q3d_default();
  test_read_cards("EDDY_VISCOSITY_VERTICAL_CELERITY 0.01\nEDDY_VISCOSITY_VERTICAL_SHEAR 0.067\n"
                  "VERTICAL_GRID_NUMBER 5\n");
  q3d_init();
  const q3d_def_t& q = q3d_def;
  EXPECT_EQ(q.evshear, 0.0f);  // the celerity term wins
  EXPECT_EQ(q.evcel, 0.01f);
  EXPECT_EQ(q.evbase, 1.0e-4f);
  ASSERT_EQ(q.zlay.size(), 3);
  EXPECT_EQ(q.zlay(1), 0.02f);
  EXPECT_EQ(q.zlay(2), 0.5f);
  EXPECT_EQ(q.zlay(3), 0.98f);
  ASSERT_EQ(q.zsta.size(), 5);
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(test_close(q.zsta(k), k / 6.0, 0.0, 1e-6));
  EXPECT_EQ(q.ulay.size(1), 3);
  EXPECT_EQ(q.ulay.size(2), geo_def.ncellsD);
  EXPECT_FALSE(q.sedq3dx.allocated());
  // A background below the molecular viscosity is raised to it.
  q3d_def = q3d_def_t{};
  q3d_default();
  q3d_def.evbase = 1.0e-6f;
  q3d_init();
  EXPECT_EQ(q3d_def.evbase, 1.2e-6f);
  EXPECT_EQ(q3d_def.evcel, 0.0f);
  EXPECT_EQ(q3d_def.evshear, 0.067f);
}

TEST_F(test_q3d, summary) {
  q3d_default();
  test_take_log();
  q3d_print();
  EXPECT_EQ(test_take_log(), test_golden("q3d_summary_default.txt"));
  test_read_cards("SURFZONE_PROFILE LOG\nWAVE_CUR_DEV_INTER_FACTOR 0.25\nSTREAMWISE_PROFILE POWER\n"
                  "QUASI3D_TO_FLOW OFF\n");
  q3d_print();
  EXPECT_EQ(test_take_log(), test_golden("q3d_summary_surflog.txt"));
}

TEST_F(test_q3d, surface_stress_of_a_run_is_the_wind_stress_in_pascal) {
  // Load-time settings (no defaults, cards or init), waves coupled and a wind field: the breaking part
  // carries the efficiency 0, so each cell gets its own wind stress alone, in Pa.
  test_cells();
  flow_def.rhow = 1025.0f;
  for (int i : {1, 2, 3}) {
    float tx = 0.0f, ty = 0.0f, us = 0.0f;
    surface_windwave_stress(i, tx, ty, us);
    const double wx = 1025.0 * met_def.tauwindx(i), wy = 1025.0 * met_def.tauwindy(i);
    EXPECT_TRUE(test_close(tx, wx, 0.0, 1e-6)) << i;
    EXPECT_TRUE(test_close(ty, wy, 0.0, 1e-6)) << i;
    EXPECT_TRUE(test_close(us, std::sqrt(std::hypot(wx, wy) / 1025.0), 0.0, 1e-6)) << i;
    EXPECT_EQ(q3d_lib::q3d_eddyvert_mean(flow_def.h(i), fric_def.taubm(i), us), 0.0f);
  }
  // A dry cell of no depth still gets a finite stress once breaking counts.
  q3d_def.evsurffac = 0.5f;
  flow_def.h(3) = 0.0f;
  float tx = 0.0f, ty = 0.0f, us = 0.0f;
  surface_windwave_stress(3, tx, ty, us);
  EXPECT_TRUE(std::isfinite(tx) && std::isfinite(ty) && std::isfinite(us));

  // Lagrangian frame: the wind relative to the current, times the coefficient per unit area.
  q3d_def.evsurffac = 0.0f;
  met_def.windlagrangian = 1;
  met_def.tauwindcoef.fill(2.0e-3f);
  surface_windwave_stress(2, tx, ty, us);
  const double cf = 2.0e-3 / geo_def.areap(2);
  EXPECT_TRUE(test_close(tx, 1025.0 * (8.0 - 0.6 + 0.05) * cf, 0.0, 1e-5));
  EXPECT_TRUE(test_close(ty, 1025.0 * (-3.0 + 0.2 + 0.02) * cf, 0.0, 1e-5));
}

// Where breaking drives the surface: the dissipation handed on (50 W/m^2) holds the roller's Dr = g beta
// Eroller / c beside the waves' own, of which the roller took the share gamma; the surface gets Dr and the
// rest of the waves' share, divided by c (Pa). Without a roller nothing is taken, so the whole dissipation
// acts at the surface whatever the (default 1) efficiency says.
TEST_F(test_q3d, breaking_stress_at_the_surface_with_and_without_the_roller) {
  test_cells();
  met_def.windfield = false;
  flow_def.rhow = 1025.0f;
  q3d_def.evsurffac = 0.5f;
  wave_flowgrid_def.Eroller.allocate(geo_def.ncellsD);
  wave_flowgrid_def.Eroller.fill(40.0f);
  const double g = flow_def.grav, c = std::sqrt(g * 2.0), m = 0.5 * 0.8 / 1.4142135 / 2.0;
  struct row {
    bool roller;
    float gamma;
    double d;  // the driving term before evsurffac and the height factor
  };
  const double dr = g * 0.1 * 40.0 / c;
  for (const row& r : {row{false, 1.0f, 50.0 / c}, row{false, 0.3f, 50.0 / c}, row{true, 1.0f, dr / c},
                       row{true, 0.7f, (dr + 0.3 * (50.0 - dr)) / c}}) {
    SCOPED_TRACE(std::string(r.roller ? "roller, gamma " : "no roller, gamma ") + std::to_string(r.gamma));
    rol_def.calc_roller = r.roller;
    rol_def.roller_eff_coef = r.gamma;
    float tx = 0.0f, ty = 0.0f, us = 0.0f;
    surface_windwave_stress(1, tx, ty, us);
    EXPECT_TRUE(test_close(tx, 0.5 * r.d * m * 0.8, 0.0, 1e-5)) << tx;
    EXPECT_TRUE(test_close(ty, 0.5 * r.d * m * 0.6, 0.0, 1e-5)) << ty;
  }
  // Outside the surf zone without a roller there is nothing to drive it.
  rol_def.calc_roller = false;
  float tx = 1.0f, ty = 1.0f, us = 1.0f;
  surface_windwave_stress(2, tx, ty, us);
  EXPECT_EQ(tx, 0.0f);
  EXPECT_EQ(us, 0.0f);
}

// Profile family chosen for a cell by the coupling mode, the dissipation and the profile settings.
TEST_F(test_q3d, profile_family_by_cell) {
  test_cells();
  q3d_default();
  q3d_init();
  struct test_path_case {
    int noptset;
    float diss;
    int isurfzone, istreamwise, code;
  } cases[] = {
      {3, 50.0f, 1, 1, 3},  {3, 50.0f, 2, 1, 4},  {3, 50.0f, 0, 1, 4},
      {3, 0.001f, 1, 1, 1},  // exactly 0.001 W/m^2 is outside the surf zone
      {3, 0.0011f, 1, 2, 3}, {2, 50.0f, 1, 2, 2}, {3, 0.0f, 1, 0, 0},
  };
  array1<float> sig = array1_of<float>("sig", 1, {0.1f, 0.5f, 0.9f}), u{"u"}, v{"v"};
  u.allocate(3);
  v.allocate(3);
  for (const test_path_case& c : cases) {
    zefrin_def.noptset = c.noptset;
    wave_flowgrid_def.wavediss(2) = c.diss;
    q3d_def.isurfzone = c.isurfzone;
    q3d_def.istreamwise = c.istreamwise;
    u.fill(-9.0f);
    q3d_velpro_info info;
    q3d_velpro(2, 3, sig.view(), info, u.view(), v.view());
    EXPECT_EQ(info.code, c.code) << c.noptset << " " << c.diss << " " << c.isurfzone << " " << c.istreamwise;
    EXPECT_TRUE(test_close(info.uc, 0.55, 1e-6));
    EXPECT_EQ(u(1) == -9.0f, c.code == 0);  // no family: the profile is left as it was
  }
  // A dry cell: zero profile, nothing else.
  q3d_velpro_info info;
  info.code = 7;
  q3d_velpro(3, 3, sig.view(), info, u.view(), v.view());
  EXPECT_EQ(info.code, 7);
  EXPECT_EQ(u(2), 0.0f);
  EXPECT_EQ(v(3), 0.0f);
}

TEST_F(test_q3d, surface_velocity_is_the_profile_at_the_surface) {
  test_cells();
  q3d_default();
  q3d_def.evsurffac = 0.5f;
  q3d_init();
  array1<float> su{"su"}, sv{"sv"}, sig = array1_of<float>("sig", 1, {1.0f}), u{"u"}, v{"v"};
  su.allocate(geo_def.ncells);
  sv.allocate(geo_def.ncells);
  u.allocate(1);
  v.allocate(1);
  for (int isurf : {1, 2}) {
    q3d_def.isurfzone = isurf;
    su.fill(-9.0f);
    q3d_flow_vel_surface(su, sv);
    q3d_velpro_info info;
    q3d_velpro(1, 1, sig.view(), info, u.view(), v.view());
    EXPECT_EQ(info.code, isurf == 1 ? 3 : 4);
    EXPECT_TRUE(test_close(su(1), u(1), 1e-6, 1e-5)) << isurf;
    EXPECT_TRUE(test_close(sv(1), v(1), 1e-6, 1e-5)) << isurf;
    EXPECT_NE(su(1), info.uc);  // breaking does shear the column
    EXPECT_EQ(su(3), 0.0f);     // dry
  }
}

TEST_F(test_q3d, sediment_flux_is_the_profile_deviation_through_the_concentration_profile) {
  test_cells();
  q3d_default();
  q3d_def.evsurffac = 0.5f;
  q3d_def.isurfzone = surfzone_log;  // the sediment flux takes the quadratic family whatever this says
  sed_def_t& sd = sed_def;
  sd.sedtrans = true;
  sd.nsed = 2;
  sd.wsfall = array1_of<float>("sed_def.wsfall", 1, {0.01f, 0.03f});
  sd.Crefk.allocate(geo_def.ncellsD, 2);
  sd.epsvk.allocate(geo_def.ncellsD, 2);
  sd.Crefk.fill(0.2f);
  sd.epsvk.fill(0.02f);
  q3d_init();
  q3d_def.sedq3dx.fill(5.0f);
  q3d_sed();
  // Reference: the surf-zone profile of the cell (quadratic family) less its mean, weighted by
  // Cr exp(-h ws sigma / eps) and integrated by quadrature.
  q3d_def.isurfzone = surfzone_quadratic;
  const std::vector<test_quad_node> nodes = test_unit_nodes(0.0);
  array1<float> sig{"sig"}, u{"u"}, v{"v"};
  const int n = static_cast<int>(nodes.size());
  sig.allocate(n);
  u.allocate(n);
  v.allocate(n);
  for (int k = 1; k <= n; ++k) sig(k) = static_cast<float>(nodes[static_cast<std::size_t>(k - 1)].x);
  q3d_velpro_info info;
  q3d_velpro(1, n, sig.view(), info, u.view(), v.view());
  ASSERT_EQ(info.code, 3);
  for (int c = 1; c <= 2; ++c) {
    const double beta = 2.0 * sd.wsfall(c) / 0.02;
    double qx = 0.0, qy = 0.0;
    for (int k = 1; k <= n; ++k) {
      const double w = nodes[static_cast<std::size_t>(k - 1)].w * 0.2 * std::exp(-beta * sig(k));
      qx += w * (u(k) - info.uc);
      qy += w * (v(k) - info.vc);
    }
    EXPECT_TRUE(test_close(q3d_def.sedq3dx(1, c), qx, 1e-7, 1e-3)) << c;
    EXPECT_TRUE(test_close(q3d_def.sedq3dy(1, c), qy, 1e-7, 1e-3)) << c;
    EXPECT_EQ(q3d_def.sedq3dx(3, c), 0.0f);  // dry
  }
}

TEST_F(test_q3d, dispersion_by_cell) {
  test_cells();
  q3d_default();
  q3d_def.evsurffac = 0.5f;
  q3d_def.isurfzone = surfzone_quadratic;
  q3d_init();
  q3d_def.dispxx.fill(9.0f);
  q3d_flow();
  const q3d_def_t& q = q3d_def;
  // Surf-zone cell: h times the integral of the squared deviation of its own profile.
  const std::vector<test_quad_node> nodes = test_unit_nodes(0.0);
  double ref = 0.0;
  for (const test_quad_node& nd : nodes) {
    array1<float> sig = array1_of<float>("sig", 1, {static_cast<float>(nd.x)}), u{"u"}, v{"v"};
    u.allocate(1);
    v.allocate(1);
    q3d_velpro_info info;
    q3d_velpro(1, 1, sig.view(), info, u.view(), v.view());
    ref += nd.w * (u(1) - info.uc) * (v(1) - info.vc);
  }
  EXPECT_TRUE(test_close(q.dispxy(1), 2.0 * ref, 1e-8, 1e-3));
  EXPECT_GT(q.dispxx(2), 0.0f);  // outside: the log-log-linear family
  EXPECT_EQ(q.dispxx(3), 0.0f);  // dry
  EXPECT_EQ(q.dispyy(3), 0.0f);

  // Outside the surf zone without a streamwise profile the coefficients stay as they were.
  q3d_def.istreamwise = streamwise_none;
  q3d_def.dispxx(2) = 4.0f;
  q3d_flow();
  EXPECT_EQ(q.dispxx(2), 4.0f);

  // No vertical eddy viscosity at all: the surf-zone formulas divide by zero; the coefficients become 0
  // rather than reach the boundaries' force balance as infinities.
  q3d_def.evbase = q3d_def.evshear = q3d_def.evcel = 0.0f;
  q3d_flow();
  EXPECT_EQ(q.dispxx(1), 0.0f);
  EXPECT_EQ(q.dispxy(1), 0.0f);
  EXPECT_EQ(q.dispyy(1), 0.0f);
}

TEST_F(test_q3d, layer_profiles_and_wave_weighted_velocity) {
  test_cells();
  q3d_default();
  q3d_def.evsurffac = 0.5f;
  q3d_def.isurfzone = surfzone_quadratic;
  q3d_init();
  q3d_def.ulay.fill(9.0f);
  q3d_vel_lay();
  const q3d_def_t& q = q3d_def;
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(q.ulay(k, 3), 0.0f);  // dry
  // The three layers of the surf-zone cell: the profile at 0.02, 0.5 and 0.98.
  array1<float> u{"u"}, v{"v"};
  u.allocate(3);
  v.allocate(3);
  q3d_velpro_info info;
  q3d_velpro(1, 3, q.zlay.view(), info, u.view(), v.view());
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(q.ulay(k, 1), u(k));

  // Wave-weighted velocity: in very shallow water (kh -> 0) the weight is uniform and the velocity is
  // the depth mean, the current relative to the mass flux.
  wave_flowgrid_def.Wlen.fill(1.0e4f);
  array1<float> eu{"eu"}, ev{"ev"};
  eu.allocate(geo_def.ncells);
  ev.allocate(geo_def.ncells);
  q3d_def.udsy.fill(3.0f);
  q3d_flow_vel_weighted(eu, ev);
  EXPECT_TRUE(test_close(eu(1), 0.55, 2e-3));
  EXPECT_TRUE(test_close(ev(1), -0.22, 2e-3));
  EXPECT_EQ(eu(3), 0.0f);
  EXPECT_EQ(q.udsy(2), 0.0f);
}

// The observation cells' "velpro" file: one line per cell of group 1 with the profile family, the cell's
// state, what the profile routine found and the station profile; with the quasi-3D mode off, a header only.
TEST_F(test_q3d, observation_cells_velocity_profile_lines) {
  test_cells();
  q3d_default();
  q3d_def.nzsta = 5;
  q3d_def.isurfzone = surfzone_quadratic;
  q3d_def.istreamwise = streamwise_log;
  q3d_init();
  zefrin_def.flowpath = dir_.string() + "/";
  zefrin_def.casename = "case";
  zefrin_def.dtime0 = 60.0;
  zefrin_def.timesecd = 7200.0;
  zefrin_def.timehrs = 2.0f;
  obs_def = obs_def_t{};
  obscell_type& o = obs_def.obsgrp[0];
  o.on = true;
  o.interval = 3600.0f;
  o.varnames = {"u", "v", "eta", "velpro"};
  o.cells = o.fullids = {1, 2, 3};  // surf zone, outside it, dry
  const std::string file = dir_.string() + "/case_velpro.txt";
  const auto lines = [](const std::string& name) {
    std::ifstream in(name);
    std::vector<std::string> v;
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  };
  const std::string header = "% time(hrs)         1         2         3";

  q3d_def.q3d = true;
  obs_cell_init();
  obs_start_files();
  write_obs_cell();
  const std::vector<std::string> got = lines(file);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], header);
  const int codes[] = {3, 1, 0};
  const int nvals = 5 + 12 + 2 * 5;
  for (int i = 1; i <= 3; ++i) {
    const std::string& l = got[static_cast<std::size_t>(i)];
    ASSERT_EQ(l.size(), 14u + 12u * nvals) << i;  // 1X F9.3 1X I3, then 1X 1PE11.4 per value
    EXPECT_EQ(l.substr(0, 14), "     2.000   " + std::to_string(codes[i - 1])) << i;
    // The reference: the profile routine called directly at the station levels.
    array1<float> u{"u"}, v{"v"};
    u.allocate(5);
    v.allocate(5);
    q3d_velpro_info p;
    q3d_velpro(i, 5, q3d_def.zsta.view(), p, u.view(), v.view());
    std::vector<float> want = {2.0f, 0.6f, -0.2f, 0.05f, 0.02f, p.uc,     p.vc,  p.nx, p.ny,
                               p.wx, p.wy, p.z0n, p.zsn, p.kappa, p.evmean, p.nub, p.alpha};
    for (int k = 1; k <= 5; ++k) {
      want.push_back(u(k));
      want.push_back(v(k));
    }
    if (i < 3) {  // the current relative to the wave mass flux, known from the fields
      EXPECT_TRUE(test_close(p.uc, 0.55, 1e-6));
      EXPECT_TRUE(test_close(p.vc, -0.22, 1e-6));
      EXPECT_NE(u(5), 0.0f);
    }
    for (int k = 0; k < nvals; ++k) {
      const std::string item = l.substr(14u + 12u * static_cast<std::size_t>(k), 12);
      EXPECT_EQ(item[0], ' ');
      EXPECT_EQ(item[8], 'E') << item;  // one digit before the point, four after
      const double x = std::stod(item);
      EXPECT_NEAR(x, static_cast<double>(want[static_cast<std::size_t>(k)]),
                  5.0e-5 * std::fabs(static_cast<double>(want[static_cast<std::size_t>(k)])))
          << i << " " << k;
    }
  }

  // Quasi-3D off: the velpro file keeps its header alone while the other files grow.
  q3d_def.q3d = false;
  obs_cell_init();
  obs_start_files();
  write_obs_cell();
  EXPECT_EQ(lines(file), std::vector<std::string>{header});
  EXPECT_EQ(lines(dir_.string() + "/case_u.txt").size(), 2u);
}

}  // namespace
}  // namespace zefrin
