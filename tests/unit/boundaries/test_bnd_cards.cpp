// Boundary cards, boundary blocks and their forcing sub-blocks: what each leaves in the registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "boundaries/boundaries.h"
#include "boundaries/test_bnd_fixture.h"
#include "geospatial/geo_def.h"

namespace zefrin {
namespace {

// Drives the boundary card reader with short card texts and compares the registry `bnd_def` with
// what each text should leave there. Each test starts from the three small files written in
// `SetUp`, hands cards to `test_cards`, whose result lists the card words nobody took, and then
// reads the records by their 1-based index. Texts that must fail go through `test_stop`, which
// yields the stop message, and warnings are read back with `test_take_log`. The registry is shared
// and records add up, so tests that read several independent blocks call `bnd_default` before each
// one.
class test_bnd_cards : public test_bnd {
 protected:
  void SetUp() override {
    test_bnd::SetUp();
    test_file("bnd.bid", "1\n2\n1 2\n");
    test_file("flux.xys", "XY 1 2\n0 1\n1 2\n");
    test_file("wse.tsd", "WSE m 3 2 \"01/01/2000 00:00:00\"\n0 1 2\n3600 1 2\n");
  }
  // A boundary block around the given lines, on string 1 of bnd.bid.
  static std::string test_block(const std::string& body) {
    return "BOUNDARY_BEGIN\n  CELLSTRING bnd.bid 1\n" + body + "BOUNDARY_END\n";
  }
};

TEST_F(test_bnd_cards, damping_is_limited_and_the_last_card_wins) {
  // The value is held within 0 to 100: 250 gives 100 and -3 gives 0. The second spelling of the
  // card writes the same field.
  test_cards("VELOCITY_DAMPING 250\n");
  EXPECT_EQ(bnd_def.veldamp, 100.0f);
  test_cards("BOUNDARY_VELOCITY_DAMPING -3\n");
  EXPECT_EQ(bnd_def.veldamp, 0.0f);
  test_cards("VELOCITY_DAMPING 5\nVELOCITY_DAMPING 7\n");
  EXPECT_EQ(bnd_def.veldamp, 7.0f);
}

TEST_F(test_bnd_cards, old_style_cards_append_records_with_their_data_in_the_boundary_file) {
  // The string card with levels stands between the two flux cards to show that each kind is
  // counted in its own list. END is taken without being reported, and reading goes on past it,
  // since the unknown card behind it still comes back.
  const auto left = test_cards(
      "QDRIVER_CELLSTRING bnd.bid 1\nMULTI_HVDRIVER_CELLSTRING bnd.bid 1\nQDRIVER_CELLSTRING bnd.bid 1\n"
      "CROSS-SHORE_CELLSTRING bnd.bid 1\nEND\nUNKNOWN_CARD 1\n");
  EXPECT_EQ(left, std::vector<std::string>{"UNKNOWN_CARD"});
  const bnd_def_t& b = bnd_def;
  ASSERT_EQ(b.nflux, 2);
  const flux_bnd_type& q = b.fluxbnd(1);
  EXPECT_EQ(q.bidfile, dir_.string() + "/bnd.bid");
  EXPECT_EQ(q.bidpath, "1");
  EXPECT_EQ(q.idnum, 1);
  EXPECT_EQ(q.datafile, q.bidfile);
  EXPECT_EQ(q.datapath, q.bidpath);
  EXPECT_EQ(q.strtype, 1);
  EXPECT_EQ(q.valtype, 2);
  EXPECT_FLOAT_EQ(q.conv, 0.667f);
  // -999 is what a flux record holds while no direction has been given; a record fresh from
  // `flux_alloc` has it too.
  EXPECT_EQ(q.angle, -999.0f);
  EXPECT_EQ(q.order, 1);
  ASSERT_EQ(b.nmultiwsevel, 1);
  EXPECT_EQ(b.multiwsevelbnd(1).datafilevel, q.bidfile);
  EXPECT_EQ(b.multiwsevelbnd(1).datapathvel, "1");
  EXPECT_EQ(b.multiwsevelbnd(1).ordervel, 2);
  EXPECT_EQ(b.nxshore, 1);
}

TEST_F(test_bnd_cards, an_append_keeps_earlier_records_and_their_arrays) {
  flux_alloc();
  flux_alloc();
  // Each record gets values of its own, 1 and 10 for the first, 2 and 20 for the second, so that
  // records lost, swapped or sharing an array when the list grows would show.
  for (int s = 1; s <= 2; ++s) {
    bnd_def.fluxbnd(s).values.allocate(3);
    bnd_def.fluxbnd(s).values.fill(static_cast<float>(s));
    bnd_def.fluxbnd(s).qconst = static_cast<float>(10 * s);
  }
  flux_alloc();
  ASSERT_EQ(bnd_def.nflux, 3);
  for (int s = 1; s <= 2; ++s) {
    EXPECT_EQ(bnd_def.fluxbnd(s).values(3), static_cast<float>(s));
    EXPECT_EQ(bnd_def.fluxbnd(s).qconst, static_cast<float>(10 * s));
  }
  EXPECT_FALSE(bnd_def.fluxbnd(3).values.allocated());
  EXPECT_EQ(bnd_def.fluxbnd(3).angle, -999.0f);
}

// The kind a block decides from its sub-blocks.
TEST_F(test_bnd_cards, the_sub_blocks_decide_the_kind) {
  struct row {
    const char* body;
    int nflux, nsingle, nmulti, nmultivel;
    // These default to 0, so the rows without tidal forcing can stop after the fourth count.
    int ntidal = 0, ntdb = 0, ntdbvel = 0;
  };
  // Order matters for levels with velocities: a velocity block after the level block makes a
  // level-and-velocity string, while the same two blocks the other way round make a plain multiple
  // level string. Tidal constituents take precedence over a flux block in the same string. A block
  // with only a name leaves no record and raises no error.
  const std::vector<row> rows = {
      {"  FLUX_BEGIN\n    FLUX_VALUE 2\n  FLUX_END\n", 1, 0, 0, 0},
      {"  WSE_BEGIN\n    WSE_CONSTANT 0.5\n  WSE_END\n", 0, 1, 0, 0},
      {"  WSE_BEGIN\n    WSE_CURVE wse.tsd\n  WSE_END\n", 0, 1, 0, 0},
      {"  WSE_BEGIN\n    WSE_DATA wse.tsd\n  WSE_END\n", 0, 0, 1, 0},
      {"  WSE_BEGIN\n    WSE_DATA wse.tsd\n  WSE_END\n  VEL_BEGIN\n    VEL_DATA wse.tsd\n  VEL_END\n", 0, 0, 0, 1},
      {"  VEL_BEGIN\n    VEL_DATA wse.tsd\n  VEL_END\n  WSE_BEGIN\n    WSE_DATA wse.tsd\n  WSE_END\n", 0, 0, 1, 0},
      {"  NAME river\n", 0, 0, 0, 0},
      {"  WSE_BEGIN\n    WSE_CONSTITUENTS TIDAL\n  WSE_END\n", 0, 0, 0, 0, 1},
      {"  HARMONIC_BEGIN\n    HARMONIC 28.98 1 0\n  HARMONIC_END\n", 0, 0, 0, 0, 1},
      {"  FLUX_BEGIN\n    FLUX_VALUE 2\n  FLUX_END\n  TIDAL_BEGIN\n   CONSTITUENT M2 0.5 0\n  TIDAL_END\n", 0, 0, 0, 0, 1},
      {"  WSE_BEGIN\n    WSE_CONSTITUENTS TIDAL_DATABASE\n  WSE_END\n", 0, 0, 0, 0, 0, 1},
      {"  DATABASE_BEGIN\n    NAME FES2004\n  DATABASE_END\n", 0, 0, 0, 0, 0, 1},
      {"  WSE_BEGIN\n    WSE_CONSTANT 0.5\n  WSE_END\n  DATABASE_BEGIN\n  DATABASE_END\n  VEL_BEGIN\n  VEL_END\n",
       0, 0, 0, 0, 0, 0, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.body);
    bnd_default();
    EXPECT_TRUE(test_cards(test_block(r.body)).empty());
    EXPECT_EQ(bnd_def.nflux, r.nflux);
    EXPECT_EQ(bnd_def.nsinglewse, r.nsingle);
    EXPECT_EQ(bnd_def.nmultiwse, r.nmulti);
    EXPECT_EQ(bnd_def.nmultiwsevel, r.nmultivel);
    EXPECT_EQ(bnd_def.ntidal, r.ntidal);
    EXPECT_EQ(bnd_def.ntdbwse, r.ntdb);
    EXPECT_EQ(bnd_def.ntdbwsevel, r.ntdbvel);
  }
}

// A tidal-database or nested string without a water-level block takes its level from the database or the
// parent: the warning says that nothing is missing, what a water-level block would add, and where the block is.
TEST_F(test_bnd_cards, a_string_without_its_water_level_block_warns_that_nothing_is_missing) {
  test_file("parent.zfcards", "END_PARAMETERS\n");
  test_file("parent_grid.h5", "");
  struct row {
    const char* body;
    std::vector<const char*> lines;
  };
  const std::vector<row> rows = {
      {"  DATABASE_BEGIN\n    NAME FES2004\n  DATABASE_END\n",
       {"WARNING: WSE block not specified for tidal database BC",
        "  Nothing is missing: the string takes its water level from the tidal database",
        "  A WSE_BEGIN block is needed only for WSE_OFFSET, WSE_ADJUSTMENT or WSE_OUTPUT",
        "  Boundary block ending at line 6", "  File: test.zfcards"}},
      {"  VEL_BEGIN\n    VEL_NEST\n  VEL_END\n  PARENT_BEGIN\n    CONTROL_FILE parent.zfcards\n  PARENT_END\n",
       {"WARNING: WSE block not specified for nested BC",
        "  Nothing is missing: the string takes its water level from the parent simulation",
        "  A WSE_BEGIN block is needed only for WSE_OFFSET or WSE_OUTPUT", "  Boundary block ending at line 9",
        "  File: test.zfcards"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.body);
    bnd_default();
    // Drops what was logged before, because the comparison below is exact and must see the output
    // of this row alone.
    test_take_log();
    EXPECT_TRUE(test_cards(test_block(r.body)).empty());
    std::string expected = "\n";
    for (const char* l : r.lines) expected += std::string(l) + "\n";
    EXPECT_EQ(test_take_log(), expected + "\n");
  }
}

TEST_F(test_bnd_cards, block_errors) {
  // Written out in full because `test_block` would add the very CELLSTRING card whose absence is
  // tested.
  EXPECT_EQ(test_stop([] { test_cards("BOUNDARY_BEGIN\n  FLUX_BEGIN\n  FLUX_VALUE 1\n  FLUX_END\nBOUNDARY_END\n"); }),
            "Missing Boundary ID file");
  // Flux and water level exclude each other within one block, unlike flux and tidal constituents,
  // which are accepted together above.
  EXPECT_EQ(test_stop([] {
              test_cards(test_block("  FLUX_BEGIN\n    FLUX_VALUE 1\n  FLUX_END\n  WSE_BEGIN\n    WSE_CONSTANT 1\n"
                                    "  WSE_END\n"));
            }),
            "Invalid boundary specification");
  EXPECT_EQ(test_stop([] { test_cards(test_block("  FLUX_BEGIN\n    FLUX_UNITS m^3/s\n  FLUX_END\n")); }),
            "Input flux data must be specified for flux block");
}

TEST_F(test_bnd_cards, flux_values_units_and_directions) {
  struct row {
    const char* lines;
    float qconst;
    int units;  // -1: stops with the units error
  };
  // Units are stored as a code and the value stays as typed. A lone exclamation mark after the
  // value is not read as units, units behind the value replace those of an earlier FLUX_UNITS
  // card, and the match is case-sensitive, so M^3/S stops the run.
  const std::vector<row> rows = {
      {"    FLUX_VALUE 250\n", 250.0f, 0},
      {"    FLUX_VALUE 250 m^3/s\n", 250.0f, 1},
      {"    FLUX_VALUE 250 !\n", 250.0f, 0},
      {"    FLUX_VALUE 250 ft^3/s/cell\n", 250.0f, 3},
      {"    FLUX_UNITS ft^3/s\n    FLUX_VALUE 3 m^3/sec\n", 3.0f, 1},
      {"    FLUX_VALUE 250 M^3/S\n", 0.0f, -1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.lines);
    bnd_default();
    const std::string text = test_block(std::string("  FLUX_BEGIN\n") + r.lines + "  FLUX_END\n");
    if (r.units < 0) {
      EXPECT_EQ(test_stop([&] { test_cards(text); }), "Unrecognized Flux Units");
      continue;
    }
    test_cards(text);
    ASSERT_EQ(bnd_def.nflux, 1);
    EXPECT_EQ(bnd_def.fluxbnd(1).valtype, 1);
    EXPECT_EQ(bnd_def.fluxbnd(1).qconst, r.qconst);
    EXPECT_EQ(bnd_def.fluxbnd(1).units, r.units);
    EXPECT_TRUE(bnd_def.fluxbnd(1).datafile.empty());
  }

  // Directions on the cards become grid-frame angles, once brought into 0..360; the conveyance is limited.
  const std::vector<std::pair<float, float>> dirs = {{200.0f, 250.0f}, {0.0f, 90.0f}, {-300.0f, 30.0f}};
  for (auto [d, a] : dirs) {
    bnd_default();
    test_cards(test_block("  FLUX_BEGIN\n    FLUX_CURVE flux.xys\n    INFLOW_DIRECTION " + std::to_string(d) +
                          "\n    CONVEYANCE 3\n    TIME_SMOOTH_ITER 5\n  FLUX_END\n"));
    EXPECT_FLOAT_EQ(bnd_def.fluxbnd(1).angle, a);
    EXPECT_EQ(bnd_def.fluxbnd(1).conv, 1.0f);
    // Smoothing passes are capped at 3 for a flux string, but at 10 for a water-level string, as
    // the next test shows.
    EXPECT_EQ(bnd_def.fluxbnd(1).tsiter, 3);
    EXPECT_EQ(bnd_def.fluxbnd(1).datafile, dir_.string() + "/flux.xys");
  }
}

TEST_F(test_bnd_cards, water_level_values) {
  test_cards(test_block(
      "  WSE_BEGIN\n    WSE_CONSTANT 1.5 feet\n    TIME_INTERP_ORDER 2\n    TIME_SMOOTH_ITER 12\n"
      "    SMOOTH_WIDTH 3\n    WSE_OFFSET 0.25\n    WSE_ADJUSTMENT OFF\n  WSE_END\n"));
  ASSERT_EQ(bnd_def.nsinglewse, 1);
  const singlewse_bnd_type& r = bnd_def.singlewsebnd(1);
  // The level is converted to metres on reading: 1.5 x 0.3048 = 0.4572.
  EXPECT_NEAR(r.wseconst, 0.4572f, 1e-6f);
  EXPECT_EQ(r.order, 2);
  EXPECT_EQ(r.tsiter, 10);
  EXPECT_EQ(r.wseoffset, 0.25f);
  EXPECT_FALSE(r.wseadjust);
  EXPECT_TRUE(r.datafile.empty());

  // A constant alone sets order 0; gradients turn with the grid.
  bnd_default();
  // Must be set before the cards are read, as the gradients are turned during reading. At 90
  // degrees the x gradient of 0.001 ends up wholly in y, as -0.001.
  geo_def.gridangle = 90.0f;
  test_cards(test_block("  WSE_BEGIN\n    WSE_CONSTANT 1\n    WSE_GRADIENTS 0.001 0\n  WSE_END\n"));
  EXPECT_EQ(bnd_def.singlewsebnd(1).order, 0);
  EXPECT_NEAR(bnd_def.singlewsebnd(1).dwsedx, 0.0f, 1e-9f);
  EXPECT_FLOAT_EQ(bnd_def.singlewsebnd(1).dwsedy, -0.001f);

  // An interpolation word of no method is taken as the piecewise polynomial, and says so.
  bnd_default();
  test_take_log();
  test_cards(test_block("  WSE_BEGIN\n    WSE_CONSTANT 1\n    INTERPOLATION_METHOD SPLINE\n  WSE_END\n"));
  const std::string log = test_take_log();
  EXPECT_NE(log.find("WARNING: INTERPOLATION_METHOD SPLINE is not a method, taken as PIECEWISE_POLYNOMIAL, line 5 of "),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("; the methods: PIECEWISE_POLYNOMIAL PWP CUBIC_SPLINE CS\n"), std::string::npos) << log;
}

TEST_F(test_bnd_cards, a_sub_block_cut_off_by_its_line_limit_warns_and_leaves_the_rest_to_the_block) {
  // Eleven card lines in a flux block: the eleventh and the end card go to the boundary block, which skips
  // words it does not know and ends at its own end card.
  std::string body = "  FLUX_BEGIN\n    FLUX_VALUE 1\n";
  // With the FLUX_VALUE line these nine fill the limit of ten. The differing 0.6 that follows is
  // the eleventh, so a conveyance still at 0.8 proves that it never reached the flux block.
  for (int k = 0; k < 9; ++k) body += "    CONVEYANCE 0.8\n";
  body += "    CONVEYANCE 0.6\n  FLUX_END\n";
  EXPECT_TRUE(test_cards(test_block(body)).empty());
  ASSERT_EQ(bnd_def.nflux, 1);
  EXPECT_FLOAT_EQ(bnd_def.fluxbnd(1).conv, 0.8f);
  const std::string log = test_take_log();
  EXPECT_NE(log.find("WARNING: Flux block ends at its limit of 10 lines"), std::string::npos) << log;
}

}  // namespace
}  // namespace zefrin
