// TARVEN triangle grid files, sub-meshes, State Plane zone names and the coordinate group of grid files.
#include <hdf5.h>

#include "geospatial/geo_lib.h"
#include "orvid.h"
#include "orvid_internal.h"
#include "test_geo_fixture.h"
#include "utilities/run_files_def.h"

namespace zefrin {
namespace {

using test_geo_grid14 = test_geo;

// Four triangles on a 2 by 1 strip of two squares: nodes 1 (0,0), 2 (1,0), 3 (2,0), 4 (0,1), 5 (1,1), 6 (2,1).
// Node lines are numbered out of order on purpose: they are taken by position.
const char* const test_fort14 =
    "strip of two squares\n"
    "4 6\n"
    "9 0.0 0.0 1.5\n"
    "0 1.0 0.0 2.5\n"
    "0 2.0 0.0 3.5\n"
    "7 0.0 1.0 4.5\n"
    "7 1.0 1.0 5.5\n"
    "7 2.0 1.0 6.5\n"
    "1 3 1 2 5\n"
    "2 3 1 5 4\n"
    "3 3 2 3 6\n"
    "4 3 2 6 5\n";

// Holds one triangle mesh as read_grid14 and trisubrect deliver it. The arrays get no size here
// and are filled by those calls. Nodes and triangles count from 1, and conn(c, e) is corner c of
// triangle e.
struct test_mesh14 {
  int ne = 0, np = 0;
  array1<float> x{"x"}, y{"y"}, dep{"dep"};
  array2<int> conn{"conn"};
};

// Nodes are checked by position: the third node line carries the number 0, yet x(3) must be its
// 2.0, and the node lines numbered 7 are nodes 4 to 6.
TEST_F(test_geo_grid14, read_write_and_read_back) {
  test_mesh14 m;
  geo_lib::read_grid14(test_write("fort.14", test_fort14), m.ne, m.np, m.x, m.y, m.dep, m.conn);
  EXPECT_EQ(m.ne, 4);
  EXPECT_EQ(m.np, 6);
  EXPECT_FLOAT_EQ(m.x(3), 2.0f);
  EXPECT_FLOAT_EQ(m.y(4), 1.0f);
  EXPECT_FLOAT_EQ(m.dep(6), 6.5f);
  // Triangle 4 comes from the line "4 3 2 6 5": its number, its corner count, then the corners 2,
  // 6 and 5.
  EXPECT_EQ((std::vector<int>{m.conn(1, 4), m.conn(2, 4), m.conn(3, 4)}), (std::vector<int>{2, 6, 5}));

  // A value too wide for its field widens the field instead of turning into asterisks.
  m.x(1) = 12345678901.5f;
  // The large value has eleven digits before the point, so with ten decimals it takes 22
  // characters, one more than the 21 that the other values fill with their leading blanks.
  const std::string out = test_path("out.14");
  geo_lib::write_grid14(out, "written   ", m.ne, m.np, m.x, m.y, m.dep, m.conn);
  const std::string text = test_read(out);
  // The inner find stops at the first line end and the outer one at the second, so the title and
  // the counts are compared. The title keeps its trailing blanks.
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1), "written   \n     4      6\n");
  EXPECT_NE(text.find("\n     2         1.0000000000         0.0000000000         2.5000000000\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\n     4   3      2      6      5\n"), std::string::npos) << text;
  EXPECT_EQ(text.find('*'), std::string::npos);
  run_files_def = run_files_def_t{};  // the file the writer made is read as an input
  test_mesh14 back;
  // The file goes into a second mesh, so a value that was not read cannot pass by being left over
  // from m.
  geo_lib::read_grid14(out, back.ne, back.np, back.x, back.y, back.dep, back.conn);
  // A wrong count must end the test here, because the loops below index up to six nodes.
  ASSERT_EQ(back.np, 6);
  for (int k = 1; k <= 6; ++k) {
    // Exact equality holds even for the large value: single-precision numbers of that size are
    // whole multiples of 1024, so ten decimals lose nothing.
    EXPECT_EQ(back.x(k), m.x(k));
    EXPECT_EQ(back.y(k), m.y(k));
    EXPECT_EQ(back.dep(k), m.dep(k));
  }
  for (int e = 1; e <= 4; ++e)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(back.conn(c, e), m.conn(c, e));
}

TEST_F(test_geo_grid14, file_errors) {
  struct error_case {
    const char* what;
    std::string text;
    std::vector<std::string> expect;
  };
  std::string out_of_sequence = test_fort14;
  out_of_sequence.replace(out_of_sequence.find("3 3 2 3 6"), 9, "4 3 2 3 6");
  std::string bad_node = test_fort14;
  bad_node.replace(bad_node.find("2 3 1 5 4"), 9, "2 3 1 5 9");
  // The last case announces two elements and supplies one, so the message must name element 2 as
  // the one sought when the file ended.
  const error_case cases[] = {
      {"element out of sequence", out_of_sequence,
       {"Problem reading TARVEN grid connectivity at", "  Element: 3", "   at line 11"}},
      {"node id beyond the nodes", bad_node, {"Problem reading TARVEN grid file", "at line 10", "Node id 9"}},
      {"unreadable depth", std::string("t\n1 3\n1 0 0 x\n"), {"Problem reading TARVEN grid file", "at line 3"}},
      {"too few elements", std::string("t\n2 3\n1 0 0 1\n2 1 0 1\n3 0 1 1\n1 3 1 2 3\n"),
       {"at the end of the file", "  Element: 2"}},
  };
  for (const error_case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string f = test_write("bad.14", c.text);
    // A new mesh for each case keeps arrays filled by an earlier, partly read file out of the next
    // one.
    test_mesh14 m;
    const std::string log = test_error_of([&] { geo_lib::read_grid14(f, m.ne, m.np, m.x, m.y, m.dep, m.conn); });
    for (const std::string& e : c.expect) EXPECT_NE(log.find(e), std::string::npos) << log;
  }
  test_mesh14 m;
  const std::string missing = test_path("none.14");
  // The whole message is compared here, while the cases above look for fragments only.
  EXPECT_EQ(test_error_of([&] { geo_lib::read_grid14(missing, m.ne, m.np, m.x, m.y, m.dep, m.conn); }),
            "\nERROR: Could not find TARVEN grid file: " + missing + "\n");
}

TEST_F(test_geo_grid14, sub_mesh_around_a_rectangle) {
  test_mesh14 m;
  geo_lib::read_grid14(test_write("fort.14", test_fort14), m.ne, m.np, m.x, m.y, m.dep, m.conn);
  // The sizes of the two lists also give the expected counts: nodemap has one entry per sub-mesh
  // node, naming the full-mesh node it came from, and conn has three per triangle.
  struct sub_case {
    float xmin, xmax, ymin, ymax;
    std::vector<int> nodemap;
    std::vector<int> conn;  // sub-mesh node numbers, three per triangle
  };
  // A triangle is kept whole as soon as one corner lies inside. In the second case only node 3 is
  // inside, but triangle 3 brings nodes 2 and 6 along. The kept nodes are renumbered in ascending
  // order, 2, 3, 6 becoming 1, 2, 3. In the third case triangle 4 with corners 2, 6, 5 becomes 1,
  // 4, 3.
  const sub_case cases[] = {
      {5, 6, 5, 6, {}, {}},                                          // no node inside
      {1.9f, 2.1f, -0.1f, 0.1f, {2, 3, 6}, {1, 2, 3}},              // node 3 alone: triangle 3
      {2.0f, 3.0f, 0.5f, 1.0f, {2, 3, 5, 6}, {1, 2, 4, 1, 4, 3}},    // node 6 exactly on the edge
      {-1, 0.5f, -1, 0.5f, {1, 2, 4, 5}, {1, 2, 4, 1, 4, 3}},        // node 1: triangles 1 and 2
  };
  for (const sub_case& c : cases) {
    // Starting from -1 shows that the call really sets both counts to zero when the rectangle
    // holds no node.
    int ne = -1, np = -1;
    test_mesh14 s;
    array1<int> map("map");
    geo_lib::trisubrect(m.ne, m.np, m.x, m.y, m.dep, m.conn, c.xmin, c.xmax, c.ymin, c.ymax, ne, np, s.x, s.y, s.dep,
                        s.conn, map);
    // Both sizes must match before the loops use them to index the expected lists.
    ASSERT_EQ(np, static_cast<int>(c.nodemap.size()));
    ASSERT_EQ(ne * 3, static_cast<int>(c.conn.size()));
    for (int k = 1; k <= np; ++k) {
      // The map counts from 1 and the vector from 0, hence k - 1.
      EXPECT_EQ(map(k), c.nodemap[static_cast<std::size_t>(k - 1)]);
      EXPECT_EQ(s.dep(k), m.dep(map(k)));
      EXPECT_EQ(s.x(k), m.x(map(k)));
    }
    // The expected corners lie in one flat list: corner v of triangle e is at 3 * (e - 1) + v - 1,
    // so corner 2 of triangle 2 is entry 4.
    for (int e = 1; e <= ne; ++e)
      for (int v = 1; v <= 3; ++v) EXPECT_EQ(s.conn(v, e), c.conn[static_cast<std::size_t>(3 * (e - 1) + v - 1)]);
  }
}

TEST(test_geo_zones, zone_names_to_codes) {
  // Pins the size of the zone table, so an entry added or lost shows up here.
  EXPECT_EQ(geo_lib::zones_create().size(), 127u);
  struct zone_case {
    const char* name;
    const char* code;
  };
  // Letter case, underscores in place of blanks, trailing blanks and a datum in brackets do not
  // hinder a match. The word ZONE does count: "FLORIDA EAST" without it finds nothing.
  const zone_case cases[] = {
      {"FLORIDA EAST ZONE", "0901"},  {"florida_east_zone", "0901"},  {"Florida_East_Zone   ", "0901"},
      {"FLORIDA EAST", "keep"},       {"TEXAS SOUTH ZONE", "keep"},   {"MONTANA", "2500"},
      {"ALASKA ZONE 10", "5010"},     {"SOUTH CAROLINA NORTH ZONE (NAD27)", "3901"},
  };
  for (const zone_case& c : cases) {
    // A name that is not found must leave the code untouched, which the preset "keep" makes
    // visible.
    std::string code = "keep";
    geo_lib::zone2fip(c.name, code);
    EXPECT_EQ(code, c.code) << c.name;
  }
}

// An ORVID grid file with a coordinate group under the grid group "Bay".
void test_coord_file(const std::string& name, bool with_coords, int hunits, int vunits, int vdatum,
                     const std::string& wkt) {
  orvid::ov_err_t err = 0;
  hid_t f = -1, bay = -1, coords = -1;
  orvid::ov_create_file(name, orvid::orviddefs::readwrite, f, err);
  orvid::ov_create_generic_group(f, "Bay", bay, err);
  // Without coordinates the file holds just the empty group "Bay", which is the last case of the
  // test below.
  if (with_coords) {
    orvid::ov_create_coordinate_group(bay, coords, err);
    orvid::ov_set_horiz_units(coords, hunits, err);
    orvid::ov_set_vert_units(coords, vunits, err);
    orvid::ov_set_vert_datum(coords, vdatum, err);
    EXPECT_GE(orvid::lib::ovp_write_string_attribute(coords, "WKT", wkt.c_str()), 0);
    orvid::ov_close_group(coords, err);
  }
  orvid::ov_close_group(bay, err);
  orvid::ov_close_file(f, err);
}

TEST_F(test_geo_grid14, coordinate_information_of_a_grid_file) {
  // The first two lines of members are written into the file; the rest is what get_coord_info must
  // leave in geo_def. Codes in the file and codes in geo_def differ: horizontal unit 0 comes back
  // as 1, vertical datum 2 as 7.
  struct coord_case {
    bool with_coords;
    int hunits, vunits, vdatum;
    std::string wkt;
    int hsystem, hzone, hdatum, hunits_out, vunits_out, vdatum_out;
    std::string htext, vtext;
  };
  // In the second case the projection name begins with NAD83 but the DATUM entry says NAD27, and
  // the entry decides: hdatum is 0. The rest of the name, FLORIDA_EAST_ZONE, has the code "0901"
  // and gives hzone 901.
  const coord_case cases[] = {
      {true, 2, 2, 2,
       "PROJCS[\"UTM_Zone_16_Northern_Hemisphere\",GEOGCS[\"GCS_North_American_1983\",DATUM[\"D_NORTH_AMERICAN_1983\","
       "SPHEROID[\"GRS_1980\",6378137.0,298.257222101]]]]",
       1, 16, 1, 2, 2, 7, "\"NAD83, UTM, Zone_16_Northern_Hemisphere, m\"", "\"NAVD88, m\""},
      {true, 0, 1, 0,
       "PROJCS[\"NAD83_FLORIDA_EAST_ZONE\",GEOGCS[\"x\",DATUM[\"NAD27\",SPHEROID[\"Clarke_1866\",1,2]]]]", 2, 901, 0,
       1, 1, 9, "\"NAD27, State Plane, FLORIDA_EAST_ZONE, US ft\"", "\"Local, Intl ft\""},
      // A datum name in mixed case is not recognised and leaves the datum code as the cards set it.
      {true, 2, 7, 7, "PROJCS[\"Mercator_x\",GEOGCS[\"x\",DATUM[\"D_North_American_1983\",SPHEROID[\"a\",1,2]]]]", 22,
       0, 2, 2, 2, 9, "\"D_North_American_1983, Mercator, x, m\"", "\", \""},
      {false, 0, 0, 0, "", 22, 0, 2, 2, 2, 9, "\"Local, m\"", "\"Local, m\""},
  };
  for (const coord_case& c : cases) {
    SCOPED_TRACE(c.wkt);
    // geo_def is shared by all cases, so it is reset and given its defaults again. The last two
    // cases depend on this, since they expect values that the file does not supply.
    reset_all_blocks();
    geo_default();
    geo_def.grdfile = test_path("coords.h5");
    // The cases share one file name, so the file of the previous case is removed first.
    std::filesystem::remove(geo_def.grdfile);
    test_coord_file(geo_def.grdfile, c.with_coords, c.hunits, c.vunits, c.vdatum, c.wkt);
    // The coordinate group lies in "Bay", and this path is the one setting that leads there.
    geo_def.celltypespath = "Bay/PROPERTIES/CellTypes";
    get_coord_info();
    const projection_type& p = geo_def.gridproj;
    EXPECT_EQ(p.hsystem, c.hsystem);
    EXPECT_EQ(p.hzone, c.hzone);
    EXPECT_EQ(p.hdatum, c.hdatum);
    EXPECT_EQ(p.hunits, c.hunits_out);
    EXPECT_EQ(p.vunits, c.vunits_out);
    EXPECT_EQ(p.vdatum, c.vdatum_out);
    EXPECT_EQ(geo_def.hprojtext, c.htext);
    EXPECT_EQ(geo_def.vprojtext, c.vtext);
  }
}

}  // namespace
}  // namespace zefrin
