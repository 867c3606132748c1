// Dredging events worked by hand on rows of 10 m cells (100 m^2): removal SHALLOW and CELL, placement
// UNIFORM and CELL, sharing SEQUENTIAL and PERCENT, the triggers, the event clock and the flow's bed after
// an event.
#include <functional>

#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "derivatives/derivatives.h"
#include "flow/flow_def.h"
#include "interpolation/interp_lib.h"
#include "test_dredge_fixture.h"

namespace zefrin {
namespace {

constexpr float nv = -999.0f;

float depth(int i) { return -geo_def.zb(i); }

std::string op_text(const std::string& source, const std::string& areas = "") {
  return "DREDGE_OPERATION_BEGIN\n  DREDGE_BEGIN\n    DEPTH_DATASET src.h5 S\n" + source + "  DREDGE_END\n" + areas +
         "DREDGE_OPERATION_END\n";
}
std::string area_text(const std::string& path, const std::string& lines) {
  return "  PLACEMENT_BEGIN\n    AREA area.h5 " + path + "\n" + lines + "  PLACEMENT_END\n";
}
// A rate of v m^3 per second of dredging, as the card gives it (m^3 per day).
std::string rate(double v) { return "    DREDGE_RATE " + std::to_string(static_cast<long long>(v * 86400.0)) + "\n"; }
// Fires at once: every bed lies above 20 m below the datum.
const char* always = "    TRIGGER_METHOD DEPTH\n    TRIGGER_DEPTH 20\n";

// The fields of the last row of a log.
std::vector<double> last_row(const std::string& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  std::vector<double> v;
  std::stringstream ss(last);
  std::string field;
  while (std::getline(ss, field, ',')) v.push_back(std::stod(field));
  return v;
}

class test_dredge_event : public test_dredge {
 protected:
  // A row of cells at the given depths, the source dataset (dredge depths, -999 outside) and the areas'
  // datasets, then the cards and the set-up; one event of 1 s.
  void test_event(const std::vector<double>& depths, const std::vector<float>& src,
                  const std::vector<std::vector<float>>& areas, const std::string& cards) {
    test_grid(static_cast<int>(depths.size()), 1, depths);
    test_dataset("src.h5", "S", src);
    for (std::size_t a = 0; a < areas.size(); ++a) test_dataset("area.h5", "A" + std::to_string(a + 1), areas[a]);
    test_setup(cards);
    dredge_def.dredge_interval = 1.0f;
    dredge_def.dredge_elapsed = 1.0f;
    dredge_op();
  }
  // Wet/dry flags, face weights, gradient operators and a still water level at 0 for the flow's bed.
  void test_flow_state() {
    const geo_def_t& g = geo_def;
    interp_lib::interp_coef_cell2face();
    flow_def_t& f = flow_def;
    for (array1<float>* a : {&f.p, &f.h, &f.u, &f.v}) a->allocate(g.ncellsD);
    f.iwet.allocate(g.ncellsD);
    f.iwet.fill(1);
    for (int i = 1; i <= g.ncellsD; ++i) f.h(i) = -g.zb(i);
    der_init();
    der_lib::der_grad_eval(der_def.gopall, 0, g.zb, geo_def.dzbx, geo_def.dzby);
    interp_lib::interp_scal_cell2face(g.zb, 0, geo_def.zbk, geo_def.dzbx, geo_def.dzby);
  }
};

TEST_F(test_dredge_event, hand_cases) {
  struct test_case {
    const char* name;
    std::vector<double> depths;
    std::vector<float> src;
    std::vector<std::vector<float>> areas;
    std::string cards;
    std::vector<float> after;   // depths after the event
    float removed, placed, excess;
    std::function<void(const dredge_operation_type&)> check;
  } cases[] = {
      // Levelled at 3.25 m: 100 m^3 bring the first cell to 3 m, the last 50 m^3 take both to 3.25 m.
      {"SHALLOW", {2, 3, 4, 5}, {6, 6, 6, 6}, {}, op_text(rate(150) + always), {3.25f, 3.25f, 4, 5}, 150, 0, 150, {}},
      {"CELL, the second cell cut partly", {2, 3}, {4, 4}, {},
       op_text(rate(250) + always + "    START_METHOD CELL\n"), {4, 3.5f}, 250, 0, 250,
       [](const dredge_operation_type& o) {
         EXPECT_EQ(o.curcell, 2);
         EXPECT_TRUE(o.active);
       }},
      {"CELL to the end of the list", {2, 3}, {4, 4}, {}, op_text(rate(1000) + always + "    START_METHOD CELL\n"),
       {4, 4}, 300, 0, 300,
       [](const dredge_operation_type& o) {
         EXPECT_EQ(o.curcell, 1);
         EXPECT_FALSE(o.active);
       }},
      // Room 100, 200 and 400 m^3 above a 4 m limit: the first cell fills, the others rise by 2 m.
      {"UNIFORM 500", {1, 5, 6, 8}, {11, nv, nv, nv}, {{nv, 1, 1, 1}},
       op_text(rate(500) + always, area_text("A1", "    DEPTH_LIMIT 4\n")), {6, 4, 4, 6}, 500, 500, 0, {}},
      {"UNIFORM 900 beyond the room", {1, 5, 6, 8}, {11, nv, nv, nv}, {{nv, 1, 1, 1}},
       op_text(rate(900) + always, area_text("A1", "    DEPTH_LIMIT 4\n")), {10, 4, 4, 4}, 900, 700, 200, {}},
      {"CELL area: in order, the last cell partly", {1, 5, 5, 5}, {11, nv, nv, nv}, {{nv, 1, 1, 1}},
       op_text(rate(250) + always, area_text("A1", "    PLACEMENT_METHOD CELL\n    START_CELL 4\n    DEPTH_LIMIT 4\n")),
       {3.5f, 4.5f, 4, 4}, 250, 250, 0, [](const dredge_operation_type& o) { EXPECT_EQ(o.placecurcell(1), 3); }},
      {"SEQUENTIAL, the first area full", {1, 3, 8}, {11, nv, nv}, {{nv, 1, nv}, {nv, nv, 1}},
       op_text(rate(300) + always, area_text("A1", "    DEPTH_LIMIT 4\n") + area_text("A2", "    DEPTH_LIMIT 4\n")),
       {4, 3, 5}, 300, 300, 0,
       [](const dredge_operation_type& o) {
         EXPECT_EQ(o.placedvol(1), 0.0f);
         EXPECT_TRUE(test_close(o.placedvol(2), 300.0f, 0.0f, 1e-6f));
         EXPECT_TRUE(test_close(o.totplacedvol(2), 300.0, 0.0, 1e-6));
       }},
      {"PERCENT 70/30", {1, 8, 8}, {11, nv, nv}, {{nv, 1, nv}, {nv, nv, 1}},
       op_text(rate(100) + always + "    DISTRIBUTION PERCENT\n",
               area_text("A1", "    DEPTH_LIMIT 1\n    DISTRIBUTION_PERCENTAGE 70\n") +
                   area_text("A2", "    DEPTH_LIMIT 1\n    DISTRIBUTION_PERCENTAGE 30\n")),
       {2, 7.3f, 7.7f}, 100, 100, 0, {}},
      // Area 1 is full; area 2 is offered half its excess besides its own share, area 3 its share alone:
      // the other 25 m^3 find no place and are the excess.
      {"PERCENT 50/25/25, the first area full", {1, 3, 8, 8}, {11, nv, nv, nv},
       {{nv, 1, nv, nv}, {nv, nv, 1, nv}, {nv, nv, nv, 1}},
       op_text(rate(100) + always + "    DISTRIBUTION PERCENT\n",
               area_text("A1", "    DEPTH_LIMIT 4\n    DISTRIBUTION_PERCENTAGE 50\n") +
                   area_text("A2", "    DEPTH_LIMIT 1\n    DISTRIBUTION_PERCENTAGE 25\n") +
                   area_text("A3", "    DEPTH_LIMIT 1\n    DISTRIBUTION_PERCENTAGE 25\n")),
       {2, 3, 7.5f, 7.75f}, 100, 75, 25, {}},
  };
  for (const test_case& c : cases) {
    SCOPED_TRACE(c.name);
    test_reset_blocks();
    test_event(c.depths, c.src, c.areas, c.cards);
    for (std::size_t i = 0; i < c.after.size(); ++i)
      EXPECT_TRUE(test_close(depth(static_cast<int>(i) + 1), c.after[i], 0.0f, 2e-6f))
          << "cell " << i + 1 << ": " << depth(static_cast<int>(i) + 1);
    // Volumes to 1e-6 of the removed volume: the bed is stored in 4 bytes (measured up to 4e-8).
    const dredge_operation_type& o = dredge_def.dredge_operations(1);
    const double tol = 1e-6 * c.removed;
    EXPECT_TRUE(test_close(o.totdredged, static_cast<double>(c.removed), tol, 0.0));
    EXPECT_TRUE(test_close(o.totplaced, static_cast<double>(c.placed), tol, 0.0));
    EXPECT_TRUE(test_close(o.totexcess, static_cast<double>(c.excess), tol, 0.0)) << o.totexcess;
    // The row: time, removed, placed, excess, the three totals, remaining, source volume (and the areas).
    const std::vector<double> row = last_row("DredgeDetailsOpNum_1.csv");
    ASSERT_EQ(row.size(), o.nplace >= 2 ? 9u + 2u * static_cast<unsigned>(o.nplace) : 9u);
    EXPECT_TRUE(test_close(row[1], static_cast<double>(c.removed), tol, 0.0));
    EXPECT_TRUE(test_close(row[2], static_cast<double>(c.placed), tol, 0.0));
    EXPECT_TRUE(test_close(row[3], static_cast<double>(c.excess), tol, 0.0));
    EXPECT_TRUE(test_close(row[1], row[2] + row[3], tol, 0.0));
    if (c.check) c.check(o);
  }
}

// The log row of an event: numbers as E15.7 with nothing between them but the commas.
TEST_F(test_dredge_event, log_row_layout) {
  test_event({2, 3, 4, 5}, {6, 6, 6, 6}, {}, op_text(rate(150) + always));
  std::ifstream in("DredgeDetailsOpNum_1.csv");
  std::string header, row;
  std::getline(in, header);
  std::getline(in, row);
  EXPECT_EQ(header, dredge_log_header(0));
  EXPECT_EQ(row, "  0.0000000E+00,  0.1500000E+03,  0.0000000E+00,  0.1500000E+03,  0.1500000E+03,  0.0000000E+00,"
                 "  0.1500000E+03,  0.1000000E+04,  0.1000000E+04");
}

// Triggers: which events dredge.
TEST_F(test_dredge_event, triggers) {
  struct test_case {
    const char* name;
    std::vector<double> depths;
    std::string source;
    float timehrs;
    bool dredges;
  } cases[] = {
      {"DEPTH: every bed below the trigger depth", {2, 3, 4, 5}, "    TRIGGER_METHOD DEPTH\n    TRIGGER_DEPTH 1.5\n", 0.0f, false},
      {"DEPTH: one bed above it", {2, 3, 4, 5}, "    TRIGGER_METHOD DEPTH\n    TRIGGER_DEPTH 2.5\n", 0.0f, true},
      {"VOLUME 0 with nothing above the dredge depths", {7, 7, 7, 7},
       "    TRIGGER_METHOD VOLUME\n    TRIGGER_VOLUME 0\n", 0.0f, true},
      {"VOLUME above what there is", {2, 3, 4, 5}, "    TRIGGER_METHOD VOLUME\n    TRIGGER_VOLUME 1001\n", 0.0f, false},
      {"PERCENT: one cell of four, 25 %", {2, 5, 5, 5},
       "    TRIGGER_METHOD PERCENT\n    TRIGGER_DEPTH 3\n    TRIGGER_PERCENT 25\n", 0.0f, true},
      {"PERCENT: 25 % short of 26", {2, 5, 5, 5},
       "    TRIGGER_METHOD PERCENT\n    TRIGGER_DEPTH 3\n    TRIGGER_PERCENT 26\n", 0.0f, false},
  };
  const std::string periods = "    TRIGGER_METHOD TIME_PERIODS\n    TRIGGER_TIME_PERIODS 2 0 12 24 36\n";
  for (const test_case& c : cases) {
    SCOPED_TRACE(c.name);
    test_reset_blocks();
    zefrin_def.timehrs = c.timehrs;
    test_event(c.depths, {6, 6, 6, 6}, {}, op_text(rate(10) + c.source));
    const dredge_operation_type& o = dredge_def.dredge_operations(1);
    EXPECT_EQ(o.active, c.dredges);
    // A resting operation's row: nothing moved, the source volume in columns 7 and 8.
    const std::vector<double> row = last_row("DredgeDetailsOpNum_1.csv");
    if (!c.dredges) {
      EXPECT_EQ(row[1] + row[2] + row[3], 0.0);
      EXPECT_EQ(row[7], row[8]);
    }
  }
  // TIME_PERIODS 0-12 h and 24-36 h: on inside a period, off between, after, and at 12 h exactly.
  test_reset_blocks();
  test_event({2, 3, 4, 5}, {6, 6, 6, 6}, {}, op_text(rate(10) + periods));
  const dredge_operation_type& o = dredge_def.dredge_operations(1);
  for (const auto& [t, on] : std::vector<std::pair<float, bool>>{{5, true}, {11.9f, true}, {12, false}, {15, false},
                                                                 {24, true}, {30, true}, {36, false}, {40, false}}) {
    zefrin_def.timehrs = t;
    const double before = o.totdredged;
    dredge_op();
    EXPECT_EQ(o.active, on) << t;
    EXPECT_EQ(o.totdredged > before, on) << t;
  }
}

// dt 120 s, interval 300 s: events at the ends of steps 3, 6 and 9, each removing rate x 360 s; after each,
// the flow's face bed elevations, slopes and depths are those of the new bed.
TEST_F(test_dredge_event, events_at_the_interval_and_the_flow_follows_the_bed) {
  std::vector<double> depths(12, 2.0);
  test_grid(4, 3, depths);
  test_dataset("src.h5", "S", {nv, nv, nv, nv, 6, 6, 6, 6, nv, nv, nv, nv});
  test_setup(op_text("    DREDGE_RATE 8640\n" + std::string(always)));
  test_flow_state();
  const geo_def_t& g = geo_def;
  array2<float> zbk_before("zbk_before");
  zbk_before = g.zbk;
  zefrin_def.dtime = 120.0f;
  for (int step = 1; step <= 9; ++step) {
    zefrin_def.timehrs = 120.0f * static_cast<float>(step) / 3600.0f;
    dredge_eval();
  }
  std::ifstream in("DredgeDetailsOpNum_1.csv");
  std::string line;
  std::vector<std::string> rows;
  while (std::getline(in, line)) rows.push_back(line);
  ASSERT_EQ(rows.size(), 4u);
  for (int e = 1; e <= 3; ++e) {
    std::stringstream ss(rows[static_cast<std::size_t>(e)]);
    std::string t, removed;
    std::getline(ss, t, ',');
    std::getline(ss, removed, ',');
    EXPECT_TRUE(test_close(std::stod(t), 0.1 * e, 0.0, 1e-6)) << t;
    EXPECT_TRUE(test_close(std::stod(removed), 36.0, 0.0, 2e-6)) << removed;
  }
  EXPECT_TRUE(test_close(depth(6), 2.0f + 3.0f * 36.0f / 400.0f, 0.0f, 1e-6f));

  array1<float> gx("gx"), gy("gy");
  array2<float> zbk("zbk");
  gx.allocate(g.ncellsD);
  gy.allocate(g.ncellsD);
  zbk.allocate(g.nmaxfaces, g.ncellsD);
  der_lib::der_grad_eval(der_def.gopall, 0, g.zb, gx, gy);
  interp_lib::interp_scal_cell2face(g.zb, 0, zbk, gx, gy);
  bool moved = false;
  for (int i = 1; i <= g.ncells; ++i) {
    EXPECT_EQ(g.dzby(i), gy(i)) << i;
    EXPECT_EQ(g.dzbx(i), gx(i)) << i;
    EXPECT_EQ(flow_def.h(i), -g.zb(i)) << i;
    for (int k = 1; k <= g.ncface(i); ++k) {
      EXPECT_EQ(g.zbk(k, i), zbk(k, i)) << i << " " << k;
      moved = moved || g.zbk(k, i) != zbk_before(k, i);
    }
  }
  EXPECT_TRUE(moved);
}

}  // namespace
}  // namespace zefrin
