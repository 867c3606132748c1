// The explicit solver's open boundaries on a Cartesian grid: series interpolation, the levels imposed by
// water-level strings (ramp, modification, floor, constituent sums), the flux strings' sides, faces and
// unit discharges, the extrapolated boundary faces, and the strings set-up refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "boundaries/bnd_apply.h"
#include "boundaries/bnd_def.h"
#include "explicit/boundaries/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "test_exp_fixture.h"

namespace zefrin {

namespace {

// Grid-file id of column i, row j of an ni-wide grid.
int id(int ni, int i, int j) { return (j - 1) * ni + i; }

std::string level_block(int n, const std::string& value) {
  return "BOUNDARY_BEGIN\n CELLSTRING s.bid " + std::to_string(n) + "\n WSE_BEGIN\n  WSE_VALUE " + value +
         "\n WSE_END\nBOUNDARY_END\n";
}
std::string flux_block(int n, const std::string& value) {
  return "BOUNDARY_BEGIN\n CELLSTRING s.bid " + std::to_string(n) + "\n FLUX_BEGIN\n  FLUX_VALUE " + value +
         "\n  FLUX_UNITS m^3/s/boundary\n FLUX_END\nBOUNDARY_END\n";
}

}  // namespace

TEST(exp_series, interpolation_extrapolation_hold_and_cursor) {
  const float t[] = {0.0f, 1.0f, 3.0f};
  const float v[] = {1.0f, 2.0f, 6.0f};
  struct {
    float at;
    int cursor;
    float want;
    int cursor_after;
  } cases[] = {
      {0.5f, 1, 1.5f, 1},    // first interval
      {2.0f, 1, 4.0f, 2},    // the cursor moves on
      {-1.0f, 1, 0.0f, 1},   // before the first time: the first interval extrapolates
      {5.0f, 1, 6.0f, 2},    // past the last time: the last value holds
      {3.0f, 2, 6.0f, 2},    // the last time itself
      {0.5f, 2, 1.0f, 2},    // the cursor never moves back: the second interval extrapolates backwards
  };
  for (const auto& c : cases) {
    int k = c.cursor;
    EXPECT_FLOAT_EQ(exp_series_at(3, t, v, c.at, k), c.want) << c.at;
    EXPECT_EQ(k, c.cursor_after) << c.at;
  }
  int k = 1;
  EXPECT_FLOAT_EQ(exp_series_at(1, t, v, 7.0f, k), 1.0f);  // one point: a flat series
}

class test_exp_bnd : public test_exp {
 protected:
  void test_strings(int ni, int nj, const std::vector<std::vector<int>>& strings, const std::string& cards) {
    test_cart(ni, nj, 10.0, 10.0, [](int, int) { return 1.0; });
    test_write("s.bid", test_bid_text(strings));
    test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.125 m\n" + cards);
  }
  static int cell(int ni, int i, int j) { return geo_def.full2active(id(ni, i, j)); }
};

TEST_F(test_exp_bnd, flux_strings_take_their_side_faces_and_unit_discharge) {
  const int ni = 6;
  // West (a cell with a north ghost too), north, east (a corner cell with a north ghost), one corner cell.
  test_strings(ni, 3,
               {{id(ni, 1, 2), id(ni, 1, 3)},
                {id(ni, 2, 3), id(ni, 3, 3), id(ni, 4, 3)},
                {id(ni, 6, 2), id(ni, 6, 3)},
                {id(ni, 1, 1)}},
               flux_block(1, "60") + flux_block(2, "60") + flux_block(3, "-20") + flux_block(4, "5") +
                   "DURATION_RAMP 0 hrs\n");
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const geo_def_t& g = geo_def;
  ASSERT_EQ(x.nflux, 4);
  ASSERT_EQ(bnd_def.fluxbnd(4).ncells, 2);  // the corner cell once per open face
  struct {
    int sgn;
    bool ydir;
    int nfaces;
    float unit;
  } want[] = {{1, false, 2, 3.0f}, {-1, true, 3, 2.0f}, {-1, false, 2, -1.0f}, {1, true, 1, 0.5f}};
  for (int s = 1; s <= 4; ++s) {
    const exp_fluxdir_type& d = x.fluxdir(s);
    EXPECT_EQ(d.sgn, want[s - 1].sgn) << s;
    EXPECT_EQ(d.ydir, want[s - 1].ydir) << s;
    EXPECT_EQ(d.nfaces, want[s - 1].nfaces) << s;
    EXPECT_FLOAT_EQ(d.values(1), want[s - 1].unit) << s;
  }
  // West and south strings keep their own cells; north and east strings name the ghosts beyond.
  EXPECT_EQ(x.fluxdir(1).faces(2), cell(ni, 1, 3));
  EXPECT_EQ(x.fluxdir(2).faces(1), g.cell2cell(1, cell(ni, 2, 3)));
  EXPECT_EQ(x.fluxdir(3).faces(2), g.cell2cell(2, cell(ni, 6, 3)));
  EXPECT_EQ(x.fluxdir(4).faces(1), cell(ni, 1, 1));
  // The common records keep what they read.
  EXPECT_EQ(bnd_def.fluxbnd(2).cells(1), cell(ni, 2, 3));
  EXPECT_FLOAT_EQ(bnd_def.fluxbnd(1).qconst, 60.0f);

  zefrin_def.timehrs = 0.5f;
  zefrin_def.ramp = 0.5f;
  update_q_bc();
  const exp_global_def_t& e = exp_global_def;
  EXPECT_FLOAT_EQ(e.qx(cell(ni, 1, 2)), 1.5f);
  EXPECT_FLOAT_EQ(e.qxnew(cell(ni, 1, 2)), 1.5f);
  EXPECT_FLOAT_EQ(e.qy(x.fluxdir(2).faces(3)), -1.0f);  // inflow from the north flows south
  EXPECT_FLOAT_EQ(e.qynew(x.fluxdir(2).faces(3)), -1.0f);
  EXPECT_FLOAT_EQ(e.qx(x.fluxdir(3).faces(1)), 0.5f);  // an outflow of 20 m^3/s through the east side
  EXPECT_FLOAT_EQ(e.qy(cell(ni, 1, 1)), 0.25f);
}

TEST_F(test_exp_bnd, rivers_wet_a_dry_bed_alike_through_west_and_east_faces) {
  const int ni = 6;
  test_cart(ni, 3, 10.0, 10.0, [](int, int) { return -0.5; });  // a dry bed 0.5 m above the zero level
  test_write("s.bid", test_bid_text({{id(ni, 1, 1), id(ni, 1, 2), id(ni, 1, 3)}, {id(ni, 6, 1), id(ni, 6, 2), id(ni, 6, 3)}}));
  test_setup("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.01 m\nDURATION_RAMP 0 hrs\n" +
             flux_block(1, "0.3") + flux_block(2, "0.3"));
  test_steps(200);
  const geo_def_t& g = geo_def;
  const double west = flow_def.eta(cell(ni, 1, 2)) - g.zb(cell(ni, 1, 2));
  const double east = flow_def.eta(cell(ni, 6, 2)) - g.zb(cell(ni, 6, 2));
  std::printf("depth at the west string %.5f m, at the east string %.5f m\n", west, east);
  EXPECT_GT(west, 0.01);
  EXPECT_NEAR(west, east, 1e-3 * east);
}

TEST_F(test_exp_bnd, level_strings_ramp_modification_and_floor) {
  const int ni = 5;
  test_strings(ni, 3, {{id(ni, 1, 1), id(ni, 1, 2), id(ni, 1, 3)}, {id(ni, 5, 1), id(ni, 5, 2), id(ni, 5, 3)}},
               level_block(1, "0.5") + "MODIFY_BC_CONSTANT 0.25\n");
  const geo_def_t& g = geo_def;
  const int a = cell(ni, 1, 1), b = cell(ni, 1, 2), c = cell(ni, 1, 3);
  // The east string as a harmonic string by hand: 0.2 cos(30 deg/h t - 0.5), unramped and unmodified.
  bnd_def_t& bd = bnd_def;
  bd.ntidal = 1;
  bd.tidalbnd.allocate(1);
  tidal_bnd_type& r = bd.tidalbnd(1);
  r.tidal = false;
  r.ncells = 3;
  r.cells = array1_of<int>("t.cells", 1, {cell(ni, 5, 1), cell(ni, 5, 2), cell(ni, 5, 3)});
  r.nconst = 1;
  r.amp = array1_of<float>("t.amp", 1, {0.2f});
  r.speed = array1_of<float>("t.speed", 1, {30.0f * 0.017453292f});
  r.phase = array1_of<float>("t.phase", 1, {0.5f});
  r.cphase.allocate(3, 1);
  r.cphase.fill(0.0f);
  r.dwse.allocate(3);
  r.dwse.fill(0.0f);
  geo_def.zb(b) = 0.5f;   // above the ramped level: zb + 0.5 drydep
  geo_def.zb(c) = 0.25f;  // the level lies exactly drydep above: imposed as it is
  zefrin_def.timehrs = 1.0f;
  zefrin_def.ramp = 0.5f;
  update_wse_bc();
  const float level = (0.5f + 0.25f) * 0.5f;
  EXPECT_EQ(flow_def.eta(a), level);
  EXPECT_EQ(exp_global_def.etanew(a), level);
  EXPECT_EQ(flow_def.eta(b), 0.5625f);
  EXPECT_EQ(exp_global_def.etanew(b), 0.5625f);
  EXPECT_EQ(flow_def.eta(c), level);
  const float tide = 0.2f * std::cos(30.0f * 0.017453292f - 0.5f);
  for (int j = 1; j <= 3; ++j) EXPECT_NEAR(flow_def.eta(r.cells(j)), tide, 1e-6f);
  EXPECT_EQ(flow_def.eta(r.cells(2)), tidal_level(r, 2, 1.0, 1.0 + zefrin_def.hrsofyear));
  // A pressure curve's inverse-barometer rise lifts the single and the tidal strings, unramped.
  met_def.prescurve = true;
  met_def.prescurvedz = 0.1f;
  update_wse_bc();
  EXPECT_EQ(flow_def.eta(a), level + 0.1f);
  EXPECT_NEAR(flow_def.eta(r.cells(1)), tide + 0.1f, 1e-6f);
  (void)g;
}

TEST_F(test_exp_bnd, multiple_strings_share_one_interval_and_modification_series) {
  const int ni = 4;
  test_strings(ni, 2, {}, "");
  // The modification series by hand as its card reads it, and a two-cell multiple string.
  exp_bndcond_def_t& x = exp_bndcond_def;
  x.modbc = true;
  x.imodbc = 1;
  x.modbctime = array1_of<float>("m.t", 1, {0.0f, 2.0f});
  x.modbcval = array1_of<float>("m.v", 1, {0.0f, 0.4f});
  bnd_def_t& bd = bnd_def;
  bd.nmultiwse = 1;
  bd.multiwsebnd.allocate(1);
  multiwse_bnd_type& r = bd.multiwsebnd(1);
  r.ncells = 2;
  r.cells = array1_of<int>("m.cells", 1, {cell(ni, 4, 1), cell(ni, 4, 2)});
  r.ntimes = 3;
  r.times = array1_of<float>("m.times", 1, {0.0f, 1.0f, 2.0f});
  r.values.allocate(3, 2);
  const float v[3][2] = {{0.0f, 1.0f}, {0.2f, 1.2f}, {0.6f, 0.8f}};
  for (int t = 1; t <= 3; ++t)
    for (int j = 1; j <= 2; ++j) r.values(t, j) = v[t - 1][j - 1];
  zefrin_def.ramp = 1.0f;
  zefrin_def.timehrs = 1.5f;
  update_wse_bc();
  EXPECT_EQ(r.inc, 2);
  EXPECT_FLOAT_EQ(flow_def.eta(r.cells(1)), 0.4f + 0.3f);
  EXPECT_FLOAT_EQ(flow_def.eta(r.cells(2)), 1.0f + 0.3f);
  zefrin_def.timehrs = 9.0f;  // past both series: their last values hold
  met_def.prescurve = true;    // a pressure curve's rise does not reach multiple strings
  met_def.prescurvedz = 0.1f;
  update_wse_bc();
  EXPECT_FLOAT_EQ(flow_def.eta(r.cells(2)), 0.8f + 0.4f);
}

TEST_F(test_exp_bnd, extrapolated_faces_lists_and_copy) {
  const int ni = 4;
  // A level string along the north edge, its east end a corner; with coefficient 0.5.
  test_strings(ni, 3, {{id(ni, 2, 3), id(ni, 3, 3), id(ni, 4, 3)}},
               level_block(1, "0") + "BOUND_ADVECTION_EXTRAP_COEFFIC 0.5\n");
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const geo_def_t& g = geo_def;
  EXPECT_EQ(x.nextn, 3);
  EXPECT_EQ(x.nexte, 1);
  EXPECT_EQ(x.nexts, 0);
  EXPECT_EQ(x.nextw, 0);
  const int k = cell(ni, 2, 3), m = cell(ni, 3, 3), corner = cell(ni, 4, 3);
  EXPECT_EQ(x.extn(1, 1), g.cell2cell(1, k));
  EXPECT_EQ(x.extn(1, 2), k);
  EXPECT_EQ(x.exte(1, 1), g.cell2cell(2, corner));
  EXPECT_EQ(x.exte(1, 2), corner);
  exp_global_def_t& e = exp_global_def;
  e.qy(k) = -2.0f;  // southward at a north boundary: inflow through the boundary, scaled
  e.vf(k) = -1.0f;
  e.qy(m) = 2.0f;  // outflow: copied as it is
  e.qx(corner) = -3.0f;  // westward at an east boundary: inflow
  update_q_and_u_extrapolations();
  EXPECT_FLOAT_EQ(e.qy(g.cell2cell(1, k)), -1.0f);
  EXPECT_FLOAT_EQ(e.qynew(g.cell2cell(1, k)), -1.0f);
  EXPECT_FLOAT_EQ(e.vf(g.cell2cell(1, k)), -0.5f);
  EXPECT_FLOAT_EQ(e.qy(g.cell2cell(1, m)), 2.0f);
  EXPECT_FLOAT_EQ(e.qx(g.cell2cell(2, corner)), -1.5f);
}

TEST_F(test_exp_bnd, strings_the_explicit_road_does_not_apply_stop_set_up) {
  const int ni = 4;
  test_cart(ni, 3, 10.0, 10.0, [](int, int) { return 1.0; });
  test_write("s.bid", test_bid_text({{id(ni, 1, 1), id(ni, 2, 1), id(ni, 3, 1)}}));
  test_write("r.xys", "XY 1 2\n0 0\n2 10\n");
  // The common set-up reads the strings; the explicit set-up stops.
  test_flow_imp::test_setup("SOLUTION_SCHEME EXPLICIT\nHYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\n"
                            "CROSS_SHORE_CELLSTRING s.bid 1\n");
  const std::string log = test_error_of([] { exp_setup_c(); });
  EXPECT_NE(log.find("Boundary string not applied by the explicit solver: cross-shore"), std::string::npos) << log;
  EXPECT_NE(log.find("Boundary ID file: "), std::string::npos) << log;
  test_reset_keeping_log();
  test_flow_imp::test_setup("SOLUTION_SCHEME EXPLICIT\nHYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nBOUNDARY_BEGIN\n"
                            " CELLSTRING s.bid 1\n FLUX_BEGIN\n  STAGE_FLOW_CURVE r.xys\n FLUX_END\nBOUNDARY_END\n");
  const std::string rating = test_error_of([] { exp_setup_c(); });
  EXPECT_NE(rating.find("Stage-discharge flux string not applied by the explicit solver"), std::string::npos) << rating;
  // The nested and tidal-database kinds, their records as the common set-up leaves them (their inputs are
  // parent runs and databases): each names its kind and the first string of it.
  auto one = [](auto& records) {
    records.allocate(1);
    records(1).bidfile = "k.bid";
    records(1).idnum = 3;
  };
  struct {
    const char* kind;
    std::function<void(bnd_def_t&)> add;
  } kinds[] = {
      {"nested water level", [one](bnd_def_t& b) { b.nnestwse = 1; one(b.nestwsebnd); }},
      {"nested water level and velocity", [one](bnd_def_t& b) { b.nnestwsevel = 1; one(b.nestwsevelbnd); }},
      {"tidal-database water level", [one](bnd_def_t& b) { b.ntdbwse = 1; one(b.tdbwsebnd); }},
      {"tidal-database water level and velocity", [one](bnd_def_t& b) { b.ntdbwsevel = 1; one(b.tdbwsevelbnd); }},
  };
  for (const auto& k : kinds) {
    test_reset_keeping_log();
    k.add(bnd_def);
    const std::string text = test_error_of([] { exp_check_boundaries(); });
    EXPECT_NE(text.find(std::string("ERROR: Boundary string not applied by the explicit solver: ") + k.kind + "\n"),
              std::string::npos) << text;
    EXPECT_NE(text.find("  Boundary ID file: k.bid, string 3"), std::string::npos) << text;
  }
}

}  // namespace zefrin
