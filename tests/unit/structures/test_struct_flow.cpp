// Discharges through structures, gate schedules, structures in the wetting and drying and in the flow's
// equations. Reference values are computed here from the hydraulic formulas (orifice, broad-crested weir,
// culvert energy balance), not taken from the code.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "flow/flow_state.h"
#include "flow/flow_system.h"
#include "structures/struct_lib.h"
#include "test_struct_fixture.h"
#include "utilities/fortran_format.h"

namespace zefrin {
namespace {

using struct_lib::culvert_flow_k;
using struct_lib::culvert_flow;
using struct_lib::culvert_shape;

constexpr float g = 9.81f;
constexpr float hmin = 0.05f;

// The box culvert of the checks: 1 x 1 m, 20 m, Darcy 0.04, entry and exit losses 0.5, inverts at 0.
culvert_shape box_culvert() {
  culvert_shape c;
  c.type = 2;
  c.width = c.height = 1.0f;
  c.radius = 0.5f;
  c.length = 20.0f;
  c.entrybay = c.exitbay = c.entrysea = c.exitsea = 0.5f;
  c.darcy = 0.04f;
  return c;
}

TEST(struct_discharge, gate_and_weir_on_prescribed_levels) {
  // Orifice: 0.6 * 0.5 m * sqrt(2 g 0.5 m); the derivative half of that over the level difference.
  const double q_gate = 0.6 * 0.5 * std::sqrt(2.0 * 9.81 * 0.5);
  EXPECT_TRUE(test_close(q_gate, 0.93963, 0.0, 1e-5));
  struct_lib::structure_flow r = struct_lib::gate_flow_k(1.0f, 0.5f, 1.0f, -1.0f, 0.5f, -1.0f, 1.0f, 0.6f, 0.3f, g);
  EXPECT_TRUE(test_close(r.q, q_gate, 0.0, 1e-5));
  EXPECT_TRUE(test_close(r.dqup, 0.5 * q_gate / 0.5, 0.0, 1e-5));
  EXPECT_TRUE(test_close(r.dqdn, -0.5 * q_gate / 0.5, 0.0, 1e-5));
  // Sea side higher: the reverse coefficient, a negative discharge.
  r = struct_lib::gate_flow_k(0.5f, 1.0f, 1.0f, -1.0f, 0.5f, -1.0f, 1.0f, 0.6f, 0.3f, g);
  EXPECT_TRUE(test_close(r.q, -0.5 * q_gate, 0.0, 1e-5));
  // A dry neighbour shuts the gate.
  r = struct_lib::gate_flow_k(1.0f, 0.5f, 0.0f, -1.0f, 0.5f, -1.0f, 1.0f, 0.6f, 0.3f, g);
  EXPECT_EQ(r.q, 0.0f);
  EXPECT_EQ(r.dqup, 0.0f);
  // Level sides: no discharge, and the slope of the law linear in the head there, 1.25 K / sqrt(0.01 m)
  // (not 0.5 Q / 1e-15).
  r = struct_lib::gate_flow_k(1.0f, 1.0f, 1.0f, -1.0f, 0.5f, -1.0f, 1.0f, 0.6f, 0.3f, g);
  EXPECT_EQ(r.q, 0.0f);
  const double kgate = 0.6 * 0.5 * std::sqrt(2.0 * 9.81);
  EXPECT_TRUE(test_close(r.dqup, 1.25 * kgate / 0.1, 0.0, 1e-5));

  // Broad-crested weir, H = 0.5 m: 0.6 sqrt(g) H^1.5; the submergence term exp(-8.5 dz / H) read back from
  // the downstream derivative -8.5 e F / H.
  const double f_weir = 0.6 * std::sqrt(9.81) * std::pow(0.5, 1.5);
  EXPECT_TRUE(test_close(f_weir, 0.66442, 0.0, 1e-5));
  const struct { float sea; double e; } weir_cases[] = {{0.0f, 4.14e-8}, {0.45f, 8.70e-5}};
  for (const auto& c : weir_cases) {
    r = struct_lib::weir_flow_k(1.0f, c.sea, 1.0f, 0.5f, 1.0f, 0.6f, 0.6f, std::sqrt(g));
    EXPECT_TRUE(test_close(r.q, f_weir * (1.0 - c.e), 0.0, 1e-5)) << c.sea;
    EXPECT_TRUE(test_close(-r.dqdn * 0.5 / (8.5 * f_weir), c.e, 0.0, 3e-3)) << c.sea;
  }
  // No head over the crest.
  r = struct_lib::weir_flow_k(0.4f, 0.0f, 1.0f, 0.5f, 1.0f, 0.6f, 0.6f, std::sqrt(g));
  EXPECT_EQ(r.q, 0.0f);
}

TEST(struct_discharge, derivatives_follow_the_discharge_at_every_head) {
  // The small-head law meets the root at 0.01 m with the same value and slope, and is odd and rising.
  const struct_lib::root_law at = struct_lib::head_root(struct_lib::small_head);
  EXPECT_TRUE(test_close(at.f, 0.1, 0.0, 1e-6));
  EXPECT_TRUE(test_close(at.df, 5.0, 0.0, 1e-5));
  // Central differences of the gate and the full culvert against their derivatives, from a tenth of a
  // millimetre to a metre of head, across the joint at 0.01 m.
  const culvert_shape box = box_culvert();
  for (const double dz : {1e-4, 1e-3, 0.005, 0.0099, 0.0101, 0.02, 0.3, 1.0}) {
    const float e = static_cast<float>(std::min(dz, 0.01) * 0.05);
    const float zs = 1.0f, zb = zs + static_cast<float>(dz);
    auto gate = [&](float bay) { return struct_lib::gate_flow_k(bay, zs, 1.0f, -1.0f, 0.5f, -1.0f, 1.0f, 0.6f, 0.3f, g); };
    const double dgate = (static_cast<double>(gate(zb + e).q) - gate(zb - e).q) / (2.0 * e);
    EXPECT_TRUE(test_close(gate(zb).dqup, dgate, 0.0, 2e-2)) << dz;
    EXPECT_TRUE(test_close(gate(zb).dqdn, -gate(zb).dqup, 0.0, 1e-6)) << dz;
    auto cv = [&](float bay) { return culvert_flow_k(box, 2.0f + (bay - zs), 2.0f, g, hmin); };
    const double dcv = (static_cast<double>(cv(zb + e).q) - cv(zb - e).q) / (2.0 * e);
    EXPECT_TRUE(test_close(cv(zb).dqbay, dcv, 0.0, 2e-2)) << dz;
  }
}

TEST(struct_discharge, culvert_regimes) {
  const culvert_shape box = box_culvert();
  // Full barrel: Kf = A sqrt(2 g / (ke + kx + f L / (4 R))), R = A / perimeter = 0.25 m.
  const double kf_full = std::sqrt(2.0 * 9.81 / (1.0 + 0.04 * 20.0 / (4.0 * 0.25)));
  EXPECT_TRUE(test_close(kf_full, 3.3015, 0.0, 1e-4));
  culvert_flow r = culvert_flow_k(box, 2.2f, 2.0f, g, hmin);
  EXPECT_TRUE(test_close(r.q, kf_full * std::sqrt(0.2), 0.0, 1e-4));
  EXPECT_TRUE(test_close(r.q, 1.4765, 0.0, 1e-4));
  EXPECT_TRUE(test_close(r.dqbay, -r.dqsea, 0.0, 1e-6));
  EXPECT_TRUE(r.relax);
  // Reverse flow: the same discharge, negative.
  r = culvert_flow_k(box, 2.0f, 2.2f, g, hmin);
  EXPECT_TRUE(test_close(r.q, -1.4765, 0.0, 1e-4));

  // Submerged inlet, free outlet: the head over the outlet crown, exit loss replaced by the velocity head.
  r = culvert_flow_k(box, 2.0f, 0.5f, g, hmin);
  EXPECT_TRUE(test_close(r.q, std::sqrt(2.0 * 9.81 / 2.3) * 1.0, 0.0, 1e-4));
  EXPECT_TRUE(test_close(r.q, 2.9207, 0.0, 1e-4));
  EXPECT_EQ(r.dqsea, 0.0f);

  // Part full with a free outfall: critical flow, the broad-crested weir (2/3)^1.5 sqrt(g) b H^1.5 within
  // 0.05 % (the 0.6666 of the depth rule against 2/3).
  r = culvert_flow_k(box, 0.9f, -1.0f, g, hmin);
  EXPECT_TRUE(test_close(r.q, 1.45545, 0.0, 2e-5));
  const double broad = std::pow(2.0 / 3.0, 1.5) * std::sqrt(9.81) * 1.0 * std::pow(0.9, 1.5);
  EXPECT_TRUE(test_close(broad, 1.45566, 0.0, 1e-5));
  EXPECT_TRUE(test_close(r.q, broad, 0.0, 5e-4));

  // Part full with a drowned outlet (levels 0.9 and 0.8 m over inverts at 0, depth 0.8 m, R = 0.8 / 2.6):
  // the Manning coefficient's energy balance, below the critical discharge. Each regime takes its own
  // friction with both given: the Darcy factor the full barrel, the Manning coefficient the part-full one.
  culvert_shape both = box;
  both.manning = 0.02f;
  const double rh = 0.8 / 2.6;
  const double q_part = 0.8 * std::sqrt(2.0 * 9.81 * 0.1 / (1.0 + 2.0 * 9.81 * 0.0004 * 20.0 / std::pow(rh, 1.3333)));
  EXPECT_TRUE(test_close(q_part, 0.84572, 0.0, 1e-4));
  EXPECT_LT(q_part, 0.8 * std::sqrt(9.81 * 0.8));
  EXPECT_TRUE(test_close(culvert_flow_k(both, 0.9f, 0.8f, g, hmin).q, q_part, 0.0, 1e-4));
  culvert_shape rougher = both;
  rougher.darcy = 0.08f;
  EXPECT_EQ(culvert_flow_k(rougher, 0.9f, 0.8f, g, hmin).q, culvert_flow_k(both, 0.9f, 0.8f, g, hmin).q);
  EXPECT_LT(culvert_flow_k(rougher, 2.2f, 2.0f, g, hmin).q, culvert_flow_k(both, 2.2f, 2.0f, g, hmin).q);
  rougher = both;
  rougher.manning = 0.04f;
  EXPECT_LT(culvert_flow_k(rougher, 0.9f, 0.8f, g, hmin).q, culvert_flow_k(both, 0.9f, 0.8f, g, hmin).q);
  EXPECT_EQ(culvert_flow_k(rougher, 2.2f, 2.0f, g, hmin).q, culvert_flow_k(both, 2.2f, 2.0f, g, hmin).q);

  // Flap gate: nothing from the sea end, and no relaxation; the bay-to-sea flow is as without it.
  culvert_shape flap = box;
  flap.flap = 1;
  r = culvert_flow_k(flap, 2.0f, 2.2f, g, hmin);
  EXPECT_EQ(r.q, 0.0f);
  EXPECT_FALSE(r.relax);
  EXPECT_EQ(culvert_flow_k(flap, 2.2f, 2.0f, g, hmin).q, culvert_flow_k(box, 2.2f, 2.0f, g, hmin).q);
  // Upstream level within hmin of the higher invert: shut at once.
  r = culvert_flow_k(box, 0.04f, -1.0f, g, hmin);
  EXPECT_EQ(r.q, 0.0f);
  EXPECT_FALSE(r.relax);
  // Level ends: zero, relaxed with the previous value by the caller.
  r = culvert_flow_k(box, 1.0f, 1.0f, g, hmin);
  EXPECT_EQ(r.q, 0.0f);
  EXPECT_TRUE(r.relax);
}

TEST(struct_schedule, regular_designated_and_always) {
  const std::vector<float> reg = {0.0f, 12.0f, 2.0f};
  const std::vector<float> reg0 = {0.0f, 0.0f, 2.0f};
  const std::vector<float> des = {5.0f, 1.0f, 20.0f, 2.0f, 30.0f};  // a trailing unpaired value
  const struct {
    int type;
    const std::vector<float>* v;
    float t;
    bool open;
  } cases[] = {
      {1, &reg, 12.0f, true},  {1, &reg, 13.0f, true},  {1, &reg, 14.5f, false}, {1, &reg, -1.0f, false},
      {1, &reg, 0.0f, true},   {1, &reg0, 1.0f, false}, {2, &des, 5.0f, true},   {2, &des, 6.0f, true},
      {2, &des, 6.01f, false}, {2, &des, 20.0f, true},  {2, &des, 22.0f, true},  {2, &des, 4.99f, false},
      {2, &des, 30.0f, false}, {4, &reg, -5.0f, true},  {5, &reg, 1.0f, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(struct_lib::tg_schedule_open_k(c.type, c.v->data(), static_cast<int>(c.v->size()), c.t), c.open)
        << c.type << " at " << c.t;
  // A designated gate with fewer than two values never opens.
  const float one = 0.0f;
  EXPECT_FALSE(struct_lib::tg_schedule_open_k(2, &one, 1, 0.0f));
}

// A row of cells of 10 m run through set-up, the flow state at hand for the hooks. The test runs in its
// folder, where the discharge files go.
class test_struct_flow : public test_struct {
 protected:
  void SetUp() override {
    test_struct::SetUp();
    home_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(home_);
    test_struct::TearDown();
  }
  std::filesystem::path home_;

  // Cells 1..n west to east on a bed zb(i); the cards after the grid and time cards.
  void test_row(int n, std::function<double(int, int)> zb, const std::string& cards) {
    test_grid_file(n, 1, std::move(zb));
    ASSERT_FALSE(test_prestart(cards)) << console_;
  }
  // Water level z in cell i (wet).
  static void level(int i, float z) {
    flow_def.p(i) = flow_def.grav * z;
    flow_def.iwet(i) = 1;
  }
};

// Gate at cell 2, sea side east (cell 3), bottom -1, opening 0.5, coefficients 0.6 / 0.6, method 1, always
// open; a box culvert from cell 1 to cell 3.
const char* gate_and_culvert =
    "TIDE_GATE 1 1 2 1.0 2 0.6 0.6 0.5 -1.0 1\nTIDE_GATE_OPERATION_SCHEDULE 4 0\n"
    "CULVERT 1 1 3 2 0 1.0 1.0 -3.0 -3.0 20.0 0.5 0.5 0.5 0.5 0.04 0.02 0.0 0.0\n";

TEST_F(test_struct_flow, discharges_on_the_grid) {
  test_row(3, [](int, int) { return -1.0; }, gate_and_culvert);
  const struct_def_t& s = struct_def;
  EXPECT_EQ(flow_def.iwet(2), 0);  // a method-1 gate cell is out of the flow
  ASSERT_EQ(s.tgopen(1), 1);
  level(1, 1.0f);
  level(3, 0.5f);
  const float q0 = s.cvq(1);
  struct_flux();
  EXPECT_TRUE(test_close(s.tgq(1), 0.93963, 0.0, 1e-5));
  EXPECT_TRUE(test_close(s.tgdqup(1), 0.93963, 0.0, 1e-5));
  // The culvert keeps the mean of the new discharge (full barrel, 0.5 m) and the previous one.
  const double full = 3.3015 * std::sqrt(0.5);
  EXPECT_TRUE(test_close(s.cvq(1), 0.5 * (q0 + full), 0.0, 1e-4));
  // Level ends: the culvert halves at every call.
  level(3, 1.0f);
  const float before = s.cvq(1);
  struct_flux();
  EXPECT_EQ(s.cvq(1), 0.5f * before);
  // A closed gate and a dry neighbour pass nothing.
  level(3, 0.5f);
  struct_def.tgopen(1) = 0;
  struct_flux();
  EXPECT_EQ(s.tgq(1), 0.0f);
  struct_def.tgopen(1) = 1;
  flow_def.iwet(3) = 0;
  struct_flux();
  EXPECT_EQ(s.tgq(1), 0.0f);
  EXPECT_EQ(s.tgdqup(1), 0.0f);
}

// The gate of the row open, the sea (cell 3) at 1.0 m above the bay (cell 1) at 0.5 m: a gate open on the
// ebb only passes nothing and has no slope toward passing (the sea has risen past the bay within the step
// it opened for); one always open passes the orifice law's discharge toward the bay. With the bay above,
// both pass the same.
TEST_F(test_struct_flow, an_ebb_gate_shuts_against_a_higher_sea) {
  struct row {
    int optype;
    float bay, sea;
    double q;  // m^2/s, the orifice law: 0.6 x 0.5 m x sqrt(2 g 0.5 m)
  };
  for (const row& r : {row{3, 0.5f, 1.0f, 0.0}, row{4, 0.5f, 1.0f, -0.93963}, row{3, 1.0f, 0.5f, 0.93963},
                       row{4, 1.0f, 0.5f, 0.93963}}) {
    SCOPED_TRACE(std::to_string(r.optype) + (r.bay < r.sea ? " sea above" : " bay above"));
    test_reset();
    test_row(3, [](int, int) { return -1.0; },
             "TIDE_GATE 1 1 2 1.0 2 0.6 0.6 0.5 -1.0 1\nTIDE_GATE_OPERATION_SCHEDULE " + std::to_string(r.optype) +
                 " 0\n");
    struct_def_t& s = struct_def;
    s.tgopen(1) = 1;
    level(1, r.bay);
    level(3, r.sea);
    struct_flux();
    EXPECT_TRUE(test_close(s.tgq(1), r.q, 0.0, 1e-5)) << s.tgq(1);
    EXPECT_EQ(s.tgdqup(1) == 0.0f, r.q == 0.0);
    EXPECT_EQ(s.tgdqdn(1) == 0.0f, r.q == 0.0);
  }
}

// Method-2 gate cells come back with the water they held while shut: a row of four cells (bed -1 m) with a
// method-2 gate of two cells, 2 and 3 (sea side east). At the first step cell 2 is in the flow and cell 3
// out of it at -1.4 m: with no file giving the water it holds, cell 3 holds the level around it, not below
// its bed. Cell 2, shut later, held +0.3 m (what the flow kept for it) while its level followed its
// neighbours to +0.6 m; open again, it stands at +0.3 m at the new and the previous time level, its depth
// with it, and so does cell 3 at its bed. No other cell changes, and a cell that stays in the flow is left
// as it is.
TEST_F(test_struct_flow, method_2_gate_cells_come_back_with_the_water_they_held) {
  test_row(4, [](int, int) { return -1.0; },
           "NARROW_CHANNELS ON\nTIDE_GATE 1 2 2 3 1.0 1.0 2 0.05 0.05 0.5 -1.0 2\nTIDE_GATE_OPERATION_SCHEDULE 4 0\n");
  flow_def_t& f = flow_def;
  ASSERT_TRUE(f.phold.allocated());
  const structure_levels lv{f.p, f.p1, f.p2, f.h, f.h1, f.h2, f.phold, f.phold1};
  auto at = [&](int i, float z) { f.p(i) = f.p1(i) = f.grav * z; };
  for (int i = 1; i <= 4; ++i) at(i, i == 3 ? -1.4f : 0.3f);
  f.iwet1.fill(1);
  f.iwet1(3) = 0;
  f.iwet.fill(1);
  f.iwet(3) = 0;
  struct_storage(f.iwet, lv);  // the first step: cell 3 shut
  EXPECT_EQ(f.phold(3), f.grav * -1.0f);
  // Later cell 2 was shut and held +0.3 m while its level followed its neighbours to +0.6 m.
  f.phold(2) = f.grav * 0.3f;
  at(2, 0.6f);
  at(3, 0.6f);
  f.iwet1(2) = 0;
  const std::vector<float> p_before(f.p.begin(), f.p.end()), p1_before(f.p1.begin(), f.p1.end());
  f.iwet(2) = f.iwet(3) = 1;  // both open
  struct_storage(f.iwet, lv);
  EXPECT_EQ(f.p(2), f.grav * 0.3f);
  EXPECT_EQ(f.p1(2), f.grav * 0.3f);
  EXPECT_TRUE(test_close(f.h(2), 1.3, 0.0, 1e-6));
  EXPECT_TRUE(test_close(f.h1(2), 1.3, 0.0, 1e-6));
  EXPECT_EQ(f.p(3), f.grav * -1.0f);
  EXPECT_EQ(f.h(3), f.hmin);
  for (int i : {1, 4}) {
    EXPECT_EQ(f.p(i), p_before[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(f.p1(i), p1_before[static_cast<std::size_t>(i - 1)]);
  }
  // In the flow at the previous time level: a call changes nothing.
  f.iwet1(2) = 1;
  at(2, 0.5f);
  struct_storage(f.iwet, lv);
  EXPECT_EQ(f.p1(2), f.grav * 0.5f);
}

TEST_F(test_struct_flow, discharge_files_and_culvert_lines) {
  // Two method-1 gates in a column of 3 x 2 cells, over three steps: six lines in order, no weir file.
  test_grid_file(3, 2, [](int, int) { return -1.0; });
  ASSERT_FALSE(test_prestart("TIDE_GATE 2 1 2 2 5 1.0 1.0 2 0.6 0.6 0.5 -1.0 1 2 0.6 0.6 0.5 -1.0 1\n"
                             "TIDE_GATE_OPERATION_SCHEDULE 4 4 0 0\n"
                             "CULVERT 1 1 3 2 0 1.0 1.0 -3.0 -3.0 20.0 0.5 0.5 0.5 0.5 0.04 0.02 0.0 0.0\n"))
      << console_;
  for (int i : {1, 4}) level(i, 1.0f);
  for (int i : {3, 6}) level(i, 0.5f);
  struct_flux();
  test_take_log();
  for (int step = 1; step <= 3; ++step) {
    zefrin_def.timesec = 3600.0f * static_cast<float>(step);
    fluxthrustructure();
  }
  std::ifstream in(dir_ / "fort.107");
  std::vector<std::pair<double, double>> rows;
  double t = 0.0, q = 0.0;
  while (in >> t >> q) rows.emplace_back(t, q);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[4].first, 3.0);
  // Each gate has one cell with one bay face of 10 m.
  EXPECT_TRUE(test_close(rows[1].second, 9.3963, 0.0, 1e-5));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "fort.108"));
  const std::string log = test_take_log();
  EXPECT_NE(log.find("   Culvert    1 Flow" + ffmt::f(struct_def.cvq(1), 12, 5) + " m^3/s\n"), std::string::npos) << log;
}

TEST_F(test_struct_flow, discharge_file_that_cannot_be_created_stops) {
  test_row(3, [](int, int) { return -1.0; }, gate_and_culvert);
  std::filesystem::create_directory(dir_ / "fort.107");
  EXPECT_THROW(fluxthrustructure(), run_stopped);
  EXPECT_NE(test_take_log().find("structure discharge file\n  fort.107\n"), std::string::npos);
}

TEST_F(test_struct_flow, wet_flags_of_structure_cells) {
  // Five cells: weirs of method 2 at cells 2 and 3 (crests -0.5), sea side east, in the list order 3, 2;
  // cell 1 wet at +0.0, cells 4, 5 at -0.9 (below the crests).
  test_row(5, [](int, int) { return -1.0; },
           "NARROW_CHANNELS ON\nWEIR 2 1 2 3 2 1.0 1.0 2 1 0.5 0.5 -0.5 2 2 1 0.5 0.5 -0.5 2\n");
  for (int i = 1; i <= 5; ++i) level(i, i == 1 ? 0.0f : -0.9f);
  flow_def.iwet(2) = flow_def.iwet(3) = 0;
  struct_wetdry(flow_def.iwet);
  // Cell 3 comes first: its neighbours are the dry cell 2 and the low cell 4, so it stays dry; cell 2 is
  // flooded from cell 1.
  EXPECT_EQ(flow_def.iwet(3), 0);
  EXPECT_EQ(flow_def.iwet(2), 1);
  // A second call sees cell 2 wet, but cell 2's level (-0.9) is not above cell 3's crest plus hmin.
  struct_wetdry(flow_def.iwet);
  EXPECT_EQ(flow_def.iwet(3), 0);
  level(2, 0.0f);
  struct_wetdry(flow_def.iwet);
  EXPECT_EQ(flow_def.iwet(3), 1);

  // Method 1: dry whatever the depth; the ponding seeds take the weir cells as they are and their wet
  // neighbours.
  struct_def.wrmeth.fill(1);
  struct_wetdry(flow_def.iwet);
  EXPECT_EQ(flow_def.iwet(2), 0);
  EXPECT_EQ(flow_def.iwet(3), 0);
  array1<int> seeds("seeds");
  seeds.allocate(geo_def.ncellsD);
  flow_def.iwet(4) = 0;
  struct_pond(flow_def.iwet, seeds);
  EXPECT_EQ(seeds(1), 1);
  EXPECT_EQ(seeds(2), 0);
  EXPECT_EQ(seeds(4), 0);
}

TEST_F(test_struct_flow, gate_terms_in_the_equations) {
  test_row(3, [](int, int) { return -1.0; }, gate_and_culvert);
  struct_def.nculvert = 0;  // the gate alone
  level(1, 1.0f);
  level(3, 0.5f);
  struct_flux();
  const float q = struct_def.tgq(1), dq = struct_def.tgdqdn(1);
  flow_def_t& f = flow_def;
  const int east = 2, west = 4;  // face slots of a Cartesian cell
  f.su.fill(0.0f), f.sp.fill(0.0f), f.sv.fill(0.0f), f.spu.fill(0.0f), f.spv.fill(0.0f);
  f.acoef.fill(2.0f);
  f.h(3) = 1.5f;
  f.acoef.fill(0.0f);  // the gate cell is dry: no links across its faces
  struct_pp(flow_pp_system());
  // The bay cell gives q over the 10 m face, the sea cell receives it.
  EXPECT_FLOAT_EQ(f.su(1), -q * 10.0f);
  EXPECT_FLOAT_EQ(f.su(3), q * 10.0f);
  // The gate cell's row couples the two sides: eliminated, each side's row holds its own derivative on
  // the diagonal and the other side's on the other side's correction.
  const float a = std::fabs(struct_def.tgdqup(1)) * 10.0f / f.grav, b = std::fabs(dq) * 10.0f / f.grav;
  EXPECT_EQ(f.sp(2), 0.0f);
  EXPECT_EQ(f.su(2), 0.0f);
  const float row = f.acoef(west, 2) + f.acoef(east, 2);
  ASSERT_GT(row, 0.0f);
  const float bay_own = f.acoef(east, 1) - f.sp(1) - f.acoef(east, 1) * f.acoef(west, 2) / row;
  const float bay_cross = f.acoef(east, 1) * f.acoef(east, 2) / row;
  const float sea_own = f.acoef(west, 3) - f.sp(3) - f.acoef(west, 3) * f.acoef(east, 2) / row;
  const float sea_cross = f.acoef(west, 3) * f.acoef(west, 2) / row;
  EXPECT_TRUE(test_close(bay_own, a, 0.0, 1e-5));
  EXPECT_TRUE(test_close(bay_cross, b, 0.0, 1e-5));
  EXPECT_TRUE(test_close(sea_own, b, 0.0, 1e-5));
  EXPECT_TRUE(test_close(sea_cross, a, 0.0, 1e-5));
  // After the solve the links go and the cell's correction is its dry row's again (its level the mean of
  // its wet neighbours'); the discharge moved is the one linearised in both sides' level changes.
  f.pp.fill(0.0f);
  f.pp(1) = -0.02f * f.grav;
  f.pp(2) = 0.7f;
  f.pp(3) = 0.01f * f.grav;
  struct_pp_balance(f.pp, f.p);
  float wet_sum = 0.0f, wet_n = 0.0f;
  for (int k = 1; k <= geo_def.ncface(2); ++k) {
    const int n = geo_def.cell2cell(k, 2);
    if (f.iwet(n) == 0) continue;
    wet_sum += f.p(n) + f.pp(n);
    wet_n += 1.0f;
  }
  EXPECT_EQ(f.pp(2), wet_sum / wet_n - f.p(2));
  EXPECT_EQ(f.acoef(east, 1), 0.0f);
  EXPECT_EQ(f.acoef(west, 2), 0.0f);
  EXPECT_TRUE(test_close(struct_def.tgqmoved.at(0), q - 0.03 * struct_def.tgdqup(1), 0.0, 1e-4));
  EXPECT_TRUE(struct_def.settle_cell.empty());  // both rows already exchanged that discharge

  f.su.fill(0.0f), f.sp.fill(0.0f), f.acoef.fill(2.0f);
  struct_uv(flow_uv_system());
  // The jet enters the sea cell only; both neighbours lose their link to the gate cell.
  EXPECT_FLOAT_EQ(f.su(3), q * 10.0f * q / 1.5f);
  EXPECT_EQ(f.su(1), 0.0f);
  EXPECT_FLOAT_EQ(f.spu(3), -std::fabs(q) * 10.0f);
  EXPECT_EQ(f.spu(1), 0.0f);  // the giving side's inflow faces already carry the water's momentum
  EXPECT_FLOAT_EQ(f.spv(3), -2.0f);
  EXPECT_EQ(f.acoef(west, 3), 0.0f);
  EXPECT_EQ(f.acoef(east, 1), 0.0f);
  EXPECT_EQ(f.acoef(east, 3), 2.0f);

  // Closed: nothing.
  f.su.fill(0.0f), f.sp.fill(0.0f), f.spu.fill(0.0f);
  struct_def.tgopen(1) = 0;
  struct_pp(flow_pp_system());
  struct_uv(flow_uv_system());
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(f.su(i) + f.sp(i) + f.spu(i), 0.0f) << i;
}

// A method-2 weir in the middle of 3 x 3 cells (cell 5, sea side east, distribution 0.8, coefficients 0.5
// bay to sea and 0.3 sea to bay): a loss r^2 g |u| A / h^0.33333 on the weir cell and on its bay and sea
// neighbours (cells 4 and 6), each with its own speed, depth and wet flag; the north and south neighbours
// and the links stay as they are. Depth 8 m tells the exponent 0.33333 from a third (8^0.33333 = 1.99998).
TEST_F(test_struct_flow, method_2_loss_on_the_weir_cell_and_its_bay_and_sea_neighbours) {
  test_grid_file(3, 3, [](int, int) { return -10.0; });
  ASSERT_FALSE(test_prestart("WEIR 1 1 5 0.8 2 1 0.5 0.3 -0.5 2\n")) << console_;
  flow_def_t& f = flow_def;
  const struct { int cell; float uv, h; } cells[] = {{4, 0.3f, 8.0f}, {5, 0.2f, 8.0f}, {6, 0.1f, 2.0f}};
  for (const auto& c : cells) {
    f.uv(c.cell) = c.uv;
    f.h(c.cell) = c.h;
    f.iwet(c.cell) = 1;
  }
  for (int i : {2, 8}) f.uv(i) = 0.5f, f.h(i) = 8.0f, f.iwet(i) = 1;
  auto loss = [](double r, float uv, float h) { return r * r * 9.81 * uv * 100.0 / std::pow(double(h), 0.33333); };
  const struct {
    float bay, sea;  // levels of cells 4 and 6
    int dry;         // a dry cell, 0 none
    double r;        // coefficient times distribution
  } cases[] = {{1.0f, 0.5f, 0, 0.5 * 0.8}, {0.5f, 1.0f, 0, 0.3 * 0.8}, {0.7f, 0.7f, 0, 0.5 * 0.8}, {1.0f, 0.5f, 6, 0.5 * 0.8}};
  for (const auto& k : cases) {
    f.p(4) = f.grav * k.bay;
    f.p(6) = f.grav * k.sea;
    for (const auto& c : cells) f.iwet(c.cell) = c.cell == k.dry ? 0 : 1;
    f.su.fill(0.0f), f.sv.fill(0.0f), f.spu.fill(-1.0f), f.spv.fill(-2.0f);
    f.acoef.fill(3.0f);
    struct_uv(flow_uv_system());
    for (const auto& c : cells) {
      const double want = c.cell == k.dry ? 0.0 : loss(k.r, c.uv, c.h);
      EXPECT_TRUE(test_close(f.spu(c.cell), -1.0 - want, 0.0, 2e-6)) << k.bay << " " << k.sea << " cell " << c.cell;
      EXPECT_TRUE(test_close(f.spv(c.cell), -2.0 - want, 0.0, 2e-6)) << k.bay << " " << k.sea << " cell " << c.cell;
    }
    for (int i : {2, 8}) EXPECT_EQ(f.spu(i), -1.0f) << i;
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(f.su(i) + f.sv(i), 0.0f) << i;
    EXPECT_EQ(*std::min_element(f.acoef.begin(), f.acoef.end()), 3.0f);
  }
}

// A culvert from cell 1 to cell 3: the barrel's momentum |Q V| leaves at the outlet along its outflow angle,
// with |Q| on both diagonals; an angle outside 0..2 pi adds no momentum, while the pressure correction still
// moves the discharge, linearised in both ends' corrections.
TEST_F(test_struct_flow, culvert_outflow_momentum_and_mass) {
  test_row(3, [](int, int) { return -5.0; },
           "CULVERT 1 1 3 2 0 1.0 1.0 -3.0 -3.0 20.0 0.5 0.5 0.5 0.5 0.04 0.02 0.0 0.0\n");
  flow_def_t& f = flow_def;
  struct_def_t& s = struct_def;
  const float pi = 3.1415927f;
  const struct {
    float q, vel, bay, sea;  // discharge, barrel velocity, outflow angles (radians)
    int outlet;              // 0: no momentum anywhere
    float angle;
  } cases[] = {
      {2.0f, 1.5f, pi, pi / 6.0f, 3, pi / 6.0f},  {-2.0f, -1.5f, 0.75f * pi, 0.0f, 1, 0.75f * pi},
      {2.0f, 1.5f, pi, 0.0f, 3, 0.0f},            {2.0f, 1.5f, pi, 2.0f * pi, 3, 2.0f * pi},
      {2.0f, 1.5f, pi, -1.0f, 0, 0.0f},           {2.0f, 1.5f, pi, 2.0f * pi + 0.01f, 0, 0.0f},
      {-2.0f, -1.5f, -0.5f, pi, 0, 0.0f},         {0.0f, 0.0f, pi, pi / 6.0f, 3, pi / 6.0f},
  };
  for (const auto& c : cases) {
    s.cvq(1) = c.q;
    s.cvvel(1) = c.vel;
    s.cvanglebay(1) = c.bay;
    s.cvanglesea(1) = c.sea;
    f.su.fill(0.0f), f.sv.fill(0.0f), f.spu.fill(0.0f), f.spv.fill(0.0f);
    struct_uv(flow_uv_system());
    const float m = std::fabs(c.q * c.vel);
    for (int i = 1; i <= 3; ++i) {
      const bool out = i == c.outlet;
      const std::string at = std::to_string(c.q) + " " + std::to_string(c.sea) + " cell " + std::to_string(i);
      EXPECT_FLOAT_EQ(f.su(i), out ? m * std::cos(c.angle) : 0.0f) << at;
      EXPECT_FLOAT_EQ(f.sv(i), out ? m * std::sin(c.angle) : 0.0f) << at;
      EXPECT_EQ(f.spu(i), out ? -std::fabs(c.q) : 0.0f) << at;
      EXPECT_EQ(f.spv(i), out ? -std::fabs(c.q) : 0.0f) << at;
    }
  }
  // Mass, also with an angle that gives no momentum: Q leaves the bay end and enters the sea end, each row
  // with the other end's correction times its derivative.
  s.cvanglesea(1) = -1.0f;
  s.cvq(1) = 2.0f;
  s.cvdqbay(1) = 4.0f;
  s.cvdqsea(1) = -3.0f;
  f.su.fill(0.0f), f.sp.fill(0.0f);
  f.pp(1) = 0.2f;
  f.pp(3) = -0.1f;
  struct_pp(flow_pp_system());
  const float gi = f.gravinv;
  EXPECT_FLOAT_EQ(f.su(1), -(2.0f + (-3.0f * gi) * -0.1f));
  EXPECT_FLOAT_EQ(f.su(3), 2.0f + 4.0f * gi * 0.2f);
  EXPECT_FLOAT_EQ(f.sp(1), -4.0f * gi);
  EXPECT_FLOAT_EQ(f.sp(3), -3.0f * gi);
  EXPECT_EQ(f.su(2) + f.sp(2), 0.0f);
}

// Rubble mounds in a row of 4 x 3 cells: mound 1 of cells 6 and 7, mound 2 of cell 8 (Kadlec, d 0.5 m,
// n 0.4). In the rock only the time term and the pressure gradient drive the water, against the
// Forchheimer drag, in the shared implicit source too; each face to a cell of no mound gives that cell
// half the drag at its own speed and depth (cells 7 and 8, of two mounds side by side, take none from each
// other); the solid part leaves the water storage; no eddy viscosity on the mounds' faces.
TEST_F(test_struct_flow, rubble_mound_terms) {
  test_grid_file(4, 3, [](int, int) { return -3.0; });
  ASSERT_FALSE(test_prestart("RUBBLE_MOUND 2 2 3 6 7 8 0.5 0.4 2 0.5 0.4 2\n")) << console_;
  flow_def_t& f = flow_def;
  const struct_def_t& s = struct_def;
  const geo_def_t& gd = geo_def;
  const double a = s.rmforcha(1), b = s.rmforchb(1), g = f.grav, dt = zefrin_def.dtime, area = 100.0;
  for (int i = 1; i <= gd.ncells; ++i) {
    f.iwet(i) = 1;
    f.h(i) = 2.0f + 0.1f * static_cast<float>(i);
    f.h1(i) = f.h(i) - 0.05f;
    f.uv(i) = 0.01f * static_cast<float>(i);
    f.u1(i) = 0.02f * static_cast<float>(i);
    f.v1(i) = -0.01f * static_cast<float>(i);
    f.dpx(i) = 0.003f * static_cast<float>(i);
    f.dpy(i) = -0.002f;
    f.p(i) = 0.1f * static_cast<float>(i);
    f.p1(i) = 0.05f * static_cast<float>(i);
    f.phold(i) = f.p1(i);  // wet: the water a cell holds is its level
  }
  f.su.fill(7.0f), f.sv.fill(7.0f), f.spu.fill(-1.0f), f.spv.fill(-1.0f), f.sp.fill(-1.0f);
  struct_uv(flow_uv_system());
  auto drag = [&](int c) { return (b * f.uv(c) + a) * g * f.h(c) * area; };
  // Half the drag from the neighbouring mound cells, one per face, for cells of no mound.
  const std::vector<std::vector<int>> from = {{}, {}, {6}, {7}, {8}, {6}, {}, {}, {}, {}, {6}, {7}, {8}};
  for (int c = 1; c <= 12; ++c) {
    const bool mound = c >= 6 && c <= 8;
    double sp = -1.0 - (mound ? drag(c) : 0.0);
    for (std::size_t k = 0; k < from[c].size(); ++k) sp -= 0.5 * drag(c);
    EXPECT_TRUE(test_close(f.spu(c), sp, 0.0, 1e-5)) << c;
    EXPECT_EQ(f.spu(c), f.spv(c)) << c;
    EXPECT_EQ(f.sp(c), f.spu(c)) << c;
    if (!mound) {
      EXPECT_EQ(f.su(c), 7.0f) << c;
      continue;
    }
    const double t = area * f.h1(c) / dt;
    EXPECT_TRUE(test_close(f.sp0uv(c), -t, 0.0, 1e-5)) << c;
    EXPECT_TRUE(test_close(f.su(c), t * f.u1(c) - f.dpx(c) * f.h(c) * area, 0.0, 1e-5)) << c;
    EXPECT_TRUE(test_close(f.sv(c), t * f.v1(c) - f.dpy(c) * f.h(c) * area, 0.0, 1e-5)) << c;
  }
  // Mound 1's coefficients reach cell 8 too: both mounds are Kadlec's with the same rock.
  EXPECT_EQ(s.rmforcha(2), s.rmforcha(1));

  // The three-level scheme's time sources.
  for (array1<float>* x : {&f.h2, &f.u2, &f.v2, &f.p2, &f.phold1})
    if (!x->allocated()) x->allocate(gd.ncellsD);
  f.ntsch = tsch_three_level;
  f.ctsch = 1.5f, f.ctsch1 = 2.0f, f.ctsch2 = 0.5f;
  f.h2(6) = 2.3f, f.u2(6) = 0.4f, f.v2(6) = 0.2f, f.p2(6) = 0.7f, f.phold1(6) = 0.7f;
  struct_uv(flow_uv_system());
  const double a1 = 2.0 * area / dt * f.h1(6), a2 = 0.5 * area / dt * 2.3;
  EXPECT_TRUE(test_close(f.sp0uv(6), a2 - a1, 0.0, 1e-5));
  EXPECT_TRUE(test_close(f.su0u(6), a1 * f.u1(6) - a2 * 0.4, 0.0, 1e-5));
  EXPECT_TRUE(test_close(f.su0v(6), a1 * f.v1(6) - a2 * 0.2, 0.0, 1e-5));

  // Storage: the solid fraction 0.6 out of the cell's water storage, both schemes; porosity 1 takes nothing.
  const double solid = area / (g * dt) * 0.6;
  f.su.fill(0.0f), f.sp.fill(0.0f);
  struct_pp(flow_pp_system());
  EXPECT_TRUE(test_close(f.su(6), (1.5 * f.p(6) - 2.0 * f.p1(6) + 0.5 * 0.7) * solid, 0.0, 1e-5));
  f.ntsch = tsch_two_level;
  struct_def.rmporo(2) = 1.0f;
  f.su.fill(0.0f), f.sp.fill(0.0f);
  struct_pp(flow_pp_system());
  for (int c : {6, 7}) {
    EXPECT_TRUE(test_close(f.su(c), (f.p(c) - f.p1(c)) * solid, 0.0, 1e-5)) << c;
    EXPECT_TRUE(test_close(f.sp(c), solid, 0.0, 1e-5)) << c;
  }
  EXPECT_EQ(f.su(8), 0.0f);
  EXPECT_EQ(f.sp(8), 0.0f);

  // Viscosity: every face of a mound cell, seen from both sides, and nothing else.
  f.visk.fill(1.0f);
  struct_vis(f.visk);
  for (int c = 1; c <= gd.ncells; ++c)
    for (int k = 1; k <= gd.ncface(c); ++k) {
      const int n = gd.cell2cell(k, c);
      const bool mound_face = (c >= 6 && c <= 8) || (n >= 6 && n <= 8);
      EXPECT_EQ(f.visk(k, c), mound_face ? 0.0f : 1.0f) << c << " face " << k;
    }
}

// Without structures every place where they join the step leaves the flow state bit for bit as it was, so
// a flow step without structures is the step without those calls: the discharges, the equations, the
// velocities, the viscosity, the salinity terms, the discharge files (none made), and the wetting and
// drying with and without the structures' wet flags and ponding seeds. The structure tables stay
// unallocated, so a hook that touched them would stop on the bounds check.
TEST_F(test_struct_flow, without_structures_the_step_is_unchanged_bit_for_bit) {
  test_row(6, [](int i, int) { return i <= 3 ? -1.0 : 0.4; }, "");
  ASSERT_FALSE(struct_defined());
  flow_def_t& f = flow_def;
  const geo_def_t& gd = geo_def;
  // A state with nothing at rest: levels over a step in the bed (cells 4 to 6 dry at first), velocities,
  // sources and links of no special value.
  unsigned seed = 12345u;
  auto next = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
  };
  for (array1<float>* a : {&f.su, &f.sv, &f.sp, &f.spu, &f.spv, &f.sp0uv, &f.su0u, &f.su0v, &f.u, &f.v, &f.u1,
                           &f.v1, &f.pp, &f.uv})
    for (float& x : *a) x = next();
  for (float& x : f.acoef) x = next();
  for (float& x : f.visk) x = next();
  for (int i = 1; i <= gd.ncellsD; ++i) f.p(i) = f.grav * (0.3f + 0.1f * next());
  flow_wetdry(0, {});
  auto bits = [](const auto& a) {
    std::vector<unsigned char> b(reinterpret_cast<const unsigned char*>(&*a.begin()),
                                 reinterpret_cast<const unsigned char*>(&*a.begin()) + sizeof(*a.begin()) * a.size());
    return b;
  };
  auto state = [&]() {
    std::vector<std::vector<unsigned char>> s;
    for (const array1<float>* a : {&f.su, &f.sv, &f.sp, &f.spu, &f.spv, &f.sp0uv, &f.su0u, &f.su0v, &f.u, &f.v,
                                   &f.u1, &f.v1, &f.p, &f.p1, &f.pp, &f.h, &f.h1, &f.uv})
      s.push_back(bits(*a));
    s.push_back(bits(f.acoef));
    s.push_back(bits(f.visk));
    s.push_back(bits(f.iwet));
    return s;
  };
  const auto before = state();
  struct_flux();
  fluxthrustructure();
  struct_uv(flow_uv_system());
  struct_pp(flow_pp_system());
  struct_pp_balance(f.pp, f.p);
  struct_settle(f.p, f.h);
  struct_storage(f.iwet, {f.p, f.p1, f.p2, f.h, f.h1, f.h2, f.phold, f.phold1});
  struct_vis(f.visk);
  struct_wetdry(f.iwet);
  array1<int> seeds("seeds");
  seeds.allocate(gd.ncellsD);
  for (int i = 1; i <= gd.ncellsD; ++i) seeds(i) = i % 3;
  const auto seeds_before = bits(seeds);
  struct_pond(f.iwet, seeds);
  EXPECT_EQ(bits(seeds), seeds_before);
  array1<float> sal("sal"), susal("susal"), sp("sp");
  for (array1<float>* a : {&sal, &susal, &sp}) {
    a->allocate(gd.ncellsD);
    for (float& x : *a) x = next();
  }
  const auto salt_before = std::vector{bits(susal), bits(sp), bits(f.acoef)};
  struct_sal(sal, susal, sp, f.acoef);
  EXPECT_TRUE((std::vector{bits(susal), bits(sp), bits(f.acoef)} == salt_before));
  EXPECT_TRUE(state() == before);
  for (const char* name : {"fort.107", "fort.207", "fort.108", "fort.208"})
    EXPECT_FALSE(std::filesystem::exists(dir_ / name)) << name;

  // Wetting and drying (with ponded water removed) with the structures' routines and without them, from
  // the same state.
  f.ponding = false;
  for (int i = 1; i <= gd.ncellsD; ++i) f.p(i) = f.grav * (0.2f + 0.5f * next());
  flow_def_t start;
  start = f;
  flow_wetdry(0, {});
  const auto bare = state();
  const auto bare_more = std::vector{bits(f.flux), bits(f.iwetedge), bits(f.vis)};
  f = start;
  flow_wetdry(0, structure_wetdry());
  EXPECT_TRUE(state() == bare);
  EXPECT_TRUE((std::vector{bits(f.flux), bits(f.iwetedge), bits(f.vis)} == bare_more));
  EXPECT_FALSE(bare == before);  // the wetting and drying did change the state
}

// Salt through a culvert between two cells, stored with the old depth (A h1 / dt = 1 m^3/s each, dt = 1 s):
// 10 units in the giving cell at S = 10, q = 0.1 m^3/s. Solving the two rows with the terms struct_sal adds,
// the total stays 10 units; a diagonal term at the giving cell as well would leave 9.18.
TEST_F(test_struct_flow, salt_through_a_culvert_is_conserved) {
  test_row(3, [](int, int) { return -1.0; }, gate_and_culvert);
  struct_def.ntidegate = 0;  // the culvert alone, from cell 1 to cell 3
  struct_def.cvq(1) = 0.1f;
  array1<float> sal("sal"), susal("susal"), sp("sp");
  array2<float> acoef("acoef");
  for (array1<float>* a : {&sal, &susal, &sp}) a->allocate(geo_def.ncellsD);
  acoef.allocate(geo_def.nmaxfaces, geo_def.ncellsD);
  sal(1) = 10.0f;
  struct_sal(sal, susal, sp, acoef);
  EXPECT_EQ(sp(1), 0.0f);
  EXPECT_EQ(susal(1), 0.0f);
  EXPECT_FLOAT_EQ(susal(3), 1.0f);
  EXPECT_FLOAT_EQ(sp(3), -0.1f);
  // Rows (1 - sp) S = 1 * S_old + susal, with S_old = 10 in cell 1 and 0 in cell 3; the volumes after the
  // step are 1 - 0.1 and 1 + 0.1 m^3 (the flow's continuity).
  const double s1 = (1.0 * 10.0 + susal(1)) / (1.0 - sp(1));
  const double s3 = (1.0 * 0.0 + susal(3)) / (1.0 - sp(3));
  EXPECT_TRUE(test_close(s1 * 0.9 + s3 * 1.1, 10.0, 0.0, 1e-6));
  EXPECT_TRUE(test_close(10.0 / 1.1 * 0.9 + s3 * 1.1, 9.1818, 0.0, 1e-4));  // with the giving cell's term
  // The other way round the sea end gives and the bay end receives.
  susal.fill(0.0f), sp.fill(0.0f);
  struct_def.cvq(1) = -0.01f;
  sal(3) = 5.0f;
  struct_sal(sal, susal, sp, acoef);
  EXPECT_FLOAT_EQ(susal(1), 0.05f);
  EXPECT_FLOAT_EQ(sp(1), -0.01f);
  EXPECT_EQ(sp(3), 0.0f);
}

// A method-1 weir with q > 0 carries the bay side's salinity into the sea-side neighbour only; both
// neighbours lose their link to the weir cell.
TEST_F(test_struct_flow, salt_over_a_weir_enters_downstream) {
  test_row(3, [](int, int) { return -1.0; }, "WEIR 1 1 2 1.0 2 1 0.5 0.5 -0.5 1\n");
  struct_def.wrq(1) = 0.2f;
  array1<float> sal("sal"), susal("susal"), sp("sp");
  array2<float> acoef("acoef");
  for (array1<float>* a : {&sal, &susal, &sp}) a->allocate(geo_def.ncellsD);
  acoef.allocate(geo_def.nmaxfaces, geo_def.ncellsD);
  acoef.fill(1.0f);
  sal(1) = 30.0f;
  struct_sal(sal, susal, sp, acoef);
  EXPECT_FLOAT_EQ(susal(3), 0.2f * 10.0f * 30.0f);
  EXPECT_FLOAT_EQ(sp(3), -2.0f);
  EXPECT_EQ(susal(1) + sp(1), 0.0f);
  EXPECT_EQ(acoef(2, 1), 0.0f);  // east face of the bay cell
  EXPECT_EQ(acoef(4, 3), 0.0f);  // west face of the sea cell
}

}  // namespace
}  // namespace zefrin
