// Dredging events worked by hand on rows of 10 m cells (100 m^2): removal SHALLOW and CELL, placement
// UNIFORM and CELL, sharing SEQUENTIAL and PERCENT, the triggers, the event clock and the flow's bed after
// an event; with sediment transport the bed layers, the hard bottom, the depths and the concentrations.
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "derivatives/derivatives.h"
#include "flow/flow_def.h"
#include "interpolation/interp_lib.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "sediment/sed_step.h"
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
  // before_setup runs once the grid is read (the sediment's state, for instance).
  void test_event(const std::vector<double>& depths, const std::vector<float>& src,
                  const std::vector<std::vector<float>>& areas, const std::string& cards,
                  const std::function<void()>& before_setup = {}) {
    test_grid(static_cast<int>(depths.size()), 1, depths);
    test_dataset("src.h5", "S", src);
    for (std::size_t a = 0; a < areas.size(); ++a) test_dataset("area.h5", "A" + std::to_string(a + 1), areas[a]);
    if (before_setup) before_setup();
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
    float source;  // above the dredge depths at the start (the log's "Vol. in Source Area"); less the
                   // removed volume, what the log's "Dredge Vol. Remaining" shows after the event
    std::function<void(const dredge_operation_type&)> check;
  } cases[] = {
      // Levelled at 3.25 m: 100 m^3 bring the first cell to 3 m, the last 50 m^3 take both to 3.25 m.
      {"SHALLOW", {2, 3, 4, 5}, {6, 6, 6, 6}, {}, op_text(rate(150) + always), {3.25f, 3.25f, 4, 5}, 150, 0, 150, 1000, {}},
      {"CELL, the second cell cut partly", {2, 3}, {4, 4}, {},
       op_text(rate(250) + always + "    START_METHOD CELL\n"), {4, 3.5f}, 250, 0, 250, 300,
       [](const dredge_operation_type& o) {
         EXPECT_EQ(o.curcell, 2);
         EXPECT_TRUE(o.active);
       }},
      {"CELL to the end of the list", {2, 3}, {4, 4}, {}, op_text(rate(1000) + always + "    START_METHOD CELL\n"),
       {4, 4}, 300, 0, 300, 300,
       [](const dredge_operation_type& o) {
         EXPECT_EQ(o.curcell, 1);
         EXPECT_FALSE(o.active);
       }},
      // Room 100, 200 and 400 m^3 above a 4 m limit: the first cell fills, the others rise by 2 m.
      {"UNIFORM 500", {1, 5, 6, 8}, {11, nv, nv, nv}, {{nv, 1, 1, 1}},
       op_text(rate(500) + always, area_text("A1", "    DEPTH_LIMIT 4\n")), {6, 4, 4, 6}, 500, 500, 0, 1000, {}},
      {"UNIFORM 900 beyond the room", {1, 5, 6, 8}, {11, nv, nv, nv}, {{nv, 1, 1, 1}},
       op_text(rate(900) + always, area_text("A1", "    DEPTH_LIMIT 4\n")), {10, 4, 4, 4}, 900, 700, 200, 1000, {}},
      {"CELL area: in order, the last cell partly", {1, 5, 5, 5}, {11, nv, nv, nv}, {{nv, 1, 1, 1}},
       op_text(rate(250) + always, area_text("A1", "    PLACEMENT_METHOD CELL\n    START_CELL 4\n    DEPTH_LIMIT 4\n")),
       {3.5f, 4.5f, 4, 4}, 250, 250, 0, 1000, [](const dredge_operation_type& o) { EXPECT_EQ(o.placecurcell(1), 3); }},
      {"SEQUENTIAL, the first area full", {1, 3, 8}, {11, nv, nv}, {{nv, 1, nv}, {nv, nv, 1}},
       op_text(rate(300) + always, area_text("A1", "    DEPTH_LIMIT 4\n") + area_text("A2", "    DEPTH_LIMIT 4\n")),
       {4, 3, 5}, 300, 300, 0, 1000,
       [](const dredge_operation_type& o) {
         EXPECT_EQ(o.placedvol(1), 0.0f);
         EXPECT_TRUE(test_close(o.placedvol(2), 300.0f, 0.0f, 1e-6f));
         EXPECT_TRUE(test_close(o.totplacedvol(2), 300.0, 0.0, 1e-6));
       }},
      {"PERCENT 70/30", {1, 8, 8}, {11, nv, nv}, {{nv, 1, nv}, {nv, nv, 1}},
       op_text(rate(100) + always + "    DISTRIBUTION PERCENT\n",
               area_text("A1", "    DEPTH_LIMIT 1\n    DISTRIBUTION_PERCENTAGE 70\n") +
                   area_text("A2", "    DEPTH_LIMIT 1\n    DISTRIBUTION_PERCENTAGE 30\n")),
       {2, 7.3f, 7.7f}, 100, 100, 0, 1000, {}},
      // Area 1 is full; area 2 is offered half its excess besides its own share, area 3 its share alone:
      // the other 25 m^3 find no place and are the excess.
      {"PERCENT 50/25/25, the first area full", {1, 3, 8, 8}, {11, nv, nv, nv},
       {{nv, 1, nv, nv}, {nv, nv, 1, nv}, {nv, nv, nv, 1}},
       op_text(rate(100) + always + "    DISTRIBUTION PERCENT\n",
               area_text("A1", "    DEPTH_LIMIT 4\n    DISTRIBUTION_PERCENTAGE 50\n") +
                   area_text("A2", "    DEPTH_LIMIT 1\n    DISTRIBUTION_PERCENTAGE 25\n") +
                   area_text("A3", "    DEPTH_LIMIT 1\n    DISTRIBUTION_PERCENTAGE 25\n")),
       {2, 3, 7.5f, 7.75f}, 100, 75, 25, 1000, {}},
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
    EXPECT_TRUE(test_close(row[7], static_cast<double>(c.source - c.removed), tol, 0.0)) << row[7];
    EXPECT_TRUE(test_close(row[8], static_cast<double>(c.source), tol, 0.0)) << row[8];
    if (c.check) c.check(o);
  }
}

// The log row of an event: numbers as E15.7 with nothing between them but the commas; 850 of the 1000 m^3
// above the dredge depths remain after the event's 150.
TEST_F(test_dredge_event, log_row_layout) {
  test_event({2, 3, 4, 5}, {6, 6, 6, 6}, {}, op_text(rate(150) + always));
  std::ifstream in("DredgeDetailsOpNum_1.csv");
  std::string header, row;
  std::getline(in, header);
  std::getline(in, row);
  EXPECT_EQ(header, dredge_log_header(0));
  EXPECT_EQ(row, "  0.0000000E+00,  0.1500000E+03,  0.0000000E+00,  0.1500000E+03,  0.1500000E+03,  0.0000000E+00,"
                 "  0.1500000E+03,  0.8500000E+03,  0.1000000E+04");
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

// ---- Dredging with sediment transport ----------------------------------------------------------------

// Two size classes in five layers (dbmin 0.05 m, dbmax 0.5 m); every cell gets the column of thicknesses db
// and class-1 fractions p1 (class 2 the rest), surface first.
void two_classes(const std::vector<float>& db, const std::vector<float>& p1) {
  sed_def_t& s = sed_def;
  s.sedtrans = true;
  s.singlesize = false;
  s.nsed = 2;
  s.nlay = 5;
  s.dbmin = 0.05f;
  s.dbmax = 0.5f;
  const int nd = geo_def.ncellsD;
  s.db.allocate(nd, 5);
  s.pbk.allocate(nd, 2, 5);
  for (int i = 1; i <= nd; ++i)
    for (int l = 1; l <= 5; ++l) {
      s.db(i, l) = db[static_cast<std::size_t>(l - 1)];
      s.pbk(i, 1, l) = p1[static_cast<std::size_t>(l - 1)];
      s.pbk(i, 2, l) = 1.0f - p1[static_cast<std::size_t>(l - 1)];
    }
}
const std::vector<float> column_db = {0.1f, 0.2f, 0.2f, 0.2f, 0.4f}, column_p1 = {0.8f, 0.4f, 0.5f, 0.3f, 0.1f};

// Volume of class k in the layers of the cells (m^3).
double class_volume(std::initializer_list<int> cells, int k) {
  const sed_def_t& s = sed_def;
  double v = 0.0;
  for (int c : cells)
    for (int l = 1; l <= s.nlay; ++l)
      v += static_cast<double>(geo_def.areap(c)) * static_cast<double>(s.db(c, l)) * static_cast<double>(s.pbk(c, k, l));
  return v;
}
double column(int c) {
  double t = 0.0;
  for (int l = 1; l <= sed_def.nlay; ++l) t += sed_def.db(c, l);
  return t;
}

// Two source cells cut 0.3 m each (60 m^3) through layer 1 (0.1 m, 80 % class 1) and layer 2 (0.2 m, 40 %):
// the material is 0.16 : 0.14, and layer 1 is left empty with layer 2's fractions over the layers moved up;
// the two places freed at the bottom share the bottom layer's 0.4 m and the 0.3 m the bed beneath makes
// good, so the column stays 1.1 m. The placement cell, its layer 1 empty, takes 0.6 m of exactly that
// material, split into two layers of 0.3 m, its two bottom layers merged. Each class's volume over the three
// cells changes by what the bed beneath gave: 2 x 100 m^2 x 0.3 m of the bottom layer's material.
TEST_F(test_dredge_event, layers_through_a_cut_and_a_placement) {
  double before[3] = {};
  test_event({2, 2, 5, 6}, {3, 3, nv, nv}, {{nv, nv, nv, 1}}, op_text(rate(60) + always, area_text("A1", "    DEPTH_LIMIT 3\n")),
             [&] {
               two_classes(column_db, column_p1);
               sed_def.db(4, 1) = 0.0f;
               for (int k = 1; k <= 2; ++k) before[k] = class_volume({1, 2, 4}, k);
             });
  const sed_def_t& s = sed_def;
  const dredge_def_t& d = dredge_def;
  ASSERT_TRUE(d.dredge_frac.allocated());
  EXPECT_TRUE(test_close(d.dredge_frac(1), 8.0f / 15.0f, 0.0f, 1e-6f));
  EXPECT_TRUE(test_close(d.dredge_frac(2), 7.0f / 15.0f, 0.0f, 1e-6f));
  for (int c : {1, 2}) {
    EXPECT_TRUE(test_close(depth(c), 2.3f, 0.0f, 1e-6f));
    EXPECT_TRUE(test_close(s.db(c, 1), 0.0f, 1e-6f, 0.0f));
    EXPECT_FLOAT_EQ(s.pbk(c, 1, 1), 0.4f);
    const std::vector<float> db = {0.2f, 0.2f, 0.35f, 0.35f}, p1 = {0.5f, 0.3f, 0.1f, 0.1f};
    for (int l = 2; l <= 5; ++l) {
      EXPECT_FLOAT_EQ(s.db(c, l), db[static_cast<std::size_t>(l - 2)]) << c << " " << l;
      EXPECT_FLOAT_EQ(s.pbk(c, 1, l), p1[static_cast<std::size_t>(l - 2)]) << c << " " << l;
    }
    EXPECT_TRUE(test_close(column(c), 1.1, 1e-6, 0.0));
  }
  EXPECT_TRUE(test_close(depth(4), 5.4f, 0.0f, 1e-6f));
  for (int l : {1, 2}) {
    EXPECT_TRUE(test_close(s.db(4, l), 0.3f, 0.0f, 1e-5f)) << l;
    EXPECT_FLOAT_EQ(s.pbk(4, 1, l), d.dredge_frac(1)) << l;
    EXPECT_FLOAT_EQ(s.pbk(4, 2, l), d.dredge_frac(2)) << l;
  }
  EXPECT_FLOAT_EQ(s.pbk(4, 1, 3), 0.4f);
  EXPECT_FLOAT_EQ(s.pbk(4, 1, 4), 0.5f);
  EXPECT_TRUE(test_close(s.db(4, 5), 0.6f, 0.0f, 1e-6f));
  EXPECT_TRUE(test_close(s.pbk(4, 1, 5), 0.1f / 0.6f, 0.0f, 1e-6f));
  const double beneath[3] = {0.0, 2 * 100 * 0.3 * 0.1, 2 * 100 * 0.3 * 0.9};
  for (int k = 1; k <= 2; ++k)
    EXPECT_TRUE(test_close(class_volume({1, 2, 4}, k), before[k] + beneath[k], 0.0, 1e-5)) << k;
}

// An active operation with nothing above its dredge depths removes and places nothing: every layer stays
// as it was, bit for bit, and the removal has no composition.
TEST_F(test_dredge_event, an_event_that_removes_nothing_changes_no_layer) {
  sed_def_t& s = sed_def;
  array2<float> db("db");
  array3<float> pbk("pbk");
  test_event({3, 3, 5, 6}, {3, 3, nv, nv}, {{nv, nv, nv, 1}}, op_text(rate(60) + always, area_text("A1", "    DEPTH_LIMIT 3\n")),
             [&] {
               two_classes(column_db, column_p1);
               db = s.db;
               pbk = s.pbk;
             });
  EXPECT_EQ(last_row("DredgeDetailsOpNum_1.csv")[1], 0.0);
  EXPECT_TRUE(std::equal(s.db.begin(), s.db.end(), db.begin()));
  EXPECT_TRUE(std::equal(s.pbk.begin(), s.pbk.end(), pbk.begin()));
  EXPECT_EQ(dredge_def.dredge_frac(1) + dredge_def.dredge_frac(2), 0.0f);
}

// The layers of one cell after single cuts: t equal to layer 1 empties it; a cut ending in layer 3 leaves
// its rest as layer 1, moves layer 4 up and shares the bottom layer and the cut's thickness among the three
// places at the bottom (the column keeps 1.1 m); a cut through the whole column credits every layer whole
// and the 0.9 m below it with the bottom layer's fractions, and leaves the bottom layer's material in all;
// layer 2 thinner than dbmin takes layer 3 and the bottom layer is halved; thicker than dbmax it is halved,
// the bottom layers merged.
TEST_F(test_dredge_event, layer_updates_of_single_cuts) {
  test_grid(3, 1, {2.0, 2.0, 2.0});
  struct test_case {
    const char* name;
    std::vector<float> db;
    float t;
    std::vector<float> db_after, p1_after;
    float frac1;  // of the removed material, -1 for none
  } cases[] = {
      {"t = layer 1", column_db, 0.1f, {0, 0.2f, 0.2f, 0.2f, 0.4f}, column_p1, 0.8f},
      {"into layer 3", column_db, 0.4f, {0.1f, 0.2f, 0.8f / 3, 0.8f / 3, 0.8f / 3}, {0.5f, 0.3f, 0.1f, 0.1f, 0.1f},
       (0.1f * 0.8f + 0.2f * 0.4f + 0.1f * 0.5f) / 0.4f},
      {"through the column", column_db, 2.0f, column_db, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, (0.36f + 0.9f * 0.1f) / 2.0f},
      {"layer 2 too thin", {0.1f, 0.04f, 0.2f, 0.2f, 0.4f}, 0.0f, {0.1f, 0.24f, 0.2f, 0.2f, 0.2f},
       {0.8f, (0.04f * 0.4f + 0.2f * 0.5f) / 0.24f, 0.3f, 0.1f, 0.1f}, -1},
      {"layer 2 too thick", {0.1f, 0.8f, 0.2f, 0.2f, 0.4f}, 0.0f, {0.1f, 0.4f, 0.4f, 0.2f, 0.6f},
       {0.8f, 0.4f, 0.4f, 0.5f, (0.2f * 0.3f + 0.4f * 0.1f) / 0.6f}, -1},
  };
  dredge_def.dredge_dz.allocate(1);
  dredge_def.dredge_frac.allocate(2);
  array1<int> cells("cells");
  cells.allocate(1);
  cells(1) = 1;
  const sed_def_t& s = sed_def;
  for (const test_case& c : cases) {
    two_classes(c.db, column_p1);
    const double col = column(1);
    dredge_def.dredge_dz(1) = c.t;
    dredge_bed_sort(1, cells);
    for (int l = 1; l <= 5; ++l) {
      EXPECT_TRUE(test_close(s.db(1, l), c.db_after[static_cast<std::size_t>(l - 1)], 1e-6f, 1e-6f)) << c.name << " " << l;
      EXPECT_TRUE(test_close(s.pbk(1, 1, l), c.p1_after[static_cast<std::size_t>(l - 1)], 0.0f, 1e-6f)) << c.name << " " << l;
    }
    if (c.frac1 >= 0.0f) {
      EXPECT_TRUE(test_close(dredge_def.dredge_frac(1), c.frac1, 0.0f, 1e-6f)) << c.name;
    }
    // A cut within layer 1 thins the column; one that takes whole layers leaves it as it was.
    EXPECT_TRUE(test_close(column(1), c.t <= c.db[0] ? col - c.t : col, 1e-6, 0.0)) << c.name;
  }
}

// Cuts and placements that stay within layer 1 (no layer moves, none is split) change layer 1 alone: a cut
// of 0.04 m from 0.1 m of 80 % class 1 leaves 0.06 m; 0.3 m of 25 % class 1 placed on it makes 0.36 m of
// (0.06 * 0.8 + 0.3 * 0.25) / 0.36; 0.3 m more would pass dbmax and split it. The deeper layers stay bit for
// bit.
TEST_F(test_dredge_event, thin_cuts_and_placements_change_layer_1_alone) {
  test_grid(3, 1, {2.0, 2.0, 2.0});
  two_classes(column_db, column_p1);
  const sed_def_t& s = sed_def;
  array2<float> db("db");
  array3<float> pbk("pbk");
  db = s.db;
  pbk = s.pbk;
  dredge_def_t& d = dredge_def;
  d.dredge_dz.allocate(1);
  d.dredge_frac.allocate(2);
  array1<int> cells("cells");
  cells.allocate(1);
  cells(1) = 1;
  auto deeper_layers_kept = [&](const char* what) {
    for (int l = 2; l <= 5; ++l) {
      EXPECT_EQ(s.db(1, l), db(1, l)) << what << " " << l;
      for (int k = 1; k <= 2; ++k) EXPECT_EQ(s.pbk(1, k, l), pbk(1, k, l)) << what << " " << l;
    }
  };
  d.dredge_dz(1) = 0.04f;
  dredge_bed_sort(1, cells);
  EXPECT_FLOAT_EQ(s.db(1, 1), 0.06f);
  EXPECT_EQ(s.pbk(1, 1, 1), 0.8f);
  EXPECT_FLOAT_EQ(d.dredge_frac(1), 0.8f);
  deeper_layers_kept("cut");
  d.dredge_frac(1) = 0.25f;
  d.dredge_frac(2) = 0.75f;
  d.dredge_dz(1) = 0.3f;
  place_bed_sort(1, cells);
  EXPECT_FLOAT_EQ(s.db(1, 1), 0.36f);
  EXPECT_TRUE(test_close(s.pbk(1, 1, 1), (0.06f * 0.8f + 0.3f * 0.25f) / 0.36f, 0.0f, 1e-6f));
  EXPECT_TRUE(test_close(s.pbk(1, 1, 1) + s.pbk(1, 2, 1), 1.0f, 0.0f, 1e-6f));
  deeper_layers_kept("placement");
  place_bed_sort(1, cells);
  EXPECT_FLOAT_EQ(s.db(1, 1) + s.db(1, 2), 0.66f);  // split in halves
  EXPECT_FLOAT_EQ(s.db(1, 1), s.db(1, 2));
}

// With the layers held in 8 bytes, dredging sets the layers it changes and leaves the others' 8 bytes as
// they were: a cut within layer 1 makes its thickness the 4-byte result, its fractions and the deeper
// layers keep masters that differ from their copies below the last place. A cut through layer 1 rebuilds
// the column the same way; every copy is still its master's rounding.
TEST_F(test_dredge_event, layers_held_in_8_bytes_keep_what_a_cut_leaves) {
  test_grid(3, 1, {2.0, 2.0, 2.0});
  two_classes(column_db, column_p1);
  sed_def_t& s = sed_def;
  const int nd = geo_def.ncellsD;
  s.dbd.allocate(nd, 5);
  s.pbkd.allocate(nd, 2, 5);
  const double below = 1.0e-12;  // far below the last place of every value here
  for (int i = 1; i <= nd; ++i)
    for (int l = 1; l <= 5; ++l) {
      s.dbd(i, l) = static_cast<double>(s.db(i, l)) + below;
      for (int k = 1; k <= 2; ++k) s.pbkd(i, k, l) = static_cast<double>(s.pbk(i, k, l)) + below;
    }
  dredge_def_t& d = dredge_def;
  d.dredge_dz.allocate(2);
  d.dredge_frac.allocate(2);
  array1<int> cells("cells");
  cells.allocate(2);
  cells(1) = 1;
  cells(2) = 2;
  array2<float> db("db");
  array3<float> pbk("pbk");
  db = s.db;
  pbk = s.pbk;
  d.dredge_dz(1) = 0.04f;
  d.dredge_dz(2) = 0.15f;
  dredge_bed_sort(2, cells);
  EXPECT_EQ(s.dbd(1, 1), static_cast<double>(s.db(1, 1)));
  EXPECT_FLOAT_EQ(s.db(1, 1), 0.06f);
  for (int k = 1; k <= 2; ++k) EXPECT_EQ(s.pbkd(1, k, 1), static_cast<double>(s.pbk(1, k, 1)) + below) << k;
  for (int l = 2; l <= 5; ++l) {
    EXPECT_EQ(s.dbd(1, l), static_cast<double>(s.db(1, l)) + below) << l;
    for (int k = 1; k <= 2; ++k) EXPECT_EQ(s.pbkd(1, k, l), static_cast<double>(s.pbk(1, k, l)) + below) << l;
  }
  // The rebuilt column: a value the layers moved into place is set; one that is what the layer held keeps
  // the layer's 8 bytes (both kinds occur: layer 2 stays 0.2 m thick, layer 5 keeps 10 % of class 1).
  EXPECT_FLOAT_EQ(s.db(2, 1), 0.15f);
  EXPECT_EQ(s.pbk(2, 1, 1), 0.4f);
  int kept = 0, set = 0;
  const auto check = [&](float now, float before, double master) {
    EXPECT_EQ(master, static_cast<double>(now) + (now == before ? below : 0.0));
    ++(now == before ? kept : set);
  };
  for (int l = 1; l <= 5; ++l) {
    SCOPED_TRACE(l);
    check(s.db(2, l), db(2, l), s.dbd(2, l));
    for (int k = 1; k <= 2; ++k) check(s.pbk(2, k, l), pbk(2, k, l), s.pbkd(2, k, l));
  }
  EXPECT_GT(kept, 0);
  EXPECT_GT(set, 0);
  EXPECT_NO_THROW(sed_layers_verify());
  // A write around set() is what the check build stops at the next time-level copy.
#ifdef ZEFRIN_BOUNDS_CHECK
  s.db(3, 2) = 0.3f;
  EXPECT_THROW(sed_layers_verify(), std::logic_error);
#endif
}

// The composition of material cut from cells of different size weighs each cell with its plan area: 0.1 m
// of 80 % class 1 from 100 m^2 and 0.1 m of 20 % from 300 m^2 make 35 % class 1, not the 50 % of a plain
// mean.
TEST_F(test_dredge_event, removed_composition_weighs_the_cell_areas) {
  test_grid(3, 1, {2.0, 2.0, 2.0});
  two_classes(column_db, column_p1);
  sed_def.pbk(2, 1, 1) = 0.2f;
  sed_def.pbk(2, 2, 1) = 0.8f;
  geo_def.areap(2) = 300.0f;
  dredge_def.dredge_dz.allocate(2);
  dredge_def.dredge_dz.fill(0.1f);
  dredge_def.dredge_frac.allocate(2);
  array1<int> cells("cells");
  cells.allocate(2);
  cells(1) = 1, cells(2) = 2;
  dredge_bed_sort(2, cells);
  EXPECT_TRUE(test_close(dredge_def.dredge_frac(1), 0.35f, 0.0f, 1e-6f));
}

// After each operation the hard bottom of a listed cell is at most its bed: a cut below it lowers it, a
// hard bottom below the bed stays.
TEST_F(test_dredge_event, hard_bottom_follows_a_cut) {
  test_event({2, 2, 5}, {3, nv, nv}, {}, op_text(rate(50) + always), [] {
    sed_def_t& s = sed_def;
    s.sedtrans = true;
    s.hardbottom = true;
    s.nhardbot = 2;
    s.idhardbot.allocate(2);
    s.hardbotzb.allocate(2);
    s.hardzb.allocate(geo_def.ncellsD);
    s.hardzb.fill(-999.0f);
    s.idhardbot(1) = 1, s.idhardbot(2) = 3;
    s.hardbotzb(1) = s.hardzb(1) = -2.2f;
    s.hardbotzb(2) = s.hardzb(3) = -6.0f;
  });
  const sed_def_t& s = sed_def;
  EXPECT_FALSE(dredge_def.dredge_frac.allocated());  // one size class
  EXPECT_TRUE(test_close(depth(1), 2.5f, 0.0f, 1e-6f));
  EXPECT_EQ(s.hardzb(1), geo_def.zb(1));
  EXPECT_EQ(s.hardbotzb(1), geo_def.zb(1));
  EXPECT_EQ(s.hardzb(3), -6.0f);
  EXPECT_EQ(s.hardbotzb(2), -6.0f);
  EXPECT_EQ(s.hardzb(2), -999.0f);
}

// With sediment transport an event renews the bed slopes and face bed but leaves the depths to the
// sediment, which then rescales the load by the old depth over the new one.
TEST_F(test_dredge_event, with_sediment_the_depths_wait_for_the_concentrations) {
  test_grid(4, 3, std::vector<double>(12, 2.0));
  test_dataset("src.h5", "S", {nv, nv, nv, nv, 6, 6, 6, 6, nv, nv, nv, nv});
  test_setup(op_text("    DREDGE_RATE 8640\n" + std::string(always)));
  test_flow_state();
  sed_def_t& s = sed_def;
  s.sedtrans = true;
  s.nsed = 1;
  s.Ctk.allocate(geo_def.ncellsD, 1);
  s.Ctk.fill(0.5f);
  flow_def.hdry = 0.05f;
  flow_def.gravinv = 1.0f / flow_def.grav;
  zefrin_def.dtime = 300.0f;
  dredge_eval();
  const geo_def_t& g = geo_def;
  array1<float> gx("gx"), gy("gy");
  gx.allocate(g.ncellsD);
  gy.allocate(g.ncellsD);
  der_lib::der_grad_eval(der_def.gopall, 0, g.zb, gx, gy);
  for (int i = 1; i <= g.ncells; ++i) {
    EXPECT_EQ(g.dzby(i), gy(i)) << i;
    EXPECT_EQ(flow_def.h(i), 2.0f) << i;  // still the old depth
  }
  ASSERT_LT(g.zb(6), -2.0f);
  sed_concdepthchange();
  EXPECT_EQ(flow_def.h(6), -g.zb(6));
  EXPECT_TRUE(test_close(s.Ctk(6, 1), 0.5f * 2.0f / -g.zb(6), 0.0f, 1e-6f));
  EXPECT_EQ(s.Ctk(1, 1), 0.5f);
}

// The implicit bed update: depths from the level and the bed, the load rescaled except at the drying
// limit, no bed change left.
TEST_F(test_dredge_event, implicit_update_of_the_bed) {
  test_grid(3, 1, {2.0, 2.0, 2.0});
  test_flow_state();
  flow_def_t& f = flow_def;
  sed_def_t& s = sed_def;
  s.nsed = 1;
  for (array2<float>* a : {&s.Ctk, &s.dzbk}) a->allocate(geo_def.ncellsD, 1);
  s.dzb.allocate(geo_def.ncellsD);
  s.Ctk.fill(1.0f);
  s.dzb.fill(0.1f);
  s.dzbk.fill(0.1f);
  f.hmin = 0.05f;
  geo_def.zb(1) = -4.0f;  // deeper: 2 m become 4 m
  geo_def.zb(2) = 0.5f;   // above the level: the depth is hmin
  dredge_implicit_update();
  EXPECT_EQ(f.h(1), 4.0f);
  EXPECT_FLOAT_EQ(s.Ctk(1, 1), 0.5f);
  EXPECT_EQ(f.h(2), 0.05f);
  EXPECT_EQ(s.Ctk(2, 1), 1.0f);
  EXPECT_EQ(s.Ctk(3, 1), 1.0f);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(s.dzb(i) + s.dzbk(i, 1), 0.0f) << i;
}

// Percentile diameters of one layer, class limits 0.1, 0.2, 0.4, 0.8 mm, classes 2 and 3 of one diameter.
TEST_F(test_dredge_event, percentile_of_a_bed_layer) {
  test_grid(4, 1, {2.0, 2.0, 2.0, 2.0});
  two_classes(column_db, column_p1);
  sed_def_t& s = sed_def;
  s.nsed = 3;
  s.pbk.allocate(geo_def.ncellsD, 3, 5);
  for (array1<float>* a : {&s.diamlim, &s.logdiamlim}) a->allocate(4);
  s.diam.allocate(3);
  const float lim[] = {0.1e-3f, 0.2e-3f, 0.4e-3f, 0.8e-3f};
  for (int j = 1; j <= 4; ++j) s.diamlim(j) = lim[j - 1], s.logdiamlim(j) = std::log(lim[j - 1]);
  s.diam(1) = 0.14e-3f, s.diam(2) = s.diam(3) = 0.4e-3f;
  const float p[4][3] = {{0.2f, 0.3f, 0.3f}, {0.5f, 0.3f, 0.2f}, {0.2f, 0.2f, 0.6f}, {0.2f, 0.2f, 0.6f}};
  for (int i = 1; i <= 4; ++i)
    for (int k = 1; k <= 3; ++k) s.pbk(i, k, 2) = p[i - 1][k - 1];
  array1<float> dia("dia");
  dia.allocate(geo_def.ncellsD);
  const struct {
    int percentile, cell;
    float expect;
  } cases[] = {
      {90, 1, 0.8e-3f},                                    // the fractions add up to less: top of the coarsest
      {50, 2, 0.2e-3f},                                    // exactly at the top of class 1
      {30, 3, 0.2e-3f * static_cast<float>(std::pow(4.0, 0.125))},  // classes 2 and 3 as one, 0.2 to 0.8 mm
      {0, 4, 0.1e-3f},                                     // nothing is finer than the finest class
  };
  for (const auto& c : cases) {
    sedpercentile_bedlayer(c.percentile, 2, dia);
    EXPECT_TRUE(test_close(dia(c.cell), c.expect, 0.0f, 1e-5f)) << c.percentile << " " << c.cell;
  }
}

}  // namespace
}  // namespace zefrin
