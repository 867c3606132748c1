// Grid defaults and cards, projection blocks, and the choice of the grid reader.
#include "geospatial/geo_lib.h"
#include "main/zefrin_def.h"
#include "test_geo_fixture.h"

namespace zefrin {
namespace {

using test_geo_cards = test_geo;

// Offers the first line of the text to geo_cards as the card loop does (keyword read, line consumed).
bool test_offer(card_file& f) {
  std::string keyword;
  list_read(f, text_item{keyword, 37});
  // Starts false so that a true result can only come from geo_cards claiming the keyword.
  bool found = false;
  geo_cards(f, keyword, found);
  return found;
}

// The file name given here is the one that warnings and errors quote.
bool test_offer(const std::string& text) {
  card_file f = card_file::from_text("test.zfcards", text);
  return test_offer(f);
}

TEST_F(test_geo_cards, defaults) {
  // The zone and the telescoping file are set first to show that geo_default leaves both as they
  // were, while the other projection fields checked below get their default values.
  geo_def.gridproj.hzone = 18;
  geo_def.telfile = "/case/bay.tel";  // set by run control before the defaults run again
  geo_default();
  const geo_def_t& g = geo_def;
  EXPECT_EQ(g.gridproj.hdatum, 2);
  EXPECT_EQ(g.gridproj.hsystem, 22);
  EXPECT_EQ(g.gridproj.hzone, 18);
  EXPECT_EQ(g.gridproj.hunits, 2);
  EXPECT_EQ(g.gridproj.vdatum, 9);
  EXPECT_EQ(g.gridproj.vunits, 2);
  EXPECT_EQ(g.telfile, "/case/bay.tel");
  // Sides count 1 north, 2 east, 3 south, 4 west, so the opposite of 1 is 3 and of 4 is 2.
  EXPECT_EQ(g.oppdir(1), 3);
  EXPECT_EQ(g.oppdir(4), 2);
  EXPECT_EQ(g.signdir(3), -1.0f);
  EXPECT_EQ(g.hsystemnames(15), "GENERAL_VERTICAL_NEAR-SIDE_PERSPECTIVE");
  EXPECT_EQ(g.vunitsnames(4), "INTL_F");

  // Each field starts at a value other than -1, so a field that proj_undef misses shows up. Only
  // the zone is meant to keep its value.
  projection_type p{0, 1, 18, 2, 3, 4, 5.0f};
  geo_lib::proj_undef(-1, p);
  EXPECT_EQ(p.hdatum, -1);
  EXPECT_EQ(p.hsystem, -1);
  EXPECT_EQ(p.hzone, 18);
  EXPECT_EQ(p.hunits, -1);
  EXPECT_EQ(p.vdatum, -1);
  EXPECT_EQ(p.vunits, -1);
  EXPECT_EQ(p.voffset, -1.0f);
}

TEST_F(test_geo_cards, card_values) {
  // Relative file names on cards are joined to this folder; a name that starts with a slash is
  // not.
  zefrin_def.flowpath = "/runs/bay/";
  const geo_def_t& g = geo_def;
  EXPECT_TRUE(test_offer("GRID_ANGLE 30"));
  // The angle is turned round to 360 - 30 = 330.
  EXPECT_FLOAT_EQ(g.gridangle, 330.0f);
  EXPECT_TRUE(test_offer("GRID_ORIGIN_X 1000 ft"));
  // The unit after the value is applied: 1000 ft * 0.3048 = 304.8 m. The next card has no unit and
  // its number is kept as it stands.
  EXPECT_FLOAT_EQ(g.xorigin, 304.8f);
  EXPECT_TRUE(test_offer("GRID_ORIGIN_Y 2500.5"));
  EXPECT_FLOAT_EQ(g.yorigin, 2500.5f);
  EXPECT_TRUE(test_offer("LATITUDE_AVERAGE 27.5"));
  EXPECT_FLOAT_EQ(g.avglat, 27.5f);
  EXPECT_TRUE(test_offer("GRID_MODIFICATION_NUMBER 4"));
  EXPECT_EQ(g.gridmodnum, 4);
  EXPECT_TRUE(test_offer("GRID_FILE bay.cart"));
  EXPECT_EQ(g.grdfile, "/runs/bay/bay.cart");
  EXPECT_EQ(g.igridtype, 0);
  // The quotes keep a name with a space together as one value.
  EXPECT_TRUE(test_offer("GRID_FILE \"grids/bay grid.h5\""));
  EXPECT_EQ(g.grdfile, "/runs/bay/grids/bay grid.h5");
  // Reading the card also sets igridtype from the extension: 0 after bay.cart, 2 here.
  EXPECT_TRUE(test_offer("GRID_FILE /meshes/bay.2DM"));
  EXPECT_EQ(g.igridtype, 2);
  EXPECT_TRUE(test_offer("TELESCOPING_FILE bay.tel"));
  EXPECT_EQ(g.telfile, "/runs/bay/bay.tel");
  // This card carries two values, a file and a path inside it; the path ends up in deppath.
  EXPECT_TRUE(test_offer("BATHYMETRY_DATASET bay_grid.h5 \"Datasets/Depth\""));
  EXPECT_EQ(g.deppath, "Datasets/Depth");
  EXPECT_TRUE(test_offer("GRID_CELL_TYPES \"Grid/PROPERTIES/CellTypes\""));
  EXPECT_EQ(g.celltypespath, "Grid/PROPERTIES/CellTypes");
  EXPECT_TRUE(test_offer("AVERAGE_LONGITUDE -82.0"));
  // The longitude card is accepted but must not disturb the latitude read earlier.
  EXPECT_FLOAT_EQ(g.avglat, 27.5f);
  // Keywords are matched as written.
  EXPECT_FALSE(test_offer("grid_angle 10"));
  EXPECT_FLOAT_EQ(g.gridangle, 330.0f);
  // A keyword that geo_cards does not know leaves found false and raises no error.
  EXPECT_FALSE(test_offer("MANNINGS_N 0.02"));
}

TEST_F(test_geo_cards, unreadable_card_value_stops_the_run) {
  // The message repeats the whole card line, so the text to match includes the bad value.
  EXPECT_EQ(test_error_of([] { test_offer("GRID_MODIFICATION_NUMBER x1\n"); }),
            "\nERROR: Invalid Card Specification:\nGRID_MODIFICATION_NUMBER x1\n  Could not read the card value\n");
  // A value missing from the card line is not taken from the next card.
  EXPECT_EQ(test_error_of([] { test_offer("GRID_CELL_TYPES\nGRID_ANGLE 30.0\n"); }),
            "\nERROR: Invalid Card Specification:\nGRID_CELL_TYPES\n  Could not read the card value\n");
}

// Projection blocks: the lines after the opening card, and the fields they give.
struct test_block_case {
  const char* text;
  // Fields in order: horizontal datum, system, zone and units, then vertical datum, units and
  // offset. Fields that a block does not name must come out at their defaults.
  projection_type expect;
};

TEST_F(test_geo_cards, projection_blocks) {
  // In the first case NAD83, UTM, 17 and METERS give 1, 1, 17 and 2, and the trailing 9, 2, 0 are
  // untouched vertical defaults. The others cover the short block names, a comment line inside a
  // block, a zone on the line after its keyword, and US_FEE giving the same code as US_FEET.
  const test_block_case cases[] = {
      {"HORIZONTAL_PROJECTION_BEGIN\nDATUM NAD83\nSYSTEM UTM\nZONE 17\nUNITS METERS\nEND\n", {1, 1, 17, 2, 9, 2, 0.0f}},
      {"HORIZ_PROJ_BEGIN\n! comment\nHORIZONTAL_DATUM NAD83_2011\nUNITS FEET\nHORIZ_PROJ_END\n",
       {1, 22, 0, 1, 9, 2, 0.0f}},
      {"HORIZ_PROJ_BEGIN\nCOORDINATE_SYSTEM STATE_PLANE\nCOORDINATE_ZONE\n901\nEND\n", {2, 2, 901, 2, 9, 2, 0.0f}},
      {"VERTICAL_PROJECTION_BEGIN\nDATUM NAVD88\nUNITS US_FEET\nOFFSET -0.25\nEND\n", {2, 22, 0, 2, 7, 3, -0.25f}},
      {"VERT_PROJ_BEGIN\nVERTICAL_DATUM MSL\nVERTICAL_UNITS US_FEE\nIGNORED 1\nVERT_PROJ_END\n",
       {2, 22, 0, 2, 1, 3, 0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // geo_default does not reset the zone, so without this the 17 of the first case would still be
    // there in the second, which expects 0.
    reset_all_blocks();
    geo_default();
    card_file f = card_file::from_text("test.zfcards", std::string(c.text) + "NEXT_CARD 1\n");
    EXPECT_TRUE(test_offer(f));
    const projection_type& p = geo_def.gridproj;
    EXPECT_EQ(p.hdatum, c.expect.hdatum);
    EXPECT_EQ(p.hsystem, c.expect.hsystem);
    EXPECT_EQ(p.hzone, c.expect.hzone);
    EXPECT_EQ(p.hunits, c.expect.hunits);
    EXPECT_EQ(p.vdatum, c.expect.vdatum);
    EXPECT_EQ(p.vunits, c.expect.vunits);
    EXPECT_EQ(p.voffset, c.expect.voffset);
    std::string next;
    // Had the block read too little or too much, this line would be something other than the card
    // after it.
    ASSERT_TRUE(f.read_line(next));
    EXPECT_EQ(next, "NEXT_CARD 1");  // the block leaves the file after its end card
  }
}

TEST_F(test_geo_cards, unknown_projection_words_warn) {
  // Matching is by exact word: lower-case nad83 is refused, and US_FEET is a vertical unit here
  // but not a horizontal one.
  card_file f =
      card_file::from_text("test.zfcards", "HORIZ_PROJ_BEGIN\nDATUM nad83\nSYSTEM UTM_NORTH\nUNITS US_FEET\nEND\n");
  // Empties the log so that the comparison below sees only what this block writes.
  test_take_log();
  EXPECT_TRUE(test_offer(f));
  // These are the values from geo_default; a refused word changes nothing and the block still
  // counts as found.
  EXPECT_EQ(geo_def.gridproj.hdatum, 2);
  EXPECT_EQ(geo_def.gridproj.hsystem, 22);
  EXPECT_EQ(geo_def.gridproj.hunits, 2);
  EXPECT_EQ(test_take_log(),
            "\nWARNING: Unknown horizontal datum in projection block: nad83\n  at line 2 of test.zfcards\n"
            "  The setting keeps its previous value\n\n"
            "\nWARNING: Unknown horizontal coordinate system in projection block: UTM_NORTH\n"
            "  at line 3 of test.zfcards\n  The setting keeps its previous value\n\n"
            "\nWARNING: Unknown horizontal units in projection block: US_FEET\n  at line 4 of test.zfcards\n"
            "  The setting keeps its previous value\n\n");
}

TEST_F(test_geo_cards, projection_block_errors) {
  // An unknown vertical word stops the run, where an unknown horizontal one only warns. The zone
  // 9O1 has a letter O in it, so no zone is read for State Plane. In the last case the ten comment
  // lines use up the limit of 10, and END on the eleventh line after the opening comes too late.
  const std::pair<const char*, const char*> cases[] = {
      {"HORIZ_PROJ_BEGIN\nSYSTEM STATE_PLANE\nZONE 9O1\nEND\n",
       "\nERROR: Invalid horizontal projection specified\n"
       "  Zone must be specified for State Plane Coordinate System\n"},
      {"HORIZ_PROJ_BEGIN\nDATUM NAD83\nHORIZONTAL_PROJECTION_BEGIN\n",
       "\nERROR: Found a horizontal projection block within another\n  horizontal projection block\n"},
      {"VERT_PROJ_BEGIN\nDATUM NGVD\nEND\n", "\nERROR: Invalid Input Vertical Coordinate Datum:\nNGVD\n"},
      {"VERT_PROJ_BEGIN\nUNITS YARDS\nEND\n", "\nERROR: Invalid Input Vertical Coordinate Units:\nYARDS\n"},
      {"VERT_PROJ_BEGIN\nVERT_PROJ_BEGIN\n",
       "\nERROR: Found a vertical projection block within another\n  vertical projection block\n"},
      // Without its end card a block is an error, not a silent end after ten lines.
      {"CARD_ONE 1\nHORIZ_PROJ_BEGIN\nDATUM NAD83\nSYSTEM UTM\nZONE 17\n",
       "\nERROR: Horizontal projection block without its end card\n  in file: test.zfcards\n"
       "  block opened at line 2\n  The block must end with HORIZONTAL_PROJECTION_END or END within 10 lines\n"},
      {"VERT_PROJ_BEGIN\n!1\n!2\n!3\n!4\n!5\n!6\n!7\n!8\n!9\n!10\nEND\n",
       "\nERROR: Vertical projection block without its end card\n  in file: test.zfcards\n"
       "  block opened at line 1\n  The block must end with VERTICAL_PROJECTION_END or END within 10 lines\n"},
  };
  for (const auto& [text, expect] : cases) {
    SCOPED_TRACE(text);
    geo_default();
    card_file f = card_file::from_text("test.zfcards", text);
    std::string first;
    list_read_text(text, text_item{first, 37});
    if (first == "CARD_ONE") f.set_next_line(2);
    EXPECT_EQ(test_error_of([&] { test_offer(f); }), expect);
  }
}

TEST_F(test_geo_cards, grid_reader_choice) {
  // The extension is compared as written, so H5 in capitals is refused although h5 is accepted.
  const std::pair<const char*, const char*> cases[] = {
      {"/data/bay_grid.H5",
       "\nERROR: Unsupported grid file:\n/data/bay_grid.H5\n"
       "  The grid file extension must be h5 or cart\n"},
      {"/data/bay.grd",
       "\nERROR: Unsupported grid file:\n/data/bay.grd\n  The grid file extension must be h5 or cart\n"},
      {"", "\nERROR: No grid file given\n  Name the grid with the card GRID_FILE\n"},
  };
  for (const auto& [file, expect] : cases) {
    geo_def.grdfile = file;
    EXPECT_EQ(test_error_of([] { geo_read_grid(); }), expect);
  }
  // A type number outside the known ones gets its own message.
  geo_def.igridtype = 5;
  EXPECT_EQ(test_error_of([] { geo_read_grid(); }), "\nERROR: Unsupported Input Grid Type\n");

  // An existing telescoping file makes the grid telescoping whatever the grid file is.
  geo_def.igridtype = gridtype_cart;
  // Both files are empty: they only have to exist, because the test is about the choice of reader
  // and not the reading.
  geo_def.grdfile = test_write("bay.cart", "");
  geo_def.telfile = test_write("bay.tel", "");
  // The text is ignored, since reading an empty grid may well stop the run; the type must have
  // been switched by then.
  test_error_of([] { geo_read_grid(); });
  EXPECT_EQ(geo_def.igridtype, 1);
}

}  // namespace
}  // namespace zefrin
