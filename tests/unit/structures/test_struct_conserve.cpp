// Water through structures in the flow step: what the pressure correction lets a structure take from one
// side is what it gives the other, two basins joined by a weir and a culvert keep their water, and the
// discharges the structures log are the water that left the upper basin.
#include <cmath>
#include <string>
#include <vector>

#include "flow/flow_system.h"
#include "main/zefrin_def.h"
#include "flow_step/test_flow_imp_fixture.h"
#include "structures/struct_def.h"

namespace zefrin {
namespace {

// Stored water sum(A eta) of the wet active cells, m^3 (a method-1 weir cell is dry).
double water() {
  double v = 0.0;
  for (int i = 1; i <= geo_def.ncells; ++i)
    if (flow_def.iwet(i) == 1)
      v += static_cast<double>(flow_def.p(i) * flow_def.gravinv) * static_cast<double>(geo_def.areap(i));
  return v;
}

// A row of three cells of 10 m: a weir on cell 2 (sea side east) and a culvert from cell 1 to cell 3, their
// discharges and derivatives set by hand (weir 0.2 m^2/s, 1.5 and -1.2 m/s; culvert 0.5 m^3/s, 3 and
// -3 m^2/s). The culvert ends' pressure-correction rows hold the other end's correction as it stood at
// assembly, so the water cell 1 gives and cell 3 receives differ; after the settlement
// both have exchanged, per structure, the discharge linearised in the corrections of both. A correction that
// the level update rounds away has moved no water and settles nothing.
TEST_F(test_flow_imp, settlement_gives_both_sides_of_a_structure_one_discharge) {
  test_write_cart(3, 1, 10.0, 10.0, [](int, int) { return 2.0; });
  test_setup("HYDRO_TIMESTEP 30.0 sec\nWEIR 1 1 2 1.0 2 1 0.5443 0.5443 0.5 1\n"
             "CULVERT 1 1 3 2 0 1.0 1.0 -1.5 -1.5 20.0 0.5 0.5 0.5 0.5 0.04 0.02 90.0 270.0\n");
  struct_def_t& s = struct_def;
  flow_def_t& f = flow_def;
  const double g = f.grav, dt = 30.0, area = 100.0, w = 10.0;
  const float level = f.grav;  // 1 m
  // One correction: the culvert ends' corrections at assembly (lag) and as solved (pp); the settlement's
  // level changes as volumes over the step (m^3/s).
  auto correct = [&](float lag1, float lag3, float pp1, float pp3, double& settle1, double& settle3) {
    f.p(1) = f.p(3) = level;
    f.iwet(1) = f.iwet(3) = 1;  // the weir's two sides wet (alone, the narrow-channel rule dries them)
    f.pp(1) = lag1;
    f.pp(3) = lag3;
    s.wrq(1) = 0.2f, s.wrdqup(1) = 1.5f, s.wrdqdn(1) = -1.2f;
    s.cvq(1) = 0.5f, s.cvdqbay(1) = 3.0f, s.cvdqsea(1) = -3.0f;
    struct_pp(flow_pp_system());
    f.pp(1) = pp1;
    f.pp(3) = pp3;
    struct_pp_balance(f.pp, f.p);
    struct_settle(f.p, f.h);
    settle1 = (f.p(1) - level) * area / (g * dt);
    settle3 = (f.p(3) - level) * area / (g * dt);
  };
  const float lag1 = -2.0e-3f, lag3 = -1.0e-3f, pp1 = 4.0e-3f, pp3 = -3.0e-3f;
  double settle1 = 0.0, settle3 = 0.0;
  correct(lag1, lag3, pp1, pp3, settle1, settle3);
  // The corrections as the update makes them (4-byte levels).
  const double m1 = (level + pp1) - level, m3 = (level + pp3) - level;
  // The weir's rows hold both sides' derivatives (through the weir cell's row); the culvert ends' rows the
  // other end's correction as estimated.
  const double weir = (0.2 + (1.5 * m1 - 1.2 * m3) / g) * w;
  const double took1 = weir + 0.5 + (3.0 * m1 - 3.0 * lag3) / g;
  const double gave3 = weir + 0.5 + (3.0 * lag1 - 3.0 * m3) / g;
  const double both = (0.2 + (1.5 * m1 - 1.2 * m3) / g) * w + 0.5 + (3.0 * m1 - 3.0 * m3) / g;
  EXPECT_GT(std::fabs(took1 - gave3), 1e-3);
  EXPECT_NEAR(took1 - settle1, both, 1e-6);
  EXPECT_NEAR(gave3 + settle3, both, 1e-6);
  EXPECT_FLOAT_EQ(f.h(1), f.p(1) * f.gravinv - geo_def.zb(1));
  // Corrections far below the levels' last digit.
  correct(2.0e-9f, -1.0e-9f, 4.0e-9f, -3.0e-9f, settle1, settle3);
  EXPECT_EQ(f.p(1), level);
  EXPECT_EQ(f.p(3), level);
}

// The same row with a method-1 gate on cell 2 (sea side east) and a culvert from cell 1 to cell 3, both
// passing a little water seaward (gate 0.01 m^2/s, derivatives 1.5 and -1.5 m/s; culvert 0.01 m^3/s, 3
// and -3 m^2/s), while the correction lowers the bay by 5 cm and raises the sea by 5 cm: linearised, the
// two would send water back to the bay. A gate open on the ebb only and a culvert with a flap gate move
// none of it: what the two sides' rows exchanged is given back to each, so the bay gives and the sea
// receives nothing, and the files record nothing. A gate open both ways and a culvert without a flap pass
// the linearised discharge back.
TEST_F(test_flow_imp, one_way_structures_move_no_water_back) {
  struct kind {
    int optype;  // of the gate: 3 on the ebb only, 4 always open
    int flap;    // of the culvert
  };
  for (const kind& k : {kind{3, 1}, kind{4, 0}}) {
    SCOPED_TRACE(k.optype);
    test_reset_keeping_log();
    test_write_cart(3, 1, 10.0, 10.0, [](int, int) { return 2.0; });
    test_setup("HYDRO_TIMESTEP 30.0 sec\nTIDE_GATE 1 1 2 1.0 2 0.6 0.6 0.5 -2.0 1\nTIDE_GATE_OPERATION_SCHEDULE " +
               std::to_string(k.optype) + " 0\nCULVERT 1 1 3 2 " + std::to_string(k.flap) +
               " 1.0 1.0 -1.5 -1.5 20.0 0.5 0.5 0.5 0.5 0.04 0.02 90.0 270.0\n");
    struct_def_t& s = struct_def;
    flow_def_t& f = flow_def;
    const double g = f.grav, dt = 30.0, area = 100.0, w = 10.0;
    const float level = f.grav;
    f.p(1) = f.p(3) = level;
    f.iwet(1) = f.iwet(3) = 1;
    s.tgopen(1) = 1;
    f.pp(1) = f.pp(3) = 0.0f;  // the culvert ends' estimates of each other's correction at assembly
    s.tgq(1) = 0.01f, s.tgdqup(1) = 1.5f, s.tgdqdn(1) = -1.5f;
    s.cvq(1) = 0.01f, s.cvdqbay(1) = 3.0f, s.cvdqsea(1) = -3.0f;
    struct_pp(flow_pp_system());
    const float pp1 = -0.05f * f.grav, pp3 = 0.05f * f.grav;
    f.pp(1) = pp1;
    f.pp(3) = pp3;
    struct_pp_balance(f.pp, f.p);
    struct_settle(f.p, f.h);
    const double settle1 = (f.p(1) - level) * area / (g * dt), settle3 = (f.p(3) - level) * area / (g * dt);
    const double m1 = (level + pp1) - level, m3 = (level + pp3) - level;
    // What the rows exchanged: the gate's discharge linearised in both sides (its cell's row carries the
    // coupling), the culvert's in each end's own correction and the other end's estimate (0).
    const double gate = (0.01 + (1.5 * m1 - 1.5 * m3) / g) * w;
    const double took1 = gate + 0.01 + 3.0 * m1 / g, gave3 = gate + 0.01 - 3.0 * m3 / g;
    const double culvert = 0.01 + (3.0 * m1 - 3.0 * m3) / g;
    ASSERT_LT(gate, -0.1);
    ASSERT_LT(culvert, -0.02);
    const bool one_way = k.optype == 3;
    EXPECT_NEAR(took1 - settle1, one_way ? 0.0 : gate + culvert, 1e-6);
    EXPECT_NEAR(gave3 + settle3, one_way ? 0.0 : gate + culvert, 1e-6);
    EXPECT_NEAR(s.tgqmoved[0] * w, one_way ? 0.0 : gate, 1e-6);
    EXPECT_NEAR(s.cvqmoved[0], one_way ? 0.0 : culvert, 1e-6);
  }
}

// A basin of 6 x 8 cells of 10 m (bed -2 m) south of a dam row whose only active cell, column 3, holds a
// method-1 weir (sea side south, crest +0.5 m), and a reservoir of 6 x 2 cells north of it; a 1 x 1 m box
// culvert (inverts -1.5 m) joins the reservoir's cell (1, 10) to the basin's cell (1, 8). The reservoir
// starts 4 mm above the basin, at +1 m, all at rest; 300 steps of 30 s, closed otherwise. At heads of a few
// millimetres the culvert's outer iterations do not settle (its ends swing about equal levels), and with
// each side's pressure-correction row holding only its own level's derivative the two sides saw different
// discharges: the basins gained 2.81 m^3 (the culvert alone 0.79, the weir alone 0.0044). Settled, the
// largest departure was 0.083 m^3 (1.4e-5 of the water) while the pressure correction's storage coefficient
// was rounded apart for the old and the new level; rounded once, it is 8.6e-4 m^3 (1.4e-7 of the water; the
// culvert alone 1.0e-3, the weir alone 8.6e-4): the rounding of 4-byte levels.
// label: simulation
TEST_F(test_flow_imp, basins_joined_by_a_weir_and_a_culvert_keep_their_water) {
  constexpr int ni = 6, nbasin = 8, nres = 2;
  auto id = [](int i, int j) { return std::to_string(i + (j - 1) * ni); };
  const std::string weir = "WEIR 1 1 " + id(3, nbasin + 1) + " 1.0 3 1 0.5443 0.5443 0.5 1\n";
  const std::string culvert = "CULVERT 1 " + id(1, nbasin + 2) + " " + id(1, nbasin) +
                              " 2 0 1.0 1.0 -1.5 -1.5 20.0 0.5 0.5 0.5 0.5 0.04 0.02 90.0 270.0\n";
  struct structures {
    const char* name;
    std::string cards;
    bool weir;
  };
  for (const structures& c : std::vector<structures>{
           {"weir", weir, true}, {"culvert", culvert, false}, {"weir and culvert", weir + culvert, true}}) {
    SCOPED_TRACE(c.name);
    test_reset_keeping_log();
    test_write_cart(ni, nbasin + 1 + nres, 10.0, 10.0,
                    [&c](int i, int j) { return j != nbasin + 1 || (c.weir && i == 3) ? 2.0 : -999.0; });
    test_setup("HYDRO_TIMESTEP 30.0 sec\nDURATION_RUN 3.0 hrs\nDURATION_RAMP 0.0 hrs\n" + c.cards);
    test_start_level([](double, double y) { return y > 10.0 * (nbasin + 1) ? 1.004 : 1.0; });
    const double start = water();
    double worst = 0.0;
    test_steps(300, [&](int) { worst = std::max(worst, std::fabs(water() - start)); });
    EXPECT_LT(worst, 3e-7 * start);
  }
}

// Two basins of 1 ha (10 x 10 cells of 10 m, bed -2 m), north at +0.504 m and south at +0.500 m, at rest,
// behind a dam row and joined by a 1 x 1 m box culvert from the north basin's cell (1, 12) to the south
// basin's cell (1, 10), and in the second set-up by a method-1 weir in the dam row's column 5 (crest 0 m):
// 1 h of 30 s steps. Each step the discharges the structures log (the culvert line, the weir's total) times
// the step are the water the north basin lost, and the water of both basins is kept.
//
// The 4-byte levels set the floor: a correction below half a unit in the last place of a level (5e-8 m at
// 0.5 m) is lost in the update, and near equal levels the whole basin's share of a step's discharge is of
// that size (1.3e-4 m^3 over 100 cells of 100 m^2 is 1.3e-8 m each). Measured: at most 3.1e-4 m^3 a step
// (culvert), 2.5e-4 (and weir); over the hour the water of both basins changes by 5.8e-4 and 9.7e-4 m^3.
// With the storage coefficient of the pressure correction rounded apart for the old and the new level, the
// basins lost 4.4e-4 m^3 in every step that moved water (0.023 and 0.027 m^3 over the hour) and the north
// basin's loss lay 2e-4 m^3 a step beyond the logged discharge.
TEST_F(test_flow_imp, culvert_basins_log_the_water_they_move) {
  constexpr int ni = 10, nj = 21, dam = 11;
  auto id = [](int i, int j) { return std::to_string(i + (j - 1) * ni); };
  for (const bool weir : {false, true}) {
    SCOPED_TRACE(weir ? "culvert and weir" : "culvert");
    test_reset_keeping_log();
    test_write_cart(ni, nj, 10.0, 10.0, [&](int i, int j) { return j != dam || (weir && i == 5) ? 2.0 : -999.0; });
    std::string cards = "HYDRO_TIMESTEP 30.0 sec\nDURATION_RUN 1.0 hrs\nDURATION_RAMP 0.0 hrs\nCULVERT 1 " +
                        id(1, dam + 1) + " " + id(1, dam - 1) +
                        " 2 0 1.0 1.0 -1.5 -1.5 20.0 0.5 0.5 0.5 0.5 0.04 0.02 270.0 90.0\n";
    if (weir) cards += "WEIR 1 1 " + id(5, dam) + " 1.0 3 1 0.5443 0.5443 0.0 1\n";
    test_setup(cards);
    const double ydam = 10.0 * dam;
    test_start_level([&](double, double y) { return y > ydam ? 0.504 : 0.5; });
    // The water of the basin north (or south) of the dam row, m^3, summed in 8 bytes from the levels.
    auto basin = [&](bool north) {
      double v = 0.0;
      for (int i = 1; i <= geo_def.ncells; ++i) {
        const double y = static_cast<double>(geo_def.y(i));
        if (north ? y > ydam : y < ydam - 10.0)
          v += static_cast<double>(flow_def.p(i)) / static_cast<double>(flow_def.grav) *
               static_cast<double>(geo_def.areap(i));
      }
      return v;
    };
    const double dt = static_cast<double>(zefrin_def.dtime);
    const double start = basin(true) + basin(false);
    double north = basin(true), gap = 0.0, moved = 0.0;
    test_steps(120, [&](int) {
      const struct_def_t& s = struct_def;
      double q = s.cvqmoved.empty() ? static_cast<double>(s.cvq(1)) : static_cast<double>(s.cvqmoved[0]);
      if (weir) q += static_cast<double>(s.wrflux(1));
      const double now = basin(true);
      gap = std::max(gap, std::fabs((north - now) - q * dt));
      moved += north - now;
      north = now;
    });
    // Settled at the common level: half the 4 mm of difference over 1 ha.
    EXPECT_NEAR(moved, 20.0, 0.01);
    EXPECT_LT(gap, 4e-4);
    EXPECT_LT(std::fabs(basin(true) + basin(false) - start), 2e-3);
  }
}

}  // namespace
}  // namespace zefrin
