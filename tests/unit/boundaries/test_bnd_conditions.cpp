// Boundary conditions of open strings: the set-up along a string against the steady balance
// g h dη/ds = F_s, the cross-shore level, and what the face routines leave in the linear systems, the ghost
// cells and the face fluxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "boundaries/bnd_apply.h"
#include "boundaries/bnd_def.h"
#include "boundaries/boundaries.h"
#include "boundaries/test_bnd_fixture.h"
#include "flow/flow_system.h"
#include "friction/fric_def.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "steering/wave_flowgrid_def.h"

namespace zefrin {
namespace {

class test_bnd_conditions : public test_bnd {
 protected:
  void TearDown() override {
    met_def.windcurve = false;
    met_def.windfield = false;
    met_def.metstawind = false;
    met_def.windlagrangian = 0;
    met_def.presfield = false;
    met_def.tauwindxcurve = 0.0f;
    test_bnd::TearDown();
  }

  // ni x 3 cells of side d with the given depth everywhere (level 0), flow arrays allocated.
  void test_channel(int ni, float d, float depth) {
    test_grid(ni, 3, d);
    test_alloc();
    for (int m = 1; m <= geo_def.ncellsD; ++m) {
      geo_def.zb(m) = -depth;
      flow_def.h(m) = depth;
      flow_def.p(m) = 0.0f;
      flow_def.iwet(m) = 1;
    }
  }

  // Cells of row j from column 1 to n, and the given face of each.
  static void test_row(int n, int j, int face, array1<int>& cells, array1<int>& faces) {
    cells.allocate(n);
    faces.allocate(n);
    for (int c = 1; c <= n; ++c) {
      cells(c) = test_cell(c, j);
      faces(c) = face;
    }
  }
  static int ghost(int i, int k) { return geo_def.cell2cell(k, i); }

  // A string record of the east faces of column 4, rows 1 to 3, with the levels given, and a flux string
  // record of the west face of row 2; the flow's system filled with 2 (coefficients), 0.5 (su) and -1 (sp).
  template <class R>
  static void test_east_levels(R& r, const float (&w)[3]) {
    r.ncells = 3;
    r.cells.allocate(3);
    r.faces.allocate(3);
    r.wsebnd.allocate(3);
    for (int j = 1; j <= 3; ++j) {
      r.cells(j) = test_cell(4, j);
      r.faces(j) = 2;
      r.wsebnd(j) = w[j - 1];
    }
  }
  static flux_bnd_type& test_west_flux() {
    flow_def.acoef.fill(2.0f);
    flow_def.su.fill(0.5f);
    flow_def.sp.fill(-1.0f);
    bnd_default();
    flux_alloc();
    flux_bnd_type& west = bnd_def.fluxbnd(1);
    west.ncells = 1;
    test_row(1, 2, 4, west.cells, west.faces);
    return west;
  }

  // One cross-shore string of the five cells of row 1 with their south faces.
  static xshore_bnd_type& test_south_string() {
    bnd_default();
    xshore_alloc();
    xshore_bnd_type& r = bnd_def.xshorebnd(1);
    r.ncells = 5;
    test_row(5, 1, 3, r.cells, r.faces);
    r.wsexs.allocate(5);
    r.uxs.allocate(5);
    r.vxs.allocate(5);
    return r;
  }

  // Wave fields on the flow grid with no waves in them.
  static void test_calm_waves() {
    wave_flowgrid_def_t& w = wave_flowgrid_def;
    for (array1<float>* a : {&w.Whgt, &w.Wper, &w.Wlen, &w.Worb, &w.Worbrep, &w.waveangle, &w.wavediss, &w.wavestrx,
                             &w.wavestry, &w.wunitx, &w.wunity, &w.wavebrk})
      a->allocate(geo_def.ncellsD);
  }
};

// Wind along an east-west string (north faces, 11 cells 1 km apart) in 5 m: the set-up over 10 km is
// tau L / (rho g h) = 0.1 * 10000 / (1025 * 9.81 * 5) = 0.019890 m, rising downwind, the middle cell at its
// forced level. A pressure that rises by 100 Pa over the same string lowers the level by the inverse
// barometer 100 / (1025 * 9.81) = 0.0099451 m whatever the depths. A one-cell string keeps its level.
TEST_F(test_bnd_conditions, set_up_along_a_string_balances_wind_and_pressure) {
  test_channel(11, 1000.0f, 5.0f);
  array1<int> cells, faces;
  test_row(11, 3, 1, cells, faces);
  array1<float> wse, adj;
  wse.allocate(11);
  wse.fill(0.25f);
  adj.allocate(11);

  met_def.windcurve = true;
  met_def.tauwindxcurve = 0.1f / flow_def.rhow;
  bnd_wse_adjust(11, cells, faces, wse, adj);
  EXPECT_EQ(adj(5), 0.25f);
  EXPECT_NEAR(adj(11) - adj(1), 0.019890, 2e-6);
  EXPECT_NEAR(adj(6) - adj(5), 0.0019890, 2e-7);
  met_def.windcurve = false;

  // Depths from 2 m to 12 m; the pressure gradient 100 Pa over 10 km.
  for (int c = 1; c <= 11; ++c) flow_def.h(cells(c)) = 1.0f + static_cast<float>(c);
  met_def.presfield = true;
  met_def.dpressatmx.allocate(geo_def.ncellsD);
  met_def.dpressatmx.fill(0.01f);
  met_def.dpressatmy.allocate(geo_def.ncellsD);
  met_def.dpressatmy.fill(0.0f);
  bnd_wse_adjust(11, cells, faces, wse, adj);
  EXPECT_NEAR(adj(11) - adj(1), -0.0099451, 1e-6);
  EXPECT_EQ(adj(5), 0.25f);

  // The same step by the two-cell set-up functions, antisymmetric.
  EXPECT_NEAR(wsesetupx(cells(6), cells(5)), adj(6) - adj(5), 3e-8);  // one rounding of the 0.25 m level
  EXPECT_EQ(wsesetupx(cells(6), cells(5)), -wsesetupx(cells(5), cells(6)));

  bnd_wse_adjust(1, cells, faces, wse, adj);
  EXPECT_EQ(adj(1), 0.25f);
}

// A cross-shore string without forcing takes the first cell's level all along; on outflow faces the
// ghost's correction is tied to that level with the weight of the opposite face, other faces only lose
// their coefficient.
TEST_F(test_bnd_conditions, cross_shore_level_follows_the_first_cell) {
  test_channel(5, 10.0f, 2.0f);
  xshore_bnd_type& r = test_south_string();
  for (int c = 1; c <= 5; ++c) flow_def.p(r.cells(c)) = flow_def.grav * 0.1f * static_cast<float>(c);
  xshore_wse();
  for (int c = 1; c <= 5; ++c) EXPECT_FLOAT_EQ(r.wsexs(c), 0.1f) << c;

  flow_def.acoef.fill(2.0f);
  flow_def.su.fill(0.0f);
  flow_def.sp.fill(0.0f);
  flow_def.pp.fill(0.0f);
  const int out = r.cells(2), in = r.cells(3);
  flow_def.flux(3, out) = 1.0f;
  flow_def.flux(3, in) = -1.0f;
  flow_def.acoef(1, out) = 3.0f;  // the opposite (north) face
  flow_def.p(ghost(out, 3)) = 0.5f;
  xshore_pp(flow_pp_system());
  EXPECT_FLOAT_EQ(flow_def.pp(ghost(out, 3)), flow_def.grav * 0.1f - 0.5f);
  EXPECT_FLOAT_EQ(flow_def.su(out), 3.0f * flow_def.pp(ghost(out, 3)));
  EXPECT_EQ(flow_def.sp(out), -3.0f);
  EXPECT_EQ(flow_def.acoef(3, out), 0.0f);
  EXPECT_EQ(flow_def.su(in), 0.0f);
  EXPECT_EQ(flow_def.sp(in), 0.0f);
  EXPECT_EQ(flow_def.acoef(3, in), 0.0f);

  // The correction step: the outflow face's flux moves by its link, 3 (pp(ghost) - pp(cell)), on both
  // sides, and its ghost keeps the link's correction (so the ghost reaches the cross-shore level); the
  // inflow face keeps its flux and its ghost takes the cell's correction.
  const int gout = ghost(out, 3), gin = ghost(in, 3);
  const float ppg = flow_def.pp(gout);
  flow_def.pp(out) = 0.25f;
  flow_def.pp(in) = 0.5f;
  flow_def.pp(gin) = 7.0f;
  flow_def.flux(geo_def.face2face(3, out), gout) = -1.0f;
  xshore_correct(flow_def.pp, flow_def.flux);
  EXPECT_FLOAT_EQ(flow_def.flux(3, out), 1.0f - 3.0f * (ppg - 0.25f));
  EXPECT_EQ(flow_def.flux(geo_def.face2face(3, out), gout), -flow_def.flux(3, out));
  EXPECT_EQ(flow_def.pp(gout), ppg);
  EXPECT_EQ(flow_def.flux(3, in), -1.0f);
  EXPECT_EQ(flow_def.pp(gin), 0.5f);
}

// The boundaries' forcing takes the wind as the momentum does: the curve where there is one, else the
// per-cell wind that a wind field or the met stations leave; in the Lagrangian frame the wind relative to
// the current, times the cell's coefficient.
TEST_F(test_bnd_conditions, boundary_forcing_takes_the_wind_the_momentum_takes) {
  test_channel(3, 10.0f, 2.0f);
  met_def_t& m = met_def;
  const int nd = geo_def.ncellsD;
  for (array1<float>* a : {&m.tauwindx, &m.tauwindy, &m.windx, &m.windy, &m.tauwindcoef}) a->allocate(nd);
  m.tauwindx.fill(2e-4f);
  m.tauwindy.fill(-1e-4f);
  m.windx.fill(5.0f);
  m.windy.fill(-2.0f);
  m.tauwindcoef.fill(3e-3f * 100.0f);  // per area 3e-3 m/s on cells of 100 m^2
  m.tauwindxcurve = 7e-4f;
  m.tauwindycurve = 0.0f;
  m.windxcurve = 9.0f;
  m.windycurve = 0.0f;
  for (array1<float>* a : {&flow_def.us, &flow_def.vs})
    if (!a->allocated()) {
      a->allocate(nd);
      a->fill(0.0f);
    }
  const int i = test_cell(2, 2);
  flow_def.u(i) = 0.5f;
  flow_def.v(i) = 0.0f;
  struct row {
    bool curve, field, station;
    int lagrangian;
    float fx, fy;
    const char* what;
  };
  const row rows[] = {
      {false, false, false, 0, 0.0f, 0.0f, "no wind"},
      {false, false, true, 0, 2e-4f, -1e-4f, "station wind"},
      {false, true, false, 0, 2e-4f, -1e-4f, "wind field"},
      {true, false, true, 0, 7e-4f, 0.0f, "curve over stations"},
      {false, false, true, 1, 3e-3f * (5.0f - 0.5f), 3e-3f * -2.0f, "station wind, Lagrangian"},
      {true, false, false, 1, 3e-3f * (9.0f - 0.5f), 0.0f, "curve, Lagrangian"},
  };
  for (const row& r : rows) {
    m.windcurve = r.curve;
    m.windfield = r.field;
    m.metstawind = r.station;
    m.windlagrangian = r.lagrangian;
    EXPECT_FLOAT_EQ(forcex(i), r.fx) << r.what;
    EXPECT_FLOAT_EQ(forcey(i), r.fy) << r.what;
  }
}

// The cross-shore velocity balances quadratic bed friction against the forcing: a south-facing string
// carries y velocities, Cd |w| w = F, so w = sqrt(F / Cd) = sqrt(0.002 / 0.004) after the sweeps of a first
// iteration (without mixing the damped update is Newton's iteration for that root, here from the floored
// start 25 m/s); a dry cell carries none, and the x velocities are held at 0. The same in a flow-only run,
// in a coupled run whose waves have not reached the flow grid, and in one with calm waves on it; a wind
// from the north gives the same speed southward.
TEST_F(test_bnd_conditions, cross_shore_velocity_balances_friction_and_forcing) {
  struct mode {
    int noptset;
    bool wave_fields;
    float tau;
    const char* what;
  };
  const mode modes[] = {{2, false, 0.002f, "flow only"},
                        {3, false, 0.002f, "coupled, no wave fields yet"},
                        {3, true, 0.002f, "coupled, calm waves"},
                        {2, false, -0.002f, "flow only, wind from the north"}};
  for (const mode& m : modes) {
    test_channel(5, 10.0f, 2.0f);
    fric_def.cfrict.allocate(geo_def.ncellsD);
    fric_def.cfrict.fill(0.004f);
    fric_def.rough.allocate(geo_def.ncellsD);
    fric_def.rough.fill(0.001f);
    flow_def.vis.fill(0.0f);
    flow_def.iter = 1;
    zefrin_def.noptset = m.noptset;
    wave_flowgrid_def = wave_flowgrid_def_t{};
    if (m.wave_fields) test_calm_waves();
    xshore_bnd_type& r = test_south_string();
    r.uxs.fill(9.0f);
    r.vxs.fill(0.0f);
    flow_def.iwet(r.cells(4)) = 0;
    met_def.windcurve = true;
    met_def.tauwindycurve = m.tau;
    xshore_uv();
    met_def.tauwindycurve = 0.0f;
    for (int j = 1; j <= 5; ++j) {
      EXPECT_EQ(r.uxs(j), 0.0f) << m.what << ", cell " << j;
      EXPECT_FLOAT_EQ(r.vxs(j), j == 4 ? 0.0f : std::copysign(0.70710678f, m.tau)) << m.what << ", cell " << j;
    }
  }
  zefrin_def.noptset = optset_inline_waves;
  wave_flowgrid_def = wave_flowgrid_def_t{};
}

// The rows of a cross-shore string's cells: a face with inflow or with no flow at all takes the balance
// velocity (here sqrt(F / Cd) = 0.7071 m/s of wind against quadratic friction) in its ghost and fixes it in
// the V row; an outflow face carries the cell's unit discharge instead and only loses its coefficient; a
// dry cell's face is left alone. A face without flow released from rest never saw the balance velocity, and where
// the balance is near 0 it went from one treatment to the other between iterations.
TEST_F(test_bnd_conditions, cross_shore_faces_without_outflow_take_the_balance_velocity) {
  test_channel(5, 10.0f, 2.0f);
  fric_def.cfrict.allocate(geo_def.ncellsD);
  fric_def.cfrict.fill(0.004f);
  fric_def.rough.allocate(geo_def.ncellsD);
  fric_def.rough.fill(0.001f);
  fric_def.wallfric = false;
  flow_def.vis.fill(0.0f);
  flow_def.visk.fill(0.0f);
  flow_def.hk.fill(2.0f);
  flow_def.iter = 1;
  zefrin_def.noptset = optset_flow_only;
  xshore_bnd_type& r = test_south_string();
  flow_def.iwet(r.cells(5)) = 0;
  const float flux[] = {-1.0f, 0.0f, 1.0f, -0.0f, -1.0f};
  for (int j = 1; j <= 5; ++j) {
    const int i = r.cells(j);
    flow_def.flux(3, i) = flux[j - 1];
    flow_def.v(i) = 0.2f;
    flow_def.h(ghost(i, 3)) = 4.0f;  // the depth ratio halves the cell's velocity
  }
  flow_def.su.fill(0.0f);
  flow_def.sv.fill(0.0f);
  flow_def.sp.fill(-1.0f);
  flow_def.acoef.fill(1.0f);
  met_def.windcurve = true;
  met_def.tauwindycurve = 0.002f;
  bound_uv(flow_uv_system());
  met_def.tauwindycurve = 0.0f;
  for (int j = 1; j <= 5; ++j) {
    const int i = r.cells(j);
    const bool fixed = j != 3 && j != 5;
    const float a = std::max(-flux[j - 1], 0.0f);  // upwind coefficient without diffusion
    if (j == 5) {
      EXPECT_EQ(flow_def.v(ghost(i, 3)), 0.0f) << "dry cell";
      EXPECT_EQ(flow_def.acoef(3, i), 1.0f) << "dry cell";
      continue;
    }
    EXPECT_EQ(flow_def.acoef(3, i), 0.0f) << j;
    EXPECT_FLOAT_EQ(flow_def.v(ghost(i, 3)), fixed ? 0.70710678f : 0.1f) << j;
    EXPECT_FLOAT_EQ(flow_def.sv(i), fixed ? a * 0.70710678f : 0.0f) << j;
    EXPECT_FLOAT_EQ(flow_def.spv(i), -1.0f - (fixed ? a : 0.0f)) << j;
    EXPECT_EQ(flow_def.spu(i), -1.0f) << j;
  }
  zefrin_def.noptset = optset_inline_waves;
}

// One update of a cross-shore cell: with no current, no waves and no mixing the friction takes the floor
// speed of 0.01 m/s, so a cell at rest under wind goes to 0.5 S / (Cd 0.01) instead of S / 1e-15; a
// friction above the floor and the mixing act as they are; a dry cell gets 0.
TEST_F(test_bnd_conditions, cross_shore_update_of_one_cell) {
  struct row {
    float w, wsum, dsum, src, cd, bf;
    int wet;
    float expect;
    const char* what;
  };
  const row rows[] = {
      {0.0f, 0.0f, 0.0f, 2.0e-4f, 0.0025f, 0.0f, 1, 0.5f * 2.0e-4f / (0.0025f * 0.01f), "at rest: floored speed"},
      {0.0f, 0.0f, 0.0f, 2.0e-4f, 0.0025f, 0.0025f * 0.004f, 1, 4.0f, "speed below the floor"},
      {0.4f, 0.0f, 0.0f, 2.0e-4f, 0.0025f, 0.0025f * 0.4f, 1, 0.2f + 0.1f, "speed above the floor"},
      {0.4f, 0.006f, 0.01f, 2.0e-4f, 0.0025f, 0.0025f * 0.4f, 1, 0.2f + 0.5f * 0.0062f / 0.011f, "with mixing"},
      {0.4f, 0.0f, 0.0f, 2.0e-4f, 0.0025f, 0.0f, 0, 0.0f, "dry"},
  };
  for (const row& c : rows)
    EXPECT_NEAR(xshore_update_k(c.w, c.wsum, c.dsum, c.src, c.cd, c.bf, c.wet), c.expect, 1e-6f * c.expect + 1e-9f)
        << c.what;
}

// The boundary routines work on the system they are handed and on nothing else of it: on copies of
// flow_def's arrays they give, bit for bit, what they give on flow_def's own, which stay untouched. The
// channel has a flux string on its west edge, a water-level string on its east edge, a dry cell (wall
// friction beside it) and flows through every face, so each kind of row is written.
TEST_F(test_bnd_conditions, boundary_terms_go_into_the_system_given) {
  test_channel(4, 10.0f, 2.0f);
  fric_def.rough.allocate(geo_def.ncellsD);
  fric_def.rough.fill(0.01f);
  flow_def.hk.fill(2.0f);
  flow_def.visk.fill(0.5f);
  flow_def.iwet(test_cell(3, 2)) = 0;
  for (int m = 1; m <= geo_def.ncellsD; ++m) {
    const float x = static_cast<float>(m);
    flow_def.u(m) = 0.01f * x;
    flow_def.v(m) = -0.02f * x;
    flow_def.p(m) = 0.1f * x;
    flow_def.pp(m) = 0.0f;
    flow_def.su(m) = 0.5f * x;
    flow_def.sv(m) = -0.5f * x;
    flow_def.sp(m) = -x;
    for (int k = 1; k <= geo_def.ncface(m); ++k) {
      flow_def.acoef(k, m) = 1.0f + 0.1f * static_cast<float>(k);
      flow_def.flux(k, m) = (k % 2 == 0 ? 1.0f : -1.0f) * 0.3f * static_cast<float>(k);
    }
  }
  flux_alloc();
  multiwse_alloc();
  flux_bnd_type& west = bnd_def.fluxbnd(1);
  multiwse_bnd_type& east = bnd_def.multiwsebnd(1);
  test_row(1, 2, 4, west.cells, west.faces);
  west.ncells = 1;
  east.ncells = 3;
  east.cells.allocate(3);
  east.faces.allocate(3);
  east.wsebnd.allocate(3);
  for (int j = 1; j <= 3; ++j) {
    east.cells(j) = test_cell(4, j);
    east.faces(j) = 2;
    east.wsebnd(j) = 0.1f * static_cast<float>(j);
  }

  flow_def_t& f = flow_def;
  struct fields {
    array2<float> acoef;
    array1<float> su, sv, sp, spu, spv, u, v, pp;
  };
  const auto keep = [&f] {
    fields c;
    c.acoef = f.acoef;
    c.su = f.su, c.sv = f.sv, c.sp = f.sp, c.spu = f.spu, c.spv = f.spv, c.u = f.u, c.v = f.v, c.pp = f.pp;
    return c;
  };
  const auto same = [](const auto& a, const auto& b) { return std::equal(a.begin(), a.end(), b.begin()); };
  const auto all_same = [&same](const fields& a, const fields& b) {
    return same(a.acoef, b.acoef) && same(a.su, b.su) && same(a.sv, b.sv) && same(a.sp, b.sp) &&
           same(a.spu, b.spu) && same(a.spv, b.spv) && same(a.u, b.u) && same(a.v, b.v) && same(a.pp, b.pp);
  };
  const fields before = keep();
  const auto restore = [&f, &before] {
    f.acoef = before.acoef;
    f.su = before.su, f.sv = before.sv, f.sp = before.sp, f.spu = before.spu, f.spv = before.spv;
    f.u = before.u, f.v = before.v, f.pp = before.pp;
  };

  // The momentum system (the step assembles the pressure correction afresh before its boundary terms).
  fields copy = keep();
  bound_uv({copy.acoef.view(), copy.su.view(), copy.sv.view(), copy.sp.view(), copy.spu.view(), copy.spv.view(),
            copy.u.view(), copy.v.view(), f.su0u.view(), f.su0v.view(), f.sp0uv.view()});
  EXPECT_TRUE(all_same(keep(), before));
  EXPECT_FALSE(all_same(copy, before));
  bound_uv(flow_uv_system());
  EXPECT_TRUE(all_same(keep(), copy));

  restore();
  copy = keep();
  bound_pp({copy.acoef.view(), copy.su.view(), copy.sp.view(), copy.pp.view()});
  EXPECT_TRUE(all_same(keep(), before));
  EXPECT_FALSE(all_same(copy, before));
  bound_pp(flow_pp_system());
  EXPECT_TRUE(all_same(keep(), copy));
}

// Water-level faces: the ghost velocity is the face-flux velocity along the normal, fixed in the row of
// the normal component; the tangential ghost value is the depth-ratio copy, floored at the minimum depth
// behind a ghost of no depth. Water-level-and-velocity faces fix the prescribed velocity at inflow only; a
// face without flow is released. The pressure correction ties the ghost to the imposed level.
TEST_F(test_bnd_conditions, water_level_faces_in_the_momentum_and_pressure_systems) {
  test_channel(3, 10.0f, 2.0f);
  for (array2<float>* a : {&flow_def.visk, &flow_def.hk, &flow_def.flux, &flow_def.acoef}) a->fill(0.0f);
  flow_def.hk.fill(2.0f);
  flow_def.su.fill(0.0f);
  flow_def.sv.fill(0.0f);
  flow_def.sp.fill(0.0f);
  array1<int> cells, faces;
  test_row(1, 2, 4, cells, faces);  // the west face of the middle row's first cell
  const int i = cells(1), g = ghost(i, 4);
  flow_def.v(i) = 0.3f;
  flow_def.h(g) = 0.0f;
  flow_def.flux(4, i) = -4.0f;  // inflow of 4 m^3/s through a face of 10 m x 2 m
  flow_def.visk(4, i) = 0.5f;
  const float a = 0.5f * 2.0f * geo_def.dsxy(4, i) + 4.0f;
  bnd_vel_openwse(flow_uv_system(), 1, cells, faces);
  EXPECT_FLOAT_EQ(flow_def.u(g), 0.2f);  // fnx = -1 times -4 / 20
  EXPECT_FLOAT_EQ(flow_def.v(g), 0.3f * 2.0f / flow_def.hmin);
  EXPECT_FLOAT_EQ(flow_def.su(i), a * 0.2f);
  EXPECT_EQ(flow_def.sv(i), 0.0f);
  EXPECT_FLOAT_EQ(flow_def.sp(i), -a);
  EXPECT_EQ(flow_def.acoef(4, i), 0.0f);

  array1<float> ub, vb;
  ub.allocate(1);
  vb.allocate(1);
  ub(1) = 0.7f;
  vb(1) = -0.1f;
  flow_def.su(i) = flow_def.sv(i) = flow_def.sp(i) = 0.0f;
  bnd_vel_openwsevel(flow_uv_system(), 1, cells, faces, ub, vb);
  EXPECT_EQ(flow_def.u(g), 0.7f);
  EXPECT_FLOAT_EQ(flow_def.sv(i), -a * 0.1f);
  flow_def.flux(4, i) = 0.0f;
  flow_def.su(i) = flow_def.sv(i) = flow_def.sp(i) = 0.0f;
  flow_def.acoef(4, i) = 1.0f;
  flow_def.h(g) = 4.0f;
  bnd_vel_openwsevel(flow_uv_system(), 1, cells, faces, ub, vb);
  EXPECT_FLOAT_EQ(flow_def.v(g), 0.15f);
  EXPECT_EQ(flow_def.sp(i), 0.0f);
  EXPECT_EQ(flow_def.acoef(4, i), 0.0f);

  array1<float> wse;
  wse.allocate(1);
  wse(1) = 0.4f;
  flow_def.acoef(4, i) = 2.5f;
  flow_def.p(g) = 1.0f;
  bnd_pp(flow_pp_system(), 1, cells, faces, wse);
  EXPECT_FLOAT_EQ(flow_def.pp(g), flow_def.grav * 0.4f - 1.0f);
  EXPECT_FLOAT_EQ(flow_def.su(i), 2.5f * flow_def.pp(g));
  EXPECT_EQ(flow_def.sp(i), -2.5f);
  EXPECT_EQ(flow_def.acoef(4, i), 0.0f);
}

// Single water-level strings: without damping, or at an outflow face, they treat a face exactly as the
// other water-level strings do.
TEST_F(test_bnd_conditions, single_level_faces_without_damping_are_plain_level_faces) {
  test_channel(3, 10.0f, 2.0f);
  flow_def.hk.fill(2.0f);
  flow_def.visk.fill(0.5f);
  array1<int> cells, faces;
  test_row(1, 2, 2, cells, faces);  // the east face of the middle row's first cell
  const int i = cells(1), g = ghost(i, 2);
  auto rows = [&](bool single, float veldamp, float flux) {
    bnd_def.veldamp = veldamp;
    flow_def.flux(2, i) = flux;
    flow_def.acoef(2, i) = 1.0f;
    flow_def.su(i) = flow_def.sv(i) = flow_def.sp(i) = 0.0f;
    flow_def.u(i) = 0.2f;
    flow_def.v(i) = 0.1f;
    if (single)
      bnd_vel_openwse_test(flow_uv_system(), 1, cells, faces);
    else
      bnd_vel_openwse(flow_uv_system(), 1, cells, faces);
    return std::vector<float>{flow_def.u(g), flow_def.v(g), flow_def.su(i), flow_def.sv(i), flow_def.sp(i),
                              flow_def.acoef(2, i)};
  };
  for (const float flux : {-3.0f, 0.0f, 3.0f}) EXPECT_EQ(rows(true, 0.0f, flux), rows(false, 0.0f, flux)) << flux;
  EXPECT_EQ(rows(true, 5.0f, 3.0f), rows(false, 0.0f, 3.0f));
  bnd_def.veldamp = 0.0f;
}

// The face fluxes of a flux string follow its ghost velocities on both sides of the face; a dry cell
// passes nothing.
TEST_F(test_bnd_conditions, prescribed_faces_take_their_fluxes_from_the_ghost_velocities) {
  test_channel(3, 10.0f, 2.0f);
  flow_def.hk.fill(2.0f);
  flow_def.flux.fill(0.0f);
  bnd_default();
  flux_alloc();
  flux_bnd_type& r = bnd_def.fluxbnd(1);
  r.ncells = 3;
  r.cells.allocate(3);
  r.faces.allocate(3);
  for (int j = 1; j <= 3; ++j) {
    r.cells(j) = test_cell(1, j);
    r.faces(j) = 4;
    flow_def.u(ghost(r.cells(j), 4)) = 0.5f;
  }
  flow_def.iwet(r.cells(3)) = 0;
  bndflux();
  for (int j = 1; j <= 3; ++j) {
    const int i = r.cells(j), g = ghost(i, 4);
    const float expect = j < 3 ? -10.0f : 0.0f;  // 10 m x 2 m x 0.5 m/s inward
    EXPECT_FLOAT_EQ(flow_def.flux(4, i), expect) << j;
    EXPECT_EQ(flow_def.flux(geo_def.face2face(4, i), g), -flow_def.flux(4, i)) << j;
  }
}


// The alternative treatments, which the flow step does not call. bound_p imposes the level on the pressure
// itself: the ghost takes p = g w and h = w - zb (negative below its bed), the face coefficient moves into
// the sources (su + a g w, sp - a) and the ghost's correction is left alone; a face met again finds its
// coefficient gone and adds nothing, its ghost taking the later level. Flux faces only lose their
// coefficient. With the set-up switch on, the ghosts take the adjusted levels, whose steps along a
// north-south string are the two-cell set-up along y, dy tau / (g h) under a uniform wind stress tau.
TEST_F(test_bnd_conditions, alternative_treatment_imposes_the_level_on_the_pressure) {
  test_channel(4, 10.0f, 2.0f);
  flow_def_t& f = flow_def;
  const float grav = f.grav;
  f.pp.fill(0.25f);
  const flux_bnd_type& west = test_west_flux();
  singlewse_alloc();
  singlewse_bnd_type& east = bnd_def.singlewsebnd(1);
  const float w[] = {0.1f, 0.2f, -2.5f};  // the last below the ghost's bed at -2 m
  test_east_levels(east, w);
  east.wseadjust = false;

  bound_p();
  // The face of row 2 once more, at another level.
  array1<int> cells, faces;
  test_row(1, 2, 2, cells, faces);
  cells(1) = east.cells(2);
  array1<float> again;
  again.allocate(1);
  again(1) = 0.7f;
  bnd_p(1, cells, faces, again);
  EXPECT_EQ(f.acoef(4, west.cells(1)), 0.0f);
  EXPECT_EQ(f.su(west.cells(1)), 0.5f);
  EXPECT_EQ(f.sp(west.cells(1)), -1.0f);
  for (int j = 1; j <= 3; ++j) {
    const int i = east.cells(j), g = ghost(i, 2);
    const float level = j == 2 ? 0.7f : w[j - 1];
    EXPECT_EQ(f.p(g), grav * level) << j;
    EXPECT_EQ(f.h(g), level + 2.0f) << j;
    EXPECT_EQ(f.acoef(2, i), 0.0f) << j;
    EXPECT_EQ(f.sp(i), -3.0f) << j;                                 // once only
    EXPECT_EQ(f.su(i), 0.5f + 2.0f * (grav * w[j - 1])) << j;      // the first level's source
    EXPECT_EQ(f.pp(g), 0.25f) << j;
  }
  EXPECT_LT(f.h(ghost(east.cells(3), 2)), 0.0f);
  EXPECT_EQ(east.wsebnd(1), 0.1f);

  // The set-up switch on, a wind stress of 1e-3 m^2/s^2 toward the north: the middle cell keeps its level,
  // each step is the set-up along y.
  f.acoef.fill(2.0f);
  east.wseadjust = true;
  east.wsebnd.fill(0.1f);
  met_def.windcurve = true;
  met_def.tauwindycurve = 1.0e-3f;
  const double step = 10.0 * 1.0e-3 / (static_cast<double>(grav) * 2.0);
  for (int j = 2; j <= 3; ++j)
    EXPECT_TRUE(test_close(wsesetupy(east.cells(j), east.cells(j - 1)), step, 0.0, 1e-6)) << j;
  bound_p();
  ASSERT_EQ(east.wseadj.size(), 3);
  for (int j = 1; j <= 3; ++j) {
    EXPECT_TRUE(test_close(east.wseadj(j), 0.1 + step * (j - 1), 3e-8)) << j;  // the middle cell is the first
    EXPECT_EQ(f.p(ghost(east.cells(j), 2)), grav * east.wseadj(j)) << j;
    EXPECT_EQ(east.wsebnd(j), 0.1f) << j;
  }
}

// The two-cell set-up functions: zero from a cell to itself, antisymmetric, zero without forcing (a
// flow-only run with no wind or pressure), and the trapezoid step (y_i - y_j)(F_i + F_j)/((h_i + h_j) g)
// with the forcing and the depth of each cell, along y as along x.
TEST_F(test_bnd_conditions, two_cell_set_up_along_x_and_y) {
  test_channel(3, 10.0f, 2.0f);
  zefrin_def.noptset = optset_flow_only;
  const int a = test_cell(2, 1), b = test_cell(2, 3), c = test_cell(3, 2);
  for (const int i : {a, b}) {
    EXPECT_EQ(wsesetupy(i, b), 0.0f);
    EXPECT_EQ(wsesetupx(i, c), 0.0f);
  }
  met_def.windcurve = true;
  met_def.tauwindxcurve = 3.0e-4f;
  met_def.tauwindycurve = -2.0e-4f;
  flow_def.h(a) = 1.0f;
  flow_def.h(b) = 4.0f;
  const double g = flow_def.grav;
  EXPECT_EQ(wsesetupy(a, a), 0.0f);
  EXPECT_EQ(wsesetupy(a, b), -wsesetupy(b, a));
  EXPECT_TRUE(test_close(wsesetupy(a, b), (5.0 - 25.0) * (2 * -2.0e-4) / (5.0 * g), 0.0, 1e-6));
  EXPECT_TRUE(test_close(wsesetupx(c, a), (25.0 - 15.0) * (2 * 3.0e-4) / (3.0 * g), 0.0, 1e-6));
  zefrin_def.noptset = optset_inline_waves;
}

// The ghost state of the open strings from their levels, the linear system untouched: a flux face's ghost
// takes the cell's depth over its own bed; a level face's ghost the level (g w, w, w - zb, negative below
// its bed) and the normal velocity of the face flux, outward; a face of no depth gives a finite velocity.
TEST_F(test_bnd_conditions, alternative_treatment_sets_the_ghost_state_only) {
  test_channel(4, 10.0f, 2.0f);
  flow_def_t& f = flow_def;
  f.hk.fill(2.0f);
  const flux_bnd_type& west = test_west_flux();
  multiwse_alloc();
  const int wi = west.cells(1), wg = ghost(wi, 4);
  f.h(wi) = 1.5f;
  geo_def.zb(wg) = -1.0f;
  f.u(wg) = 0.3f;
  f.p(wg) = 7.0f;
  multiwse_bnd_type& east = bnd_def.multiwsebnd(1);
  const float w[] = {0.1f, 0.2f, -2.5f};
  test_east_levels(east, w);
  const float flux[] = {3.0f, -2.0f, 0.0f};
  for (int j = 1; j <= 3; ++j) f.flux(2, east.cells(j)) = flux[j - 1];
  bound_wse();
  // The face of row 2 once more, now of no depth.
  f.hk(2, east.cells(2)) = 0.0f;
  array1<int> cells, faces;
  test_row(1, 2, 2, cells, faces);
  cells(1) = east.cells(2);
  array1<float> level;
  level.allocate(1);
  level(1) = w[1];
  bnd_wse(1, cells, faces, level);
  EXPECT_EQ(f.h(wg), 1.5f);
  EXPECT_EQ(f.eta(wg), -1.0f + 1.5f);
  EXPECT_EQ(f.u(wg), 0.3f);
  EXPECT_EQ(f.p(wg), 7.0f);
  for (int j = 1; j <= 3; ++j) {
    const int i = east.cells(j), g = ghost(i, 2);
    EXPECT_EQ(f.p(g), w[j - 1] * f.grav) << j;
    EXPECT_EQ(f.eta(g), w[j - 1]) << j;
    EXPECT_EQ(f.h(g), w[j - 1] + 2.0f) << j;
    const float depth = j == 2 ? f.hmin : 2.0f;
    EXPECT_FLOAT_EQ(f.u(g), flux[j - 1] / (10.0f * depth)) << j;
    EXPECT_EQ(f.v(g), 0.0f) << j;
    EXPECT_EQ(f.acoef(2, i), 2.0f) << j;
    EXPECT_EQ(f.su(i), 0.5f) << j;
    EXPECT_EQ(f.sp(i), -1.0f) << j;
  }
}

// The per-string ghost helpers: the pressure copied and the depth of the cell's level over the ghost's bed,
// at least the minimum depth; the velocities by the depth ratio h(i)/h(ghost), 0 behind a dry cell and
// finite behind a ghost of no depth.
TEST_F(test_bnd_conditions, ghost_extrapolation_of_level_depth_and_velocity) {
  test_channel(3, 10.0f, 2.0f);
  flow_def_t& f = flow_def;
  array1<int> cells, faces;
  test_row(3, 1, 3, cells, faces);  // the south faces of row 1
  const float level[] = {0.3f, -0.4f, 0.0f};
  const float ghostbed[] = {-2.0f, 0.5f, -1.0f};  // the second ghost's bed above the level
  for (int j = 1; j <= 3; ++j) {
    const int i = cells(j), g = ghost(i, 3);
    f.p(i) = f.grav * level[j - 1];
    geo_def.zb(g) = ghostbed[j - 1];
  }
  bndpresdepxtrap(3, cells, faces);
  for (int j = 1; j <= 3; ++j) {
    const int i = cells(j), g = ghost(i, 3);
    EXPECT_EQ(f.p(g), f.p(i)) << j;
    EXPECT_FLOAT_EQ(f.h(g), std::max(f.hmin, level[j - 1] - ghostbed[j - 1])) << j;
  }
  EXPECT_EQ(f.h(ghost(cells(2), 3)), f.hmin);

  const float hg[] = {4.0f, 1.0f, 0.0f};
  for (int j = 1; j <= 3; ++j) {
    const int i = cells(j);
    f.h(i) = 2.0f;
    f.u(i) = 0.2f;
    f.v(i) = -0.6f;
    f.h(ghost(i, 3)) = hg[j - 1];
  }
  f.iwet(cells(2)) = 0;
  bndvelxtrap(3, cells, faces);
  EXPECT_FLOAT_EQ(f.u(ghost(cells(1), 3)), 0.1f);
  EXPECT_FLOAT_EQ(f.v(ghost(cells(1), 3)), -0.3f);
  EXPECT_EQ(f.u(ghost(cells(2), 3)), 0.0f);
  EXPECT_EQ(f.v(ghost(cells(2), 3)), 0.0f);
  EXPECT_FLOAT_EQ(f.u(ghost(cells(3), 3)), 0.2f * 2.0f / f.hmin);
}

}  // namespace
}  // namespace zefrin
