// Telescoping grids: the reader and the joint-face geometry, checked against values worked out by hand.
#include <cmath>

#include "test_geo_fixture.h"
#include "test_fixture.h"

namespace zefrin {
namespace {

using test_geo_tel = test_geo;

// Three 20 m cells A (file 1), B (2), C (3) around a refined north-east quadrant of four 10 m cells D (4),
// E (5), F (6), G (7, inactive); east of them the 20 m cells H (8, inactive) and I (9).
//
//     y=40 +-----------+--F--+--G--+-----------+
//          |     C     |  6  | 7 x |     I     |
//     y=30 |     3     +-----+-----+     9     |
//          |           |  4  |  5  |           |
//     y=20 +-----------+--D--+--E--+-----------+
//          |     A     |     B     |   H x     |
//          |     1     |     2     |     8     |
//      y=0 +-----------+-----------+-----------+
//         x=0         20          40          60
//
// Neighbour columns: north west/east half, east north/south half, south east/west half, west south/north.
const char* const test_tel_text =
    "telescoping test grid\n"
    "0.0 0.0 0.0 9\n"
    "1 10 10 20 20  3 0  2 0  0 0  0 0  2.0\n"
    "2 30 10 20 20  4 5  8 0  0 0  1 0  3.0\n"
    "3 10 30 20 20  0 0  6 4  0 1  0 0  2.5\n"
    "4 25 25 10 10  6 0  5 0  2 0  3 0  4.0\n"
    "5 35 25 10 10  7 0  9 0  2 0  4 0  4.5\n"
    "6 25 35 10 10  0 0  7 0  4 0  3 0  5.0\n"
    "7 35 35 10 10  0 0  9 0  5 0  6 0  -999\n"
    "8 50 10 20 20  9 0  0 0  0 0  2 0  -999\n"
    "9 50 30 20 20  0 0  0 0  8 0  5 7  6.0\n";

TEST_F(test_geo_tel, cells_faces_and_ghosts) {
  geo_def.telfile = test_write("bay.tel", test_tel_text);
  geo_read_grid();
  const geo_def_t& g = geo_def;
  EXPECT_EQ(g.igridtype, 1);
  EXPECT_EQ(g.nmaxfaces, 6);
  EXPECT_EQ(g.nmaxdirfaces, 4);
  EXPECT_EQ(g.ncellsfull, 9);
  EXPECT_EQ(g.ncells, 7);
  EXPECT_EQ(g.ncellsD, 20);
  const int f2a[] = {0, 1, 2, 3, 4, 5, 6, 0, 0, 7};
  for (int c = 0; c <= 9; ++c) EXPECT_EQ(g.full2active(c), f2a[c]) << "file cell " << c;
  EXPECT_EQ(g.active2full(7), 9);
  EXPECT_FLOAT_EQ(g.zb(7), -6.0f);

  // Faces in column order; ghosts numbered on from 8 in cell and column order.
  struct face_row {
    int cell;
    std::vector<int> nb, dir;
  };
  const face_row rows[] = {
      {1, {3, 2, 8, 9}, {1, 2, 3, 4}},          // A: N to C, E to B, S and W edge ghosts
      {2, {4, 5, 10, 11, 1}, {1, 1, 2, 3, 4}},  // B: two north faces, ghost for inactive H, S ghost, W to A
      {3, {12, 6, 4, 1, 13}, {1, 2, 2, 3, 4}},  // C: N ghost, two east faces, S to A, W ghost
      {4, {6, 5, 2, 3}, {1, 2, 3, 4}},          // D
      {5, {14, 7, 2, 4}, {1, 2, 3, 4}},         // E: ghost for inactive G
      {6, {15, 16, 4, 3}, {1, 2, 3, 4}},        // F: N edge, ghost for inactive G
      {7, {17, 18, 19, 5, 20}, {1, 2, 3, 4, 4}},  // I: edges, ghost for H, W to E and a half ghost for G
  };
  for (const face_row& r : rows) {
    SCOPED_TRACE("cell " + std::to_string(r.cell));
    ASSERT_EQ(g.ncface(r.cell), static_cast<int>(r.nb.size()));
    for (int k = 1; k <= g.ncface(r.cell); ++k) {
      EXPECT_EQ(g.cell2cell(k, r.cell), r.nb[static_cast<std::size_t>(k - 1)]) << "face " << k;
      EXPECT_EQ(g.facedir(k, r.cell), r.dir[static_cast<std::size_t>(k - 1)]) << "face " << k;
    }
  }
  // Whole-side ghosts: one cell size across, same size, linked back through the opposite side.
  struct ghost_row {
    int id, back_slot, cell;
    float x, y, dx;
  };
  const ghost_row ghosts[] = {
      {8, 1, 1, 10, -10, 20},   // south of A
      {9, 2, 1, -10, 10, 20},   // west edge of A: linked back through its face 2
      {10, 4, 2, 50, 10, 20},   // east of B, where H is inactive
      {14, 3, 5, 35, 35, 10},   // north of E, where G is inactive
      {20, 2, 7, 35, 35, 10},   // half ghost of I's west side: half I's size, where G is
  };
  for (const ghost_row& gr : ghosts) {
    SCOPED_TRACE("ghost " + std::to_string(gr.id));
    EXPECT_EQ(g.cell2cell(gr.back_slot, gr.id), gr.cell);
    EXPECT_EQ(g.ncface(gr.id), 4);
    EXPECT_FLOAT_EQ(g.x(gr.id), gr.x);
    EXPECT_FLOAT_EQ(g.y(gr.id), gr.y);
    EXPECT_FLOAT_EQ(g.dx(gr.id), gr.dx);
    EXPECT_FLOAT_EQ(g.dy(gr.id), gr.dx);
    EXPECT_FLOAT_EQ(g.zb(gr.id), g.zb(gr.cell));
  }
}

TEST_F(test_geo_tel, a_grid_named_only_by_the_grid_file_card) {
  // The default telescoping file (folder and case name with ".tel") does not exist.
  geo_def.telfile = test_path("case.tel");
  geo_def.grdfile = test_write("bay.TEL", test_tel_text);
  geo_def.igridtype = gridtype_tel;
  geo_read_grid();
  EXPECT_EQ(geo_def.telfile, geo_def.grdfile);
  EXPECT_EQ(geo_def.ncells, 7);
}

TEST_F(test_geo_tel, joint_face_geometry_by_hand) {
  geo_def.telfile = test_write("bay.tel", test_tel_text);
  geo_def.xorigin = 1000.0f;
  geo_def.yorigin = 2000.0f;
  geo_read_grid();
  geo_init();
  const geo_def_t& g = geo_def;

  // face (cell, slot): length, normal, distance along the normal, centre vector, its in-face part.
  struct face_case {
    int cell, k, back;
    float ds, fnx, fny, dn, rx, ry, rpx, rpy;
  };
  const face_case cases[] = {
      // B's two north faces to the 10 m cells D and E: a quarter of B's width off the centre line.
      {2, 1, 3, 10, 0, 1, 15, -5, 10, -5, 0},
      {2, 2, 3, 10, 0, 1, 15, 5, 10, 5, 0},
      // D's south face back to B.
      {4, 3, 1, 10, 0, -1, 15, 5, -5, 5, 0},
      // E's east face to the 20 m cell I, and I's west faces to E and to the half ghost where G is.
      {5, 2, 4, 10, 1, 0, 15, 5, 5, 0, 5},
      {7, 4, 2, 10, -1, 0, 15, -10, -5, 0, -5},
      {7, 5, 2, 10, -1, 0, 15, -10, 5, 0, 5},
      // A plain face between two 20 m cells.
      {1, 2, 5, 20, 1, 0, 20, 10, 0, 0, 0},
  };
  for (const face_case& c : cases) {
    SCOPED_TRACE("cell " + std::to_string(c.cell) + " face " + std::to_string(c.k));
    const int nb = g.cell2cell(c.k, c.cell);
    EXPECT_EQ(g.face2face(c.k, c.cell), c.back);
    if (nb <= g.ncells) {
      EXPECT_EQ(g.cell2cell(c.back, nb), c.cell);
    }
    EXPECT_FLOAT_EQ(g.ds(c.k, c.cell), c.ds);
    EXPECT_EQ(g.fnx(c.k, c.cell), c.fnx);
    EXPECT_EQ(g.fny(c.k, c.cell), c.fny);
    EXPECT_FLOAT_EQ(g.dn(c.k, c.cell), c.dn);
    EXPECT_FLOAT_EQ(g.rx(c.k, c.cell), c.rx);
    EXPECT_FLOAT_EQ(g.ry(c.k, c.cell), c.ry);
    EXPECT_FLOAT_EQ(g.rpx(c.k, c.cell), c.rpx);
    EXPECT_FLOAT_EQ(g.rpy(c.k, c.cell), c.rpy);
    EXPECT_FLOAT_EQ(g.dsxy(c.k, c.cell), c.ds / c.dn);
    EXPECT_FLOAT_EQ(g.face_dsx(c.k, c.cell), c.fnx * c.ds);
    EXPECT_FLOAT_EQ(g.face_dny(c.k, c.cell), c.fny * c.dn);
    EXPECT_FLOAT_EQ(g.centre_distance(c.k, c.cell), std::sqrt(c.dn * c.dn + c.rpx * c.rpx + c.rpy * c.rpy));
  }

  // Only A borders cells of its own size alone.
  EXPECT_EQ(g.nsimplecells, 1);
  EXPECT_EQ(g.isimple(1), 1);
  EXPECT_EQ(g.njointcells, 6);
  // B owns its two north faces, its east ghost face and its south ghost face; A owns their shared face.
  EXPECT_EQ(g.nxyface(2), 4);
  EXPECT_EQ(g.nxface(2), 1);
  EXPECT_EQ(g.kxface(1, 2), 3);
  EXPECT_EQ(g.nyface(2), 3);
  EXPECT_EQ(g.nxyface(4), 2) << "D owns only its north and east faces";
  EXPECT_FLOAT_EQ(g.areamin, 100.0f);
  EXPECT_FLOAT_EQ(g.areamax, 400.0f);
  EXPECT_FLOAT_EQ(g.areaavg, (4 * 400.0f + 3 * 100.0f) / 7.0f);
  EXPECT_FLOAT_EQ(g.xglob(7), 1050.0f);
  EXPECT_FLOAT_EQ(g.yglob(7), 2030.0f);
}

TEST_F(test_geo_tel, file_errors_name_the_line) {
  struct error_case {
    const char* what;
    std::string text;
    std::vector<std::string> expect;
  };
  auto with_record = [](int line, const std::string& rec) {
    std::string s = test_tel_text;
    std::size_t p = 0;
    for (int l = 1; l < line; ++l) p = s.find('\n', p) + 1;
    return s.substr(0, p) + rec + s.substr(s.find('\n', p));
  };
  const error_case cases[] = {
      {"neighbour beyond the cells", with_record(7, "5 35 25 10 10  7 0  12 0  2 0  4 0  4.5"),
       {"Problem reading telescoping file", "   at line 7", "Neighbor 12 is not among the cells 1..9"}},
      {"negative neighbour", with_record(3, "1 10 10 20 20  3 0  -2 0  0 0  0 0  2.0"),
       {"   at line 3", "Neighbor -2"}},
      {"seven neighbours", with_record(5, "3 10 30 20 20  1 2  6 4  5 1  7 8  2.5"),
       {"   at line 5", "at most six neighbors"}},
      {"itself", with_record(6, "4 25 25 10 10  4 0  5 0  2 0  3 0  4.0"), {"   at line 6", "names itself"}},
      {"unreadable value", with_record(4, "2 30 10 20 20  4 x  8 0  0 0  1 0  3.0"),
       {"Problem reading telescoping file", "at line 4"}},
      {"short file", "title\n0 0 0 3\n1 10 10 20 20  0 0 0 0 0 0 0 0 1.0\n",
       {"Problem reading telescoping file", "at the end of the file"}},
      {"zero size", with_record(3, "1 10 10 0 20  3 0  2 0  0 0  0 0  2.0"), {"   at line 3", "sizes must be positive"}},
      // Refined on three sides and on the grid edge on the fourth: seven faces.
      {"seven faces",
       "t\n0 0 0 7\n1 10 10 20 20  2 3  4 5  6 7  0 0  1\n2 5 25 10 10 0 0 0 0 1 0 0 0 1\n"
       "3 15 25 10 10 0 0 0 0 1 0 0 0 1\n4 25 15 10 10 0 0 0 0 0 0 1 0 1\n5 25 5 10 10 0 0 0 0 0 0 1 0 1\n"
       "6 15 -5 10 10 1 0 0 0 0 0 0 0 1\n7 5 -5 10 10 1 0 0 0 0 0 0 0 1\n",
       {"   at line 3", "7 faces; at most 6 are allowed"}},
  };
  for (const error_case& c : cases) {
    SCOPED_TRACE(c.what);
    test_reset_keeping_log();
    geo_default();
    geo_def.telfile = test_write("bad.tel", c.text);
    const std::string log = test_error_of([] { read_tel(); });
    for (const std::string& e : c.expect) EXPECT_NE(log.find(e), std::string::npos) << log;
    EXPECT_NE(log.find("bad.tel"), std::string::npos) << log;
  }

  geo_def.telfile = test_path("missing.tel");
  EXPECT_NE(test_error_of([] { read_tel(); }).find("Could not find telescoping grid file"), std::string::npos);
}

TEST_F(test_geo_tel, a_cell_walled_in_by_ghosts_stops_the_run) {
  geo_def.telfile = test_write("one.tel", "one cell\n0 0 0 2\n1 10 10 20 20 0 0 0 0 0 0 0 0 3.0\n"
                                          "2 30 10 20 20 0 0 0 0 0 0 0 0 -999\n");
  // The cell's line of the file, which the message itself does not give.
  EXPECT_EQ(
      test_error_of([] { read_tel(); }),
      "\nERROR: Invalid ocean cell\n  id=     1\n   Coordinates: 10 10\n  At: line 3 of " + geo_def.telfile + "\n");
}

}  // namespace
}  // namespace zefrin
