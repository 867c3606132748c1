// Meshes: the ".2dm" reader, the connectivity with its ghost cells, and the polygon geometry, checked
// against geometry worked out here independently (triangle decomposition, reflections, projections).
#include <cmath>
#include <set>

#include "main/zefrin_def.h"
#include "output/out_def.h"
#include "test_geo_fixture.h"
#include "test_fixture.h"

namespace zefrin {
namespace {

using test_geo_mesh = test_geo;

// Reads the mesh file geo_def.grdfile and builds its geometry.
void test_mesh(bool geometry = true) {
  // The grid type is set before the reader runs, and the geometry comes last because it works on
  // the nodes and neighbours that read_2dm has stored. With geometry false a test sees the
  // connectivity alone.
  geo_def.igridtype = gridtype_mesh;
  read_2dm();
  if (geometry) geo_init_poly();
}

// Two triangles on the unit square: cell 1 with corners (0,0), (1,0), (1,1); cell 2 with (0,0), (1,1), (0,1).
const char* const test_square =
    "MESH2D\n"
    "MESHNAME \"square\"\n"
    "E3T 1 1 2 3 1\n"
    "E3T 2 1 3 4 1\n"
    "ND 1 0.0 0.0 1.0\n"
    "ND 2 1.0 0.0 2.0\n"
    "ND 3 1.0 1.0 3.0\n"
    "ND 4 0.0 1.0 4.0\n";

// Checks every stage on a mesh small enough to work out by hand. Side k of a cell runs from corner
// k to corner k + 1, and the last side returns to corner 1.
TEST_F(test_geo_mesh, two_triangles_connectivity_and_geometry) {
  geo_def.grdfile = test_write("square.2dm", test_square);
  test_mesh();
  const geo_def_t& g = geo_def;
  EXPECT_EQ(g.ncells, 2);
  EXPECT_EQ(g.nmaxfaces, 3);
  EXPECT_EQ(g.nmaxnodecells, 8);
  // Two cells and one ghost for each of the four sides on the edge of the mesh.
  EXPECT_EQ(g.ncellsD, 6);
  EXPECT_EQ(g.ncellsfull, 4);
  EXPECT_EQ(g.npolycells, 2);
  // The diagonal joins nodes 1 and 3. It is side 3 of cell 1, with corners 1, 2, 3, and side 1 of
  // cell 2, with corners 1, 3, 4, so each cell must find the other and its matching side number.
  EXPECT_EQ(g.cell2cell(3, 1), 2);
  EXPECT_EQ(g.cell2cell(1, 2), 1);
  EXPECT_EQ(g.face2face(3, 1), 1);
  EXPECT_EQ(g.face2face(1, 2), 3);
  // Ghosts 3, 4 behind faces 1, 2 of cell 1; 5, 6 behind faces 2, 3 of cell 2.
  const int ghost_of[4][2] = {{1, 1}, {1, 2}, {2, 2}, {2, 3}};
  // Follows each link both ways: from the cell's side to the ghost, and through the ghost's single
  // side back to the same cell and side.
  for (int gh = 3; gh <= 6; ++gh) {
    EXPECT_EQ(g.cell2cell(ghost_of[gh - 3][1], ghost_of[gh - 3][0]), gh);
    EXPECT_EQ(g.cell2cell(1, gh), ghost_of[gh - 3][0]);
    EXPECT_EQ(g.face2face(1, gh), ghost_of[gh - 3][1]);
    EXPECT_EQ(g.ncface(gh), 1);
  }
  // A ghost has just the two nodes of the side it lies behind, here the bottom one.
  EXPECT_EQ(g.cell2node(1, 3), 1);
  EXPECT_EQ(g.cell2node(2, 3), 2);
  // Ghosts count as cells around a node: node 1 touches cells 1 and 2, ghost 3 below and ghost 6
  // on the left.
  EXPECT_EQ(g.nncell(1), 4);
  EXPECT_EQ((std::vector<int>{g.node2cell(1, 1), g.node2cell(2, 1), g.node2cell(3, 1), g.node2cell(4, 1)}),
            (std::vector<int>{1, 2, 3, 6}));

  // The centroid of corners (0,0), (1,0), (1,1) is (2/3, 1/3), so the expected values are thirds
  // and sixths.
  const float third = 1.0f / 3.0f, sixth = 1.0f / 6.0f;
  EXPECT_FLOAT_EQ(g.areap(1), 0.5f);
  EXPECT_FLOAT_EQ(g.areap(2), 0.5f);
  EXPECT_FLOAT_EQ(g.areamin, 0.5f);
  EXPECT_FLOAT_EQ(g.areamax, 0.5f);
  EXPECT_FLOAT_EQ(g.areaavg, 0.5f);
  EXPECT_FLOAT_EQ(g.x(1), 2 * third);
  EXPECT_FLOAT_EQ(g.y(1), third);
  EXPECT_FLOAT_EQ(g.x(2), third);
  EXPECT_FLOAT_EQ(g.y(2), 2 * third);
  // Bottom face of cell 1 and its ghost 3.
  EXPECT_FLOAT_EQ(g.fny(1, 1), -1.0f);
  // An expected zero needs an absolute tolerance, because EXPECT_FLOAT_EQ allows a few units in
  // the last place, which is next to nothing at zero.
  EXPECT_NEAR(g.fnx(1, 1), 0.0f, 1e-7f);
  EXPECT_FLOAT_EQ(g.ds(1, 1), 1.0f);
  // The vector from the centroid (2/3, 1/3) to the middle of the side (1/2, 0) is (-1/6, -1/3).
  // With the normal (0, -1), its part along the normal is (0, -1/3), checked as rnx and rny, and
  // the remainder (-1/6, 0) is rpx and rpy.
  EXPECT_FLOAT_EQ(g.rx(1, 1), -sixth);
  EXPECT_FLOAT_EQ(g.ry(1, 1), -third);
  EXPECT_NEAR(g.rnx(1, 1), 0.0f, 1e-7f);
  EXPECT_FLOAT_EQ(g.rny(1, 1), -third);
  EXPECT_FLOAT_EQ(g.rpx(1, 1), -sixth);
  EXPECT_NEAR(g.rpy(1, 1), 0.0f, 1e-7f);
  // Ghost 3 is cell 1 mirrored across the bottom side, so y changes its sign.
  EXPECT_FLOAT_EQ(g.x(3), 2 * third);
  EXPECT_FLOAT_EQ(g.y(3), -third);
  EXPECT_FLOAT_EQ(g.fny(1, 3), 1.0f);
  EXPECT_FLOAT_EQ(g.rny(1, 3), third);
  EXPECT_FLOAT_EQ(g.rpx(1, 3), sixth);
  EXPECT_FLOAT_EQ(g.rx(1, 3), -sixth);
  EXPECT_FLOAT_EQ(g.ry(1, 3), third);
  // Both entries describe the same side, seen from cell 1 and from ghost 3, and must agree. Each
  // centroid is 1/3 away from it, so dn is 2/3, and dsxy is the length over that distance: 1 /
  // (2/3) = 1.5.
  for (const auto& [k, i] : {std::pair{1, 1}, std::pair{1, 3}}) {
    EXPECT_FLOAT_EQ(g.dn(k, i), 2 * third);
    EXPECT_FLOAT_EQ(g.dc(k, i), 2 * third);
    EXPECT_FLOAT_EQ(g.dsxy(k, i), 1.5f);
  }
  // The shared diagonal.
  const float r2 = std::sqrt(2.0f);
  // Each centroid lies (1/3) / sqrt(2) from the diagonal, which makes dn sqrt(2) / 3 and dsxy
  // sqrt(2) / (sqrt(2) / 3) = 3. The line between the centroids is at right angles to the
  // diagonal, so dc equals dn and rpx vanishes.
  EXPECT_FLOAT_EQ(g.ds(3, 1), r2);
  EXPECT_FLOAT_EQ(g.fnx(3, 1), -1.0f / r2);
  EXPECT_FLOAT_EQ(g.fny(3, 1), 1.0f / r2);
  EXPECT_FLOAT_EQ(g.fnx(1, 2), 1.0f / r2);
  EXPECT_FLOAT_EQ(g.dn(3, 1), r2 / 3.0f);
  EXPECT_FLOAT_EQ(g.dc(3, 1), r2 / 3.0f);
  EXPECT_NEAR(g.dsxy(3, 1), 3.0f, 1e-5f);
  EXPECT_NEAR(g.rpx(3, 1), 0.0f, 1e-6f);
  // Ownership and extended stencils.
  EXPECT_EQ(g.nxyface(1), 3);
  // A shared side is listed by one cell only. The diagonal went to cell 1, which leaves sides 2
  // and 3 for cell 2, and ghosts list none.
  EXPECT_EQ(g.nxyface(2), 2);
  EXPECT_EQ(g.kxyface(1, 2), 2);
  EXPECT_EQ(g.kxyface(2, 2), 3);
  for (int gh = 3; gh <= 6; ++gh) EXPECT_EQ(g.nxyface(gh), 0);
  EXPECT_EQ(g.nmaxextcells, 12);
  // For cells 1 and 2 these are the cells that touch a corner without sharing a side. Cell 1 has
  // 2, 3 and 4 across its sides, so node 1 adds ghost 6 and node 3 adds ghost 5, in the order of
  // the corners.
  EXPECT_EQ((std::vector<int>{g.ncext(1), g.cell2ext(1, 1), g.cell2ext(2, 1)}), (std::vector<int>{2, 6, 5}));
  EXPECT_EQ((std::vector<int>{g.ncext(2), g.cell2ext(1, 2), g.cell2ext(2, 2)}), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ((std::vector<int>{g.ncext(3), g.cell2ext(1, 3), g.cell2ext(2, 3)}), (std::vector<int>{2, 2, 6}));
  // Bed: minus the mean corner depth; ghosts copy their cell.
  EXPECT_FLOAT_EQ(g.zb(1), -2.0f);
  // The depths at corners 1, 3 and 4 are 1, 3 and 4, with mean 8/3. Depths count downwards and the
  // bed upwards, hence the minus sign.
  EXPECT_FLOAT_EQ(g.zb(2), -8.0f / 3.0f);
  EXPECT_FLOAT_EQ(g.zb(3), -2.0f);
  EXPECT_FLOAT_EQ(g.zbnode(1), -1.0f);
}

TEST_F(test_geo_mesh, node_strings_make_the_first_ghosts) {
  // The minus sign marks the last node of a string and is not part of the id, so -3 is stored as
  // node 3. Three nodes make two segments.
  geo_def.grdfile = test_write("ns.2dm", std::string(test_square) + "NS 1 2 -3 boundary_one\n");
  test_mesh(false);
  const geo_def_t& g = geo_def;
  EXPECT_EQ(g.nnodestr, 1);
  EXPECT_EQ(g.nodestr(1).nsegs, 2);
  EXPECT_EQ(g.nodestr(1).nnd, 3);
  EXPECT_EQ(g.nodestr(1).nodes(3), 3);
  EXPECT_EQ(g.ncellsD, 6);
  // The two segments are sides 1 and 2 of cell 1 and take ghosts 3 and 4; the remaining sides of
  // cell 2 follow with 5 and 6.
  EXPECT_EQ(g.cell2cell(1, 1), 3);
  EXPECT_EQ(g.cell2cell(2, 1), 4);
  EXPECT_EQ(g.cell2node(1, 4), 2);
  EXPECT_EQ(g.cell2node(2, 4), 3);
  EXPECT_EQ(g.cell2cell(2, 2), 5);
  EXPECT_EQ(g.cell2cell(3, 2), 6);

  // Eleven nodes over two lines; the name after the last id is ignored.
  reset_all_blocks();
  geo_default();
  // Integer division places the nodes in pairs: odd ids run along the bottom and even ids along
  // the top, so node 5 is (2,0) and node 6 is (2,1).
  std::string strip = "MESH2D\n";
  for (int n = 1; n <= 12; ++n)
    strip += "ND " + std::to_string(n) + " " + std::to_string((n - 1) / 2) + " " + std::to_string((n - 1) % 2) + " 1\n";
  for (int e = 1; e <= 5; ++e) {
    // For e = 2 this is node 3, and the corners 3, 5, 6, 4 go round the square counter-clockwise.
    const int a = 2 * e - 1;  // bottom-left node of the e-th square
    strip += "E4Q " + std::to_string(e) + " " + std::to_string(a) + " " + std::to_string(a + 2) + " " +
             std::to_string(a + 3) + " " + std::to_string(a + 1) + " 1\n";
  }
  // Along the bottom (1, 3, 5, ..., 11), up to 12 and back along the top to 10: 11 nodes.
  strip += "NS 1 3 5 7 9 11 12 10 8 6\nNS -4 bottom_and_top\n";
  geo_def.grdfile = test_write("strip.2dm", strip);
  test_mesh();
  // g refers to geo_def itself, so after the reset it shows the values of the strip.
  EXPECT_EQ(g.nnodestr, 1);
  EXPECT_EQ(g.nodestr(1).nnd, 11);
  EXPECT_EQ(g.nodestr(1).nsegs, 10);
  // The last id comes from the second NS line, which shows that a string goes on until a negative
  // id.
  EXPECT_EQ(g.nodestr(1).nodes(11), 4);
  EXPECT_EQ(g.ncells, 5);
  EXPECT_EQ(g.nmaxfaces, 4);
  EXPECT_EQ(g.ncellsD, 5 + 10 + 2);  // string ghosts, then the two faces left at the left end
}

// Two triangles and a quadrilateral: nodes 1 (0,0), 2 (2,0), 3 (2,2), 4 (0,2), 5 (4,0), 6 (5,3).
std::string test_mixed_mesh(double ox, double oy) {
  // The depth of each node equals its id, which makes the mean bed of a cell easy to work out. The
  // quadrilateral has corners 2, 5, 6, 3 and no side parallel to its opposite one, so a formula
  // that holds for rectangles only would fail.
  const double xy[6][2] = {{0.0, 0.0}, {2.0, 0.0}, {2.0, 2.0}, {0.0, 2.0}, {4.0, 0.0}, {5.0, 3.0}};
  const double z[6] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  std::string s = "MESH2D\nE3T 1 1 2 3 1\nE3T 2 1 3 4 1\nE4Q 3 2 5 6 3 1\n";
  char buf[128];
  // The loop counts from 0 and the file from 1. The offset moves the whole mesh without changing
  // its shape.
  for (int n = 0; n < 6; ++n) {
    std::snprintf(buf, sizeof buf, "ND %d %.6f %.6f %.3f\n", n + 1, xy[n][0] + ox, xy[n][1] + oy, z[n]);
    s += buf;
  }
  return s;
}

// Double precision keeps the rounding of the reference values well below the tolerances of the
// checks.
struct test_point {
  double x, y;
};

// Reflection of p across the line through a and b.
test_point test_reflect(test_point p, test_point a, test_point b) {
  // t is the position of the foot of the perpendicular along a to b, so a and b must differ. For p
  // = (4/3, 2/3) and the side (0,0) to (2,0), t is 2/3, the foot is (4/3, 0) and the reflection is
  // (4/3, -2/3).
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
  const double fx = a.x + t * dx, fy = a.y + t * dy;
  return {2 * fx - p.x, 2 * fy - p.y};
}

TEST_F(test_geo_mesh, triangles_and_a_quadrilateral_checked_independently) {
  // The mesh is checked at the origin and far from it. Near 612345 neighbouring single-precision
  // numbers are 0.0625 apart and near 4512345 they are 0.5 apart, which is why the positions get
  // tolerances of 0.07 and 0.5. Lengths and offsets must still hold to about 1e-6, so they cannot
  // be taken from coordinates rounded that coarsely.
  for (const auto& [ox, oy] : {std::pair{0.0, 0.0}, std::pair{612345.37, 4512345.71}}) {
    SCOPED_TRACE("offset " + std::to_string(ox));
    reset_all_blocks();
    geo_default();
    geo_def.grdfile = test_write("mixed.2dm", test_mixed_mesh(ox, oy));
    test_mesh();
    const geo_def_t& g = geo_def;
    ASSERT_EQ(g.ncells, 3);
    EXPECT_EQ(g.nmaxfaces, 4);
    EXPECT_EQ(g.ncellsD, 9);  // six faces on the edge of the mesh
    // Entry 0 is a filler, so node ids index the array directly. The offset is left out here and
    // subtracted from the results instead.
    const test_point node[7] = {{0, 0}, {0, 0}, {2, 0}, {2, 2}, {0, 2}, {4, 0}, {5, 3}};

    // Areas and centroids by splitting each cell into triangles from its first corner.
    test_point centre[4];
    double area[4];
    for (int i = 1; i <= 3; ++i) {
      const int n = g.ncface(i);
      double a = 0, sx = 0, sy = 0;
      const test_point p0 = node[g.cell2node(1, i)];
      // The fan has one triangle for a three-cornered cell and two for the quadrilateral.
      for (int k = 2; k < n; ++k) {
        const test_point p1 = node[g.cell2node(k, i)], p2 = node[g.cell2node(k + 1, i)];
        // The absolute value makes the area independent of the direction in which the corners are
        // listed; adding the parts is right because the cells are convex.
        const double t = 0.5 * std::fabs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y));
        a += t;
        sx += t * (p0.x + p1.x + p2.x) / 3;
        sy += t * (p0.y + p1.y + p2.y) / 3;
      }
      area[i] = a;
      centre[i] = {sx / a, sy / a};
      EXPECT_NEAR(g.areap(i), a, 1e-5 * a) << "cell " << i;
      EXPECT_NEAR(g.x(i) - ox, centre[i].x, ox > 0 ? 0.07 : 1e-6) << "cell " << i;
      EXPECT_NEAR(g.y(i) - oy, centre[i].y, oy > 0 ? 0.5 : 1e-6) << "cell " << i;
    }
    // Checks the reference calculation itself: the quadrilateral splits into two triangles of area
    // 3 with centroids (11/3, 1) and (3, 5/3), whose mean is (10/3, 4/3).
    EXPECT_NEAR(area[3], 6.0, 1e-12);
    EXPECT_NEAR(centre[3].x, 10.0 / 3.0, 1e-12);
    EXPECT_NEAR(centre[3].y, 4.0 / 3.0, 1e-12);

    // Collects pairs of side number and owning cell. The three cells have 3 + 3 + 4 = 10 sides, of
    // which two are shared; a shared side listed by both cells would give a ninth pair.
    std::set<std::pair<int, int>> owned;
    for (int i = 1; i <= 3; ++i) {
      const int n = g.ncface(i);
      for (int k = 1; k <= n; ++k) {
        SCOPED_TRACE("cell " + std::to_string(i) + " face " + std::to_string(k));
        // The last side closes the cell by returning to corner 1.
        const test_point a = node[g.cell2node(k, i)], b = node[g.cell2node(k == n ? 1 : k + 1, i)];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        const test_point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const double rx = mid.x - centre[i].x, ry = mid.y - centre[i].y;
        // The outward normal: perpendicular to the side, on the side away from the centroid.
        double nx = -(b.y - a.y) / len, ny = (b.x - a.x) / len;
        // The comma keeps both sign changes under the one condition.
        if (nx * rx + ny * ry < 0) nx = -nx, ny = -ny;
        // After the flip this is the positive distance from the centroid to the side.
        const double rn = nx * rx + ny * ry;
        EXPECT_NEAR(g.ds(k, i), len, 1e-6);
        EXPECT_NEAR(g.fnx(k, i), nx, 1e-6);
        EXPECT_NEAR(g.fny(k, i), ny, 1e-6);
        EXPECT_NEAR(g.rx(k, i), rx, 1e-6);
        EXPECT_NEAR(g.ry(k, i), ry, 1e-6);
        // The vector to the middle of the side is split into n * rn along the normal and the
        // remainder along the side.
        EXPECT_NEAR(g.rnx(k, i), nx * rn, 1e-6);
        EXPECT_NEAR(g.rpy(k, i), ry - ny * rn, 1e-6);
        EXPECT_NEAR(g.dsx(k, i), nx * len, 1e-6);

        const int nb = g.cell2cell(k, i);
        const int m = g.face2face(k, i);
        // Crossing the side and coming back through the neighbour's matching side must end at the
        // starting cell, for real cells and ghosts alike.
        EXPECT_EQ(g.cell2cell(m, nb), i);
        test_point cnb;
        double rn_nb = 0;
        if (nb > g.ncells) {
          // Ghost: the centroid mirrored across the side, with the cell's area and bed.
          cnb = test_reflect(centre[i], a, b);
          EXPECT_NEAR(g.x(nb) - ox, cnb.x, ox > 0 ? 0.07 : 1e-6);
          EXPECT_NEAR(g.y(nb) - oy, cnb.y, oy > 0 ? 0.5 : 1e-6);
          EXPECT_FLOAT_EQ(g.areap(nb), g.areap(i));
          EXPECT_FLOAT_EQ(g.zb(nb), g.zb(i));
          EXPECT_NEAR(g.fnx(1, nb), -nx, 1e-6);
          EXPECT_NEAR(g.fny(1, nb), -ny, 1e-6);
          EXPECT_EQ(g.nxyface(nb), 0);
          // Mirroring keeps the distance to the side, so the ghost has the same one as its cell.
          rn_nb = rn;
        } else {
          cnb = centre[nb];
          // The normal points into the neighbour, so the projection is negative and only its size
          // is wanted.
          rn_nb = std::fabs((mid.x - cnb.x) * nx + (mid.y - cnb.y) * ny);
        }
        EXPECT_NEAR(g.dn(k, i), rn + rn_nb, 1e-5);
        // dc is the straight distance between the centroids, while dn adds the two distances at
        // right angles to the side; they differ when the centroids are not directly opposite each
        // other.
        EXPECT_NEAR(g.dc(k, i), std::hypot(centre[i].x - cnb.x, centre[i].y - cnb.y), 1e-5);
        EXPECT_NEAR(g.dsxy(k, i), len / (rn + rn_nb), 1e-5);
        EXPECT_FLOAT_EQ(g.dc(m, nb), g.dc(k, i));
      }
      for (int j = 1; j <= g.nxyface(i); ++j) owned.insert({g.kxyface(j, i), i});
    }
    // Every face is owned exactly once: six edge faces and two shared ones.
    EXPECT_EQ(owned.size(), 8u);
    // Cell 1 owns its edge side and both shared ones. That leaves two sides for cell 2 and three
    // for the quadrilateral, eight in all.
    EXPECT_EQ(g.nxyface(1), 3);
    EXPECT_EQ(g.nxyface(3), 3) << "the quadrilateral's face to cell 1 belongs to cell 1";
    EXPECT_FLOAT_EQ(g.zb(3), -(2.0f + 5.0f + 6.0f + 3.0f) / 4.0f);
    // Cell 2 shares node 1 with ghost 4 and node 3 with the quadrilateral and its ghost 9.
    EXPECT_EQ((std::vector<int>{g.ncext(2), g.cell2ext(1, 2), g.cell2ext(2, 2), g.cell2ext(3, 2)}),
              (std::vector<int>{3, 4, 3, 9}));
  }
}

TEST_F(test_geo_mesh, file_errors_name_the_line) {
  struct error_case {
    const char* what;
    std::string text;
    std::vector<std::string> expect;
  };
  const std::string sq = test_square;
  std::string long_string = sq;
  for (int l = 0; l < 101; ++l) long_string += "NS 1 2 3 4 1 2 3 4 1 2\n";
  const error_case cases[] = {
      {"element node beyond the nodes", "MESH2D\nE3T 1 1 2 3\nE3T 2 1 3 9\nND 1 0 0 1\nND 2 1 0 1\nND 3 1 1 1\nND 4 0 1 1\n",
       {"Problem reading 2dm file:", "  Line: 3", "Node id 9 is not among the nodes 1..4"}},
      {"element id beyond the elements", sq + "E3T 7 1 3 4\n", {"  Line: 9", "Element id 7"}},
      {"element given twice", "MESH2D\nE3T 1 1 2 3\nE3T 1 1 3 4\nND 1 0 0 1\nND 2 1 0 1\nND 3 1 1 1\nND 4 0 1 1\n",
       {"  Line: 3", "Element 1 is given twice"}},
      {"short element line", "MESH2D\nE3T 1 1 2\nND 1 0 0 1\nND 2 1 0 1\nND 3 1 1 1\n", {"  Line: 2"}},
      {"node id beyond the nodes", "MESH2D\nE3T 1 1 2 3\nND 1 0 0 1\nND 2 1 0 1\nND 5 1 1 1\n",
       {"  Line: 5", "Node id 5"}},
      {"unreadable coordinate", "MESH2D\nE3T 1 1 2 3\nND 1 0 0 1\nND 2 1 zero 1\nND 3 1 1 1\n",
       {"  Line: 4", "not valid numbers"}},
      {"E4R", sq + "E4R 3 1 2 3 4\n", {"  Line: 9", "E4R is not supported"}},
      {"E5J", "MESH2D\nE5J 1 1 2 3 4 5 6\n", {"  Line: 2", "E5J is not supported"}},
      {"string node beyond the nodes", sq + "NS 1 2 -7\n", {"  Line: 9", "node id 7 is not among the nodes"}},
      {"string without end", sq + "NS 1 2 3\n", {"  Line: 9", "must hold ten node ids"}},
      {"string line of eleven ids", sq + "NS 1 2 3 4 1 2 3 4 1 2 3\nNS -4\n", {"  Line: 9", "at most ten node ids"}},
      {"string runs off the file", sq + "NS 1 2 3 4 1 2 3 4 1 2\n", {"does not end"}},
      {"string longer than 1000 nodes", long_string + "NS -1\n", {"  Line: 9", "at most 1000 nodes"}},
      {"no elements", "MESH2D\nND 1 0 0 1\n", {"no elements"}},
  };
  for (const error_case& c : cases) {
    SCOPED_TRACE(c.what);
    // A failed read can leave geo_def half filled, so each case starts again from the defaults.
    test_reset_keeping_log();
    geo_default();
    geo_def.grdfile = test_write("bad.2dm", c.text);
    // The reader takes no argument and finds its file through geo_def.grdfile.
    const std::string log = test_error_of([] { read_2dm(); });
    for (const std::string& e : c.expect) EXPECT_NE(log.find(e), std::string::npos) << log;
    EXPECT_NE(log.find("bad.2dm"), std::string::npos) << log;
  }

  geo_def.grdfile = test_path("missing.2dm");
  EXPECT_EQ(test_error_of([] { read_2dm(); }), "\nERROR: Could not open 2dm file:\n" + test_path("missing.2dm") + "\n");
}

TEST_F(test_geo_mesh, connectivity_errors) {
  // A node string along the shared diagonal: three cells on one side.
  geo_def.grdfile = test_write("diag.2dm", std::string(test_square) + "NS 1 -3\n");
  std::string log = test_error_of([] { read_2dm(); });
  EXPECT_NE(log.find("Problem calculating backwards cell to cell connectivity"), std::string::npos) << log;

  // Nine triangles around one interior node.
  std::string fan = "MESH2D\nND 1 0 0 1\n";
  // Nodes 2 to 10 lie on the unit circle, 40 degrees apart, around node 1.
  for (int k = 0; k < 9; ++k) {
    const double a = 2.0 * 3.141592653589793 * k / 9.0;
    fan += "ND " + std::to_string(k + 2) + " " + std::to_string(std::cos(a)) + " " + std::to_string(std::sin(a)) + " 1\n";
  }
  // The remainder closes the fan: for k = 8 the third corner is node 2 again. That puts nine cells
  // at node 1, one above the limit of 8.
  for (int k = 0; k < 9; ++k)
    fan += "E3T " + std::to_string(k + 1) + " 1 " + std::to_string(k + 2) + " " + std::to_string((k + 1) % 9 + 2) + "\n";
  test_reset_keeping_log();
  geo_default();
  geo_def.grdfile = test_write("fan.2dm", fan);
  log = test_error_of([] { read_2dm(); });
  EXPECT_NE(log.find("Problem calculating node to cell connectivity\n  Node:                           1\n"
                     "  Neighboring cells:              9\n  Maximum # of neighboring cells: 8\n"),
            std::string::npos)
      << log;

  // A cell whose corners are collinear has no area.
  test_reset_keeping_log();
  geo_default();
  geo_def.grdfile = test_write("flat.2dm", "E3T 1 1 2 3\nND 1 0 0 1\nND 2 1 0 1\nND 3 2 0 1\n");
  // Reading succeeds, since the connectivity does not depend on the shape of the cell; the missing
  // area is found when the geometry is built.
  read_2dm();
  log = test_error_of([] { geo_init_poly(); });
  EXPECT_NE(log.find("Mesh cell without area"), std::string::npos) << log;
}

TEST_F(test_geo_mesh, extended_stencil_keeps_twelve) {
  // A unit square (cell 1) whose four corners each have eight cells around them: the square, the two
  // triangles on its sides next to the corner and a fan of five triangles out to a ring of 20 nodes.
  const double pi = 3.141592653589793;
  std::string text = "MESH2D\nE4Q 1 1 2 3 4\n";
  // The corners are listed counter-clockwise from the lower left one.
  const double px[4] = {-0.5, 0.5, 0.5, -0.5}, py[4] = {-0.5, -0.5, 0.5, 0.5};
  for (int k = 0; k < 4; ++k)
    text += "ND " + std::to_string(k + 1) + " " + std::to_string(px[k]) + " " + std::to_string(py[k]) + " 1\n";
  for (int k = 0; k < 20; ++k) {
    // The ring starts at -pi and advances 18 degrees per node, so nodes 0 to 5 of the ring span
    // the quarter that faces the lower left corner.
    const double a = -pi + k * pi / 10.0;
    text += "ND " + std::to_string(k + 5) + " " + std::to_string(5 * std::cos(a)) + " " + std::to_string(5 * std::sin(a)) +
            " 1\n";
  }
  // Ring positions count from 0 and wrap, so position 20 is node 5 again, behind the four nodes of
  // the square.
  auto ring = [](int k) { return 5 + k % 20; };
  // The square is element 1, and ++e numbers the triangles from 2 on.
  int e = 1;
  for (int c = 0; c < 4; ++c) {  // corner c + 1 fans over ring nodes 5c .. 5c + 5
    for (int f = 0; f < 5; ++f)
      text += "E3T " + std::to_string(++e) + " " + std::to_string(c + 1) + " " + std::to_string(ring(5 * c + f)) + " " +
              std::to_string(ring(5 * c + f + 1)) + "\n";
    // This triangle fills the gap between two fans: it joins the corner, the last ring node of its
    // fan and the next corner, and so shares a side with the square.
    text += "E3T " + std::to_string(++e) + " " + std::to_string(c + 1) + " " + std::to_string(ring(5 * c + 5)) + " " +
            std::to_string((c + 1) % 4 + 1) + "\n";
  }
  geo_def.grdfile = test_write("stencil.2dm", text);
  read_2dm();
  // Eight cells are just allowed, so the reader must accept the mesh.
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(geo_def.nncell(n), 8);
  // Empties the log, so that the comparison below sees only what geo_init_poly writes.
  test_take_log();
  geo_init_poly();
  // The 20 fan triangles touch the square at a corner only and would all belong to its stencil.
  // Twelve are kept and the run goes on with a warning.
  EXPECT_EQ(geo_def.ncext(1), 12);
  const std::string log = test_take_log();
  EXPECT_EQ(log, "\nWARNING: Reached limit for extended stencil\n  Cell: 1\n\n");
}

TEST_F(test_geo_mesh, nodes_out_of_order_still_get_their_values) {
  // Node 4 stands before node 3 in the file. Values go by id here, unlike in the fort.14 reader,
  // which goes by position.
  geo_def.grdfile = test_write("order.2dm", "MESH2D\nE3T 1 1 2 3\nE3T 2 1 3 4\nND 1 0 0 1\nND 2 1 0 2\n"
                                           "ND 4 0 1 4\nND 3 1 1 3\n");
  read_2dm();
  EXPECT_FLOAT_EQ(geo_def.xnode(4), 0.0f);
  EXPECT_FLOAT_EQ(geo_def.ynode(4), 1.0f);
  EXPECT_FLOAT_EQ(geo_def.zbnode(4), -4.0f);
  EXPECT_FLOAT_EQ(geo_def.xnode(3), 1.0f);
  EXPECT_FLOAT_EQ(geo_def.zbnode(3), -3.0f);
}

TEST_F(test_geo_mesh, dumps) {
  // The dump names are the path, the case name and a suffix joined together, so the path has to
  // end in a slash.
  zefrin_def.flowpath = dir_.string() + "/";
  zefrin_def.casename = "sq";
  geo_def.grdfile = test_write("square.2dm", test_square);
  geo_def.igridtype = gridtype_mesh;
  out_def.out_geometry = out_def.out_node2cell = out_def.out_cell2node = out_def.out_cell2cell = true;
  // Goes through the general entry points, which pick the mesh reader by igridtype, instead of
  // calling the mesh functions directly.
  geo_read_grid();
  geo_init();
  EXPECT_EQ(test_read(test_path("sq_node2cell.txt")),
            "j,(node2cell(i,j),i=1,nncell(j))\n"
            "     1       1       2       3       6\n"
            "     2       1       3       4\n"
            "     3       1       2       4       5\n"
            "     4       2       5       6\n");
  // Ghosts 3 to 6 are listed too, with two nodes each although they have a single side.
  EXPECT_EQ(test_read(test_path("sq_cell2node.txt")),
            "i,(cell2node(j,i),j=1,ncface(i))\n 1 1 2 3\n 2 1 3 4\n 3 1 2\n 4 2 3\n 5 3 4\n 6 4 1\n");
  EXPECT_EQ(test_read(test_path("sq_cell2cell.txt")),
            "i,(cell2cell(j,i),j=1,ncface(i))\n 1 3 4 2\n 2 1 5 6\n 3 1\n 4 1\n 5 2\n 6 2\n");
  const std::string geo = test_read(test_path("sq_geo.txt"));
  // Cuts out the first two lines. The numbers 6 and 3 are the cells with ghosts and the largest
  // number of sides.
  EXPECT_EQ(geo.substr(0, geo.find('\n', geo.find('\n', 0) + 1) + 1),
            " 6 3\n     i,       x,          y,        areap,   ncface\n");
  EXPECT_NE(geo.find("     1  6.6667E-01  3.3333E-01  5.0000E-01   3\n"), std::string::npos) << geo;
  // Face 1 of cell 1, the bottom side, toward ghost 3.
  EXPECT_NE(geo.find(std::string(8, ' ') + " 1" + "       3" + "  " + "   0.00000" + "  -1.00000" + "  1.0000E+00"),
            std::string::npos)
      << geo;
}

}  // namespace
}  // namespace zefrin
