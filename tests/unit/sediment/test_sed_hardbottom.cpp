// The hard bottom, the slope corrections of the capacity and the wave-induced transport on a basin set up
// through run set-up, with flow and waves set by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "flow_step/flow_eddyvis.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_def.h"
#include "sediment/sed_def.h"
#include "sediment/sed_give.h"
#include "sediment/sed_morph.h"
#include "sediment/sed_step.h"
#include "sediment/test_sed_basin.h"
#include "stacking/zefrin_flow.h"
#include "steering/wave_flowgrid_def.h"
#include "test_close.h"
#include "test_datasets.h"
#include "utilities/run_stopped.h"

namespace zefrin {
namespace {

const char* const vanrijn = "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\nSEDIMENT_GRAIN_SIZE 0.2 mm\n";

class test_hard : public test_sed_basin {
 protected:
  // A scalar dataset of one time step, values by grid-file cell.
  void test_dataset(const std::string& path, const std::vector<float>& values) {
    test_write_scalar_dataset(dir_ / ("hard" + std::to_string(++files_) + ".h5"), path, values);
  }
  // hardbottom_read() over the dataset of these depths (by active cell), with its console.
  std::string read_hard(const std::vector<float>& depth) {
    sed_def_t& s = sed_def;
    std::vector<float> full(static_cast<std::size_t>(geo_def.ncellsfull), -999.0f);
    for (int i = 1; i <= geo_def.ncells; ++i)
      full[static_cast<std::size_t>((geo_def.active2full.allocated() ? geo_def.active2full(i) : i) - 1)] =
          depth[static_cast<std::size_t>(i - 1)];
    test_dataset("Bed/Hard", full);
    s.hardfile = (dir_ / ("hard" + std::to_string(files_) + ".h5")).string();
    s.hardpath = "Bed/Hard";
    s.hardzb = -999.0f;
    testing::internal::CaptureStdout();
    try {
      hardbottom_read();
    } catch (const run_stopped& e) {
      testing::internal::GetCapturedStdout();
      return e.what();
    }
    return testing::internal::GetCapturedStdout();
  }
  int files_ = 0;
};

TEST_F(test_hard, the_dataset_becomes_elevations_never_above_the_bed) {
  basin(3, 2, 10.0, [](int, int) { return 3.0; }, vanrijn);
  const sed_def_t& s = sed_def;
  // none, none within 1e-4, 1 m above the bed, within a millimetre above it, below it, none.
  const std::string out = read_hard({-999.0f, -999.00005f, 2.0f, 2.9995f, 5.0f, -999.0f});
  EXPECT_NE(out.find("WARNING: Specified hard bottom above bed elevation\n  Cell: 3\n  Hard bottom depth: 2 m\n"
                     "  Water Depth: 3 m\n  Setting bed elevation as hard bottom\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("Cell: 4"), std::string::npos);
  ASSERT_EQ(s.nhardbot, 3);
  EXPECT_TRUE(s.hardbottom);
  EXPECT_EQ(std::vector<int>(s.idhardbot.begin(), s.idhardbot.end()), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(std::vector<float>(s.hardbotzb.begin(), s.hardbotzb.end()), (std::vector<float>{-3.0f, -3.0f, -5.0f}));
  EXPECT_EQ(s.hardzb(1), -999.0f);
  EXPECT_NEAR(s.hardzb(2), -999.0f, 1e-4f);  // as given: not a hard bottom

  sed_def.idhardbot.deallocate();
  EXPECT_EQ(read_hard(std::vector<float>(6, -999.0f)), "");
  EXPECT_EQ(s.nhardbot, 0);
  EXPECT_FALSE(s.hardbottom);
  EXPECT_FALSE(s.idhardbot.allocated());

  EXPECT_EQ(read_hard({-999.0f, 950.0f, -999.0f, -999.0f, -999.0f, -999.0f}), "Could not calculate hard bottom ID");
}

TEST_F(test_hard, a_hard_patch_does_not_erode_while_the_bed_around_it_does) {
  // 15 cells along a channel, the middle five on their hard bottom; clear water at 1.2 m/s picks up sand.
  basin(15, 1, 20.0, [](int, int) { return 3.0; }, std::string(vanrijn) + "USE_AVALANCHING OFF\n");
  sed_def_t& s = sed_def;
  uniform_flow(3.0f, 1.2f, 0.0f);
  // Face fluxes of that flow; clear water comes in through the west wall.
  flow_def_t& f = flow_def;
  for (int i = 1; i <= geo_def.ncells; ++i)
    for (int k = 1; k <= geo_def.ncface(i); ++k)
      f.flux(k, i) = f.flux1(k, i) = 1.2f * geo_def.fnx(k, i) * 3.0f * geo_def.ds(k, i);
  flow_eddyvis();
  for (int i = 1; i <= geo_def.ncells; ++i)
    for (int k = 1; k <= geo_def.ncface(i); ++k) f.visk1(k, i) = f.visk(k, i);
  std::vector<float> depth(15, -999.0f);
  for (int i = 6; i <= 10; ++i) depth[static_cast<std::size_t>(i - 1)] = 3.0f;
  read_hard(depth);
  ASSERT_EQ(s.nhardbot, 5);
  for (int n = 1; n <= 20; ++n) sediment_step();
  float worst = 0.0f;
  for (int i = 6; i <= 10; ++i) worst = std::min(worst, geo_def.zb(i) - s.hardzb(i));
  EXPECT_GE(worst, 0.0f);
  EXPECT_LT(geo_def.zb(1) - (-3.0f), -1.0e-3f);   // upstream erodes
  EXPECT_LT(geo_def.zb(11) - (-3.0f), -1.0e-3f);  // and just downstream, where the water leaves the patch
  // Measured: the patch ends on or above its hard bottom (the water reaches it laden), the bed around it 2
  // to 15 mm lower; without the limit the patch would erode like the cells upstream.
}

// A bed change that would take the bed below its hard bottom (the implicit exchange formed from the last
// outer iteration's concentrations) ends on it, and the water of the cell gives back what the bed gave
// beyond it: 2 mm of bed over a cell of 100 m^2 is 0.002 x 0.6 x 2650 x 100 = 318 kg. A dry cell has no
// water to give it back: the bed still holds, and the warning names the sand added.
TEST_F(test_hard, a_bed_that_would_pass_its_hard_bottom_ends_on_it_and_its_water_gives_the_sand_back) {
  basin(3, 1, 10.0, [](int, int) { return 3.0; }, vanrijn);
  sed_def_t& s = sed_def;
  read_hard({-999.0f, 3.001f, -999.0f});
  const double hard = s.hardzb(2);
  s.btk(2, 1) = 1.0f;  // the water holds its volume times the concentration
  struct row {
    double water;  // m^3 of water holding the cell's load
    float ctk, after;
    bool warned;
  };
  for (const row& r : {row{300.0, 2.0f, 2.0f - 318.0f / 300.0f, false}, row{0.0, 2.0f, 2.0f, true},
                       row{300.0, 0.5f, 0.0f, true}}) {
    SCOPED_TRACE(r.water + r.ctk);
    s.zbd1(2) = geo_def.zb(2);
    s.dzb(2) = -0.003f;
    s.dzb(1) = -0.003f;  // no hard bottom: left alone
    s.Ctk(2, 1) = r.ctk;
    testing::internal::CaptureStdout();
    sed_hard_guard([&](int) { return r.water; });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.dzb(2), static_cast<float>(hard - s.zbd1(2)));
    EXPECT_EQ(s.dzb(1), -0.003f);
    const double back = static_cast<double>(s.dzb(2)) + 0.003;
    EXPECT_TRUE(test_close(back, 0.002, 0.0, 1e-4));
    EXPECT_TRUE(test_close(s.Ctk(2, 1), r.after, 1e-6, 1e-4));
    const std::string warning =
        "WARNING: Bed held at the hard bottom with sand its water no longer held\n  Cells: 1, the most at cell 2\n"
        "  Sand added: ";
    EXPECT_EQ(out.find(warning) != std::string::npos, r.warned) << out;
  }
}

// The explicit road's exchange of an interval, made with the concentrations of its start: over rock the
// capacity is cut so that it takes what the cover holds and no more; a capacity below that, and a cell
// without rock, keep theirs. 1 mm of cover over 100 m^2 holds 159 kg.
TEST_F(test_hard, the_explicit_exchange_takes_no_more_than_the_cover_over_rock) {
  basin(3, 1, 10.0, [](int, int) { return 3.0; }, vanrijn);
  sed_def_t& s = sed_def;
  read_hard({-999.0f, 3.001f, -999.0f});
  const double dt = 600.0, cover = static_cast<double>(geo_def.zb(2)) - s.hardzb(2);
  const double holds = cover * static_cast<double>(s.solid) * s.rhosed;  // kg/m^2
  for (float cap : {5.0f, 0.01f}) {
    SCOPED_TRACE(cap);
    for (int i = 1; i <= 3; ++i) {
      s.alphat(i) = 1.0f;
      s.Ctk(i, 1) = 0.005f;
      s.CtstarP(i, 1) = cap;
    }
    sed_hard_capacity(dt);
    const double a = s.wsfall(1), took = a * (static_cast<double>(s.CtstarP(2, 1)) - s.Ctk(2, 1)) * dt;
    EXPECT_TRUE(test_close(took, std::min(holds, a * (cap - 0.005) * dt), 0.0, 1e-6));
    EXPECT_EQ(s.CtstarP(1, 1), cap);
    EXPECT_EQ(s.CtstarP(3, 1), cap);
  }
}

// The bed-slope term of a crest over rock: the crest gives down both flanks no more than its cover holds
// over the step, its neighbours take what it gives, the cells away from it are as without the rock.
TEST_F(test_hard, a_crest_over_rock_gives_down_its_slopes_no_more_than_its_cover) {
  basin(5, 1, 10.0, [](int i, int) { return 2.8 + 0.1 * std::abs(i - 3); }, vanrijn);
  sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  uniform_flow(3.0f, 1.0f, 0.0f);
  ASSERT_TRUE(s.bedslope);
  s.Ctk = 1.0f;
  s.Ctkstar = 1.0f;  // the water takes nothing
  s.rsk = 0.0f;      // all of it bed load
  s.scalemorph = 100.0f;
  for (int i = 1; i <= g.ncells; ++i) s.zb1(i) = g.zb(i);
  bedslope();
  const std::vector<float> open(s.Sb.begin(), s.Sb.end());
  ASSERT_LT(open[2], 0.0f);
  const double tm = sed_morph_step(), bed = static_cast<double>(s.solid) * s.rhosed;
  for (double cover : {1.0e-3, -static_cast<double>(open[2]) * tm / bed * 2.0}) {
    SCOPED_TRACE(cover);
    s.idhardbot.deallocate();
    s.hardbotzb.deallocate();
    read_hard({-999.0f, -999.0f, static_cast<float>(2.8 + cover), -999.0f, -999.0f});
    bedslope();
    const double holds = (static_cast<double>(g.zb(3)) - s.hardzb(3)) * bed / tm;  // kg/m^2/s
    const bool cut = holds < -static_cast<double>(open[2]);
    EXPECT_TRUE(test_close(-s.Sb(3, 1), cut ? holds : -static_cast<double>(open[2]), 0.0, 1e-5));
    double total = 0.0;
    for (int i = 1; i <= g.ncells; ++i) total += static_cast<double>(s.Sb(i, 1)) * g.areap(i);
    EXPECT_NEAR(total, 0.0, 1e-8);  // kg/s of faces carrying 0.03: the 4-byte rates
    EXPECT_EQ(s.Sb(1, 1), open[0]);
    EXPECT_EQ(s.Sb(5, 1), open[4]);
    if (!cut) {
      EXPECT_EQ(std::vector<float>(s.Sb.begin(), s.Sb.end()), open);
    }
  }
}

TEST_F(test_hard, slope_corrections_of_the_capacity) {
  basin(3, 3, 10.0, [](int, int) { return 3.0; }, vanrijn);
  sed_def_t& s = sed_def;
  geo_def_t& g = geo_def;
  uniform_flow(3.0f, 1.0f, 0.0f);
  s.a_repose = std::tan(32.0f * 0.017453292f);
  // Dey: up the slope raises the threshold, down lowers it, beyond repose the floor.
  struct row {
    float sx, sy;
    double factor;
  };
  const double tn = s.a_repose;
  for (const row& r : {row{0.1f, 0.0f, std::pow(1.0 + 0.1 / tn, 0.75)}, row{-0.1f, 0.0f, std::pow(1.0 - 0.1 / tn, 0.75)},
                       row{0.0f, 0.2f, std::pow(1.0 - 0.2 / tn, 0.37)}, row{-1.0f, 0.0f, s.hidexpmin}}) {
    g.dzbx = r.sx;
    g.dzby = r.sy;
    s.varsigma = 1.0f;
    flow_def.uv(2) = 1.0e-4f;  // still: untouched
    bedslopecor_dey();
    EXPECT_NEAR(s.varsigma(5, 1), r.factor, 1e-6);
    EXPECT_EQ(s.varsigma(2, 1), 1.0f);
    flow_def.uv(2) = 1.0f;
  }
  // Bailard: downslope raises the capacity, upslope lowers it; never below zero.
  struct bail {
    float sx;
    int sign;
  };
  for (const bail& r : {bail{-0.05f, 1}, bail{0.05f, -1}, bail{2.0f, 0}}) {
    g.dzbx = r.sx;
    g.dzby = 0.0f;
    s.CtstarP = 0.5f;
    s.rsk = 0.4f;
    s.CtstarP(4, 1) = 0.9e-5f;  // too little to correct
    bedslopecor_bailard();
    const float c = s.CtstarP(5, 1);
    if (r.sign > 0) {
      EXPECT_GT(c, 0.5f);
    } else if (r.sign < 0) {
      EXPECT_LT(c, 0.5f);
    } else {
      EXPECT_EQ(c, 0.0f);
    }
    EXPECT_GE(s.rsk(5, 1), 0.0f);
    EXPECT_EQ(s.CtstarP(4, 1), 0.9e-5f);
    const float cs = std::max((1.0f - s.bslsuscoef * fric_def.uelwc(5) * r.sx / s.wsfall(1)) * 0.4f * 0.5f, 0.0f);
    EXPECT_NEAR(c, std::max(0.6f * (1.0f - s.bslbedcoef * r.sx) * 0.5f, 0.0f) + cs, 1e-6f);
  }
}

TEST_F(test_hard, the_step_applies_the_chosen_slope_correction) {
  // Flow up a bed that rises 1 in 20 towards +x: Dey raises the threshold, Bailard lowers the capacity.
  struct row {
    const char* card;
    bool dey;
  };
  float cap[3] = {0.0f, 0.0f, 0.0f};
  int n = 0;
  for (const row& r : {row{"NONE", false}, row{"DEY", true}, row{"BAILARD", false}}) {
    SCOPED_TRACE(r.card);
    basin(5, 5, 20.0, [](int i, int) { return 4.0 - 1.0 * (i - 1); }, std::string(vanrijn) +
          "BEDSLOPE_TRANSPORT_FORMULATION " + r.card + "\n");
    uniform_flow(3.0f, 1.0f, 0.0f);
    sediment_step();
    EXPECT_NEAR(sed_def.varsigma(13, 1), r.dey ? std::pow(1.0 + 0.05 / sed_def.a_repose, 0.75) : 1.0, 1e-5);
    cap[n++] = sed_def.CtstarP(13, 1);
    test_reset_keeping_log();
  }
  EXPECT_LT(cap[1], cap[0]);
  EXPECT_LT(cap[2], cap[0]);
}

class test_wave_transport : public test_hard {
 protected:
  // A 6 x 6 basin with wave transport of q kg/m/s along the angle, in every cell, and no bed-slope term.
  void setup(float angle) {
    basin(6, 6, 10.0, [](int, int) { return 3.0; }, std::string(vanrijn) + "BEDSLOPE_DIFFUSION_COEFFICIENT 0\n");
    uniform_flow(3.0f, 0.0f, 0.0f);
    uniform_waves(1.0f, 8.0f, 40.0f, 0.5f, angle);
    sed_def_t& s = sed_def;
    s.Qws.allocate(geo_def.ncellsD, 1);
    s.Qwsk.allocate(geo_def.ncellsD, 1);
    s.qwsout.allocate(bounds(0, 1));
    s.Qws = 0.0f;
    s.Qwsk = 0.02f;
  }
  // Bed gained over the basin, kg/s.
  static double bed_gain() {
    double total = 0.0;
    for (int i = 1; i <= geo_def.ncells; ++i) total += static_cast<double>(sed_def.Sb(i, 1)) * geo_def.areap(i);
    return total;
  }
  static int cell(int i, int j) { return i + 6 * (j - 1); }
};

TEST_F(test_wave_transport, divergence_of_the_wave_transport) {
  setup(0.0f);  // waves towards +x
  sed_def_t& s = sed_def;
  ASSERT_FALSE(s.bedslope);
  s.Sb = 7.0f;  // what an earlier pass left
  sed_wave();
  // Interior: uniform transport along uniform waves neither adds nor removes.
  EXPECT_NEAR(s.Sb(cell(3, 3), 1), 0.0f, 1e-9f);
  // Sediment moves along the waves: the up-wave column, fed by nothing through its wall, erodes, and the
  // down-wave column, which gives nothing through its wall, fills.
  EXPECT_NEAR(s.Sb(cell(1, 3), 1), -0.02f * 10.0f / 100.0f, 1e-8f);
  EXPECT_NEAR(s.Sb(cell(6, 3), 1), 0.02f * 10.0f / 100.0f, 1e-8f);
  double total = 0.0;
  for (int i = 1; i <= geo_def.ncells; ++i) total += static_cast<double>(s.Sb(i, 1)) * geo_def.areap(i);
  EXPECT_NEAR(total, 0.0, 1e-8);
  // The same pass again gives the same exchange.
  const std::vector<float> first(s.Sb.begin(), s.Sb.end());
  sed_wave();
  EXPECT_EQ(std::vector<float>(s.Sb.begin(), s.Sb.end()), first);

  // A bed a gate holds exchanges nothing either way, nor does a dry cell; waves along a face carry nothing
  // across it.
  s.bedshare(cell(3, 3)) = 0.0f;
  sed_wave();
  EXPECT_EQ(s.Sb(cell(3, 3), 1), 0.0f);
  EXPECT_NEAR(s.Sb(cell(2, 3), 1), 0.02f * 10.0f / 100.0f, 1e-8f);
  EXPECT_NEAR(s.Sb(cell(4, 3), 1), -0.02f * 10.0f / 100.0f, 1e-8f);
  EXPECT_NEAR(bed_gain(), 0.0, 1e-8);
  s.bedshare(cell(3, 3)) = 1.0f;
  flow_def.iwet(cell(3, 3)) = 0;
  sed_wave();
  EXPECT_EQ(s.Sb(cell(3, 3), 1), 0.0f);
  EXPECT_NEAR(s.Sb(cell(2, 3), 1), 0.02f * 10.0f / 100.0f, 1e-8f);
  flow_def.iwet(cell(3, 3)) = 1;
  uniform_waves(1.0f, 8.0f, 40.0f, 0.5f, 1.5707964f);  // towards +y: the x faces are parallel
  s.Qwsk(cell(2, 3), 1) = 0.5f;
  sed_wave();
  EXPECT_NEAR(s.Sb(cell(1, 3), 1), 0.0f, 1e-7f);
  EXPECT_NEAR(s.Sb(cell(3, 3), 1), 0.0f, 1e-7f);
}

// The west column as an open boundary: the sea beyond it feeds the transport its cells send on, straight
// to the bed, and that is the budget's (negative) efflux: 6 faces of 10 m at 0.02 kg/m/s.
TEST_F(test_wave_transport, an_open_boundary_feeds_the_transport_and_counts_it) {
  setup(0.0f);
  sed_def_t& s = sed_def;
  bnd_def_t& b = bnd_def;
  b.nbndstr = 1;
  b.bndstr.allocate(1);
  bndstr_type& r = b.bndstr(1);
  r.ncells = 6;
  r.cells.allocate(6);
  r.faces.allocate(6);
  for (int j = 1; j <= 6; ++j) {
    r.cells(j) = cell(1, j);
    r.faces(j) = 4;  // west
    flow_def.iwet(geo_def.cell2cell(4, cell(1, j))) = 1;  // an open boundary's ghost takes its cell's state
  }
  sed_wave();
  EXPECT_NEAR(s.Sb(cell(1, 3), 1), 0.0f, 1e-9f);  // in from the sea what it sends on
  EXPECT_NEAR(s.Sb(cell(6, 3), 1), 0.02f * 10.0f / 100.0f, 1e-8f);
  EXPECT_NEAR(s.qwsout(1), -6 * 10.0 * 0.02, 1e-6);
  EXPECT_EQ(s.qwsout(0), s.qwsout(1));
  EXPECT_NEAR(bed_gain() + s.qwsout(0), 0.0, 1e-6);
}

TEST_F(test_wave_transport, a_cell_on_its_hard_bottom_gives_nothing_down_wave) {
  setup(0.0f);
  sed_def_t& s = sed_def;
  geo_def_t& g = geo_def;
  std::vector<float> depth(36, -999.0f);
  depth[static_cast<std::size_t>(cell(3, 3) - 1)] = 3.0f;  // at the bed
  read_hard(depth);
  g.zb(cell(2, 3)) = -2.5f;  // the up-wave neighbour is higher: it still feeds the bare cell
  g.zb(cell(4, 3)) = -3.5f;  // the down-wave one lower: the bare cell has nothing to give it
  sed_wave();
  // In from the west (open: higher erodible neighbour); out to the east closed (lower or equal neighbour).
  EXPECT_NEAR(s.Sb(cell(3, 3), 1), 0.02f * 10.0f / 100.0f, 1e-8f);
  EXPECT_NEAR(s.Sb(cell(4, 3), 1), -0.02f * 10.0f / 100.0f, 1e-8f);
}

// A thin cover over rock gives down-wave no more than its bed holds above the rock over the step, less what
// the water takes from it; its down-wave neighbour takes what it gives, and the basin keeps its sand. Rock
// at the bed gives nothing, though its down-wave neighbour lies no lower. The transport is 0.2 kg/s
// through each 10 m face.
TEST_F(test_wave_transport, a_thin_cover_over_rock_gives_no_more_than_it_holds) {
  setup(0.0f);
  sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  const int c = cell(3, 3);
  s.scalemorph = 100.0f;
  s.alphat(c) = 1.0f;
  const double tm = sed_morph_step(), bed = static_cast<double>(s.solid) * s.rhosed, a = s.wsfall(1);
  struct row {
    double room;  // kg/s the cover holds over the step
    double take;  // kg/m^2/s the water takes
  };
  for (const row& r : {row{0.05, 0.0}, row{0.15, 5.0e-4}, row{0.3, 0.0}, row{0.0, 0.0}}) {
    SCOPED_TRACE(r.room);
    s.idhardbot.deallocate();
    s.hardbotzb.deallocate();
    std::vector<float> depth(36, -999.0f);
    depth[static_cast<std::size_t>(c - 1)] = static_cast<float>(3.0 + r.room * tm / (bed * 100.0));
    read_hard(depth);
    s.Ctk(c, 1) = 0.0f;
    s.Ctkstar(c, 1) = static_cast<float>(r.take / a);
    sed_wave();
    const double holds = (static_cast<double>(g.zb(c)) - s.hardzb(c)) * bed * 100.0 / tm -
                         static_cast<double>(sed_water_take(c, 1, s.Ctk)) * 100.0;
    const double gives = std::min(std::max(holds, 0.0), 0.2);
    EXPECT_TRUE(test_close(s.Sb(c, 1) * 100.0, 0.2 - gives, 1e-7, 1e-5));
    EXPECT_TRUE(test_close(s.Sb(cell(4, 3), 1) * 100.0, gives - 0.2, 1e-7, 1e-5));
    EXPECT_NEAR(bed_gain(), 0.0, 1e-7);
  }
}

// The walls carry nothing, whatever their ghosts' wet flags: the explicit solver keeps its ghosts wet.
TEST_F(test_wave_transport, walls_carry_nothing_whatever_their_ghosts_wet_flags) {
  setup(0.7f);
  sed_def_t& s = sed_def;
  sed_wave();
  const std::vector<float> dry(s.Sb.begin(), s.Sb.end());
  for (int i = geo_def.ncells + 1; i <= geo_def.ncellsD; ++i) flow_def.iwet(i) = 1;
  sed_wave();
  EXPECT_EQ(std::vector<float>(s.Sb.begin(), s.Sb.end()), dry);
  // Oblique faces: each side forms its face factor from its own interpolation, in 4 bytes.
  EXPECT_NEAR(bed_gain(), 0.0, 2e-6);
}

}  // namespace
}  // namespace zefrin
