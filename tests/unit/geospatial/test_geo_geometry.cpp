// Face geometry of Cartesian grids, computed here from the column and row edges alone.
#include <cmath>

#include "geospatial/geo_views.h"
#include "test_geo_fixture.h"

namespace zefrin {
namespace {

using test_geo_geometry = test_geo;

// Edges of a stretched grid and the independent geometry of its faces.
struct test_stretched {
  std::vector<float> wx{3, 5, 8, 13}, wy{2, 4, 7};
  std::vector<std::string> map{"....", "..#.", "...."};
  float edge(const std::vector<float>& w, int i) const {  // far edge of column/row i, 0 for i = 0
    float s = 0.0f;
    for (int k = 0; k < i; ++k) s += w[static_cast<std::size_t>(k)];
    return s;
  }
  float centre(const std::vector<float>& w, int i) const {
    return edge(w, i - 1) + w[static_cast<std::size_t>(i - 1)] / 2.0f;
  }
};

TEST_F(test_geo_geometry, stretched_grid_faces_match_the_edges) {
  const test_stretched s;
  test_cart_grid(s.wx, s.wy, s.map);
  const geo_def_t& g = geo_def;
  const int ni = 4, nj = 3;
  auto is_active = [&](int i, int j) {
    return i >= 1 && i <= ni && j >= 1 && j <= nj &&
           s.map[static_cast<std::size_t>(nj - j)][static_cast<std::size_t>(i - 1)] == '.';
  };
  const int di[] = {0, 1, 0, -1}, dj[] = {1, 0, -1, 0};
  const float nx[] = {0, 1, 0, -1}, ny[] = {1, 0, -1, 0};

  // The products of the normal with the face length and centre distance, and the centre distances, are
  // formed when read, not kept.
  for (const array2<float>* a : {&g.dsx, &g.dsy, &g.dnx, &g.dny, &g.dc, &g.rnx, &g.rny}) EXPECT_FALSE(a->allocated());
  double total_area = 0.0;
  for (int m = 1; m <= g.ncells; ++m) {
    const int i = g.icell(m), j = g.jcell(m);
    const float wx = s.wx[static_cast<std::size_t>(i - 1)], wy = s.wy[static_cast<std::size_t>(j - 1)];
    EXPECT_FLOAT_EQ(g.areap(m), wx * wy);
    total_area += static_cast<double>(wx * wy);
    EXPECT_FLOAT_EQ(g.x(m), s.centre(s.wx, i));
    EXPECT_FLOAT_EQ(g.y(m), s.centre(s.wy, j));
    for (int f = 1; f <= 4; ++f) {
      const int ii = i + di[f - 1], jj = j + dj[f - 1];
      const bool across_active = is_active(ii, jj);
      // The neighbour's size along the normal: its own column/row, or the cell's size for a ghost.
      float wn = (f == 2 || f == 4) ? wx : wy;
      if (across_active)
        wn = (f == 2 || f == 4) ? s.wx[static_cast<std::size_t>(ii - 1)] : s.wy[static_cast<std::size_t>(jj - 1)];
      const float own = (f == 2 || f == 4) ? wx : wy;
      const float along = (f == 2 || f == 4) ? wy : wx;
      const float dist = (own + wn) / 2.0f;
      SCOPED_TRACE("cell " + std::to_string(m) + " face " + std::to_string(f));
      EXPECT_FLOAT_EQ(g.ds(f, m), along);
      EXPECT_EQ(g.fnx(f, m), nx[f - 1]);
      EXPECT_EQ(g.fny(f, m), ny[f - 1]);
      EXPECT_FLOAT_EQ(g.dn(f, m), dist);
      EXPECT_FLOAT_EQ(g.centre_distance(f, m), dist);
      EXPECT_FLOAT_EQ(g.dsxy(f, m), along / dist);
      EXPECT_FLOAT_EQ(g.face_dsx(f, m), nx[f - 1] * along);
      EXPECT_FLOAT_EQ(g.face_dsy(f, m), ny[f - 1] * along);
      EXPECT_FLOAT_EQ(g.face_dnx(f, m), nx[f - 1] * dist);
      EXPECT_FLOAT_EQ(g.face_dny(f, m), ny[f - 1] * dist);
      EXPECT_FLOAT_EQ(g.rx(f, m), nx[f - 1] * wx / 2.0f);
      EXPECT_FLOAT_EQ(g.ry(f, m), ny[f - 1] * wy / 2.0f);
      EXPECT_EQ(g.rpx(f, m), 0.0f);
      EXPECT_EQ(g.rpy(f, m), 0.0f);
      // The face seen from the other side.
      const int nb = g.cell2cell(f, m);
      EXPECT_EQ(g.cell2cell(g.face2face(f, m), nb), m);
    }
  }
  EXPECT_FLOAT_EQ(g.areaavg, static_cast<float>(total_area / g.ncells));
  EXPECT_FLOAT_EQ(g.areamin, 3.0f * 2.0f);
  EXPECT_FLOAT_EQ(g.areamax, 13.0f * 7.0f);
  // Ghosts have their active cell's area.
  for (int m = g.ncells + 1; m <= g.ncellsD; ++m) EXPECT_FLOAT_EQ(g.areap(m), g.dx(m) * g.dy(m));

  // Neighbours share their size along the face, so a Cartesian grid has no joint cells.
  EXPECT_EQ(g.njointcells, 0);
  ASSERT_EQ(g.nsimplecells, g.ncells);
  for (int m = 1; m <= g.ncells; ++m) EXPECT_EQ(g.isimple(m), m);
}

TEST_F(test_geo_geometry, every_face_has_one_owner) {
  const test_stretched s;
  test_cart_grid(s.wx, s.wy, s.map);
  const geo_def_t& g = geo_def;
  // Count how often each face (cell, slot) is listed, from either side.
  array2<int> listed("listed");
  listed.allocate(4, g.ncellsD);
  for (int m = 1; m <= g.ncells; ++m) {
    EXPECT_EQ(g.nxyface(m), g.nxface(m) + g.nyface(m));
    int prev = 0;
    for (int n = 1; n <= g.nxyface(m); ++n) {
      const int k = g.kxyface(n, m);
      EXPECT_GT(k, prev);  // increasing slots
      prev = k;
      const int nb = g.cell2cell(k, m);
      EXPECT_TRUE(nb > g.ncells || nb > m) << "a face between active cells belongs to the lower id";
      ++listed(k, m);
      if (nb <= g.ncells) ++listed(g.face2face(k, m), nb);
    }
    for (int n = 1; n <= g.nxface(m); ++n) {
      const int d = g.facedir(g.kxface(n, m), m);
      EXPECT_TRUE(d == 2 || d == 4);
    }
    for (int n = 1; n <= g.nyface(m); ++n) {
      const int d = g.facedir(g.kyface(n, m), m);
      EXPECT_TRUE(d == 1 || d == 3);
    }
  }
  for (int m = 1; m <= g.ncells; ++m)
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(listed(k, m), 1) << "cell " << m << " slot " << k;
  for (int m = g.ncells + 1; m <= g.ncellsD; ++m) EXPECT_EQ(g.nxyface(m), 0);
}

TEST_F(test_geo_geometry, face_tables_read_the_entry_their_arrays_hold) {
  const test_stretched s;
  test_cart_grid(s.wx, s.wy, s.map);
  const geo_def_t& g = geo_def;
  const face_shape fs;
  const face_table ds(g.ds, fs);
  const face_table c2c(g.cell2cell, fs);
  for (int i = 1; i <= g.ncellsD; ++i)
    for (int k = 1; k <= g.nmaxfaces; ++k) {
      EXPECT_EQ(ds[fs(k, i)], g.ds(k, i)) << "cell " << i << " slot " << k;
      EXPECT_EQ(c2c[fs(k, i)], g.cell2cell(k, i)) << "cell " << i << " slot " << k;
    }
  // Only an array of the face arrays' shape makes a table.
  array2<float> other("other");
  other.allocate(g.nmaxfaces + 1, g.ncellsD);
  EXPECT_THROW(face_table(other, fs), std::out_of_range);
  other.allocate(bounds(0, g.nmaxfaces - 1), g.ncellsD);
  EXPECT_THROW(face_table(other, fs), std::out_of_range);
}

TEST_F(test_geo_geometry, projected_centres_and_projection_texts) {
  geo_def.gridangle = 90.0f;  // a card angle of 270
  geo_def.xorigin = 1000.0f;
  geo_def.yorigin = 2000.0f;
  geo_def.gridproj.hdatum = hdatum_nad83;
  geo_def.gridproj.hsystem = hsystem_utm;
  geo_def.gridproj.hzone = 17;
  geo_def.gridproj.vdatum = vdatum_navd88;
  test_cart_grid({20, 20}, {10});
  const geo_def_t& g = geo_def;
  // Local (10, 5) of cell 1 lies at (1000 - 5, 2000 + 10).
  EXPECT_NEAR(g.xglob(1), 995.0f, 1e-3f);
  EXPECT_NEAR(g.yglob(1), 2010.0f, 1e-3f);
  EXPECT_EQ(g.hprojtext, "\"NAD83, UTM, ZONE   17, METERS\"");
  EXPECT_EQ(g.vprojtext, "\"NAVD88, METERS\"");
  EXPECT_TRUE(g.dzbx.allocated());
  EXPECT_EQ(g.dzbx.size(), g.ncellsD);
}

TEST_F(test_geo_geometry, horizontal_units_other_than_meters_stop_the_run) {
  geo_def.gridproj.hunits = hunits_feet;  // FEET
  test_cart_grid({1, 1}, {1}, {}, false);
  EXPECT_EQ(test_error_of([] { geo_init_cart(); }), "\nERROR: Input horizontal units must be meters\n");
  EXPECT_FALSE(geo_def.areap.allocated());
}

// A refined side: a 20 m cell with two 10 m cells on its north side, numbered as the telescoping reader
// numbers faces (both north faces first). The geometry builder serves such grids unchanged.
// Built by hand, not through the test-grid builder: it tests the geometry builder alone, on a record whose
// face and ghost numbering the test fixes itself.
TEST_F(test_geo_geometry, refined_side_faces) {
  geo_def_t& g = geo_def;
  g.igridtype = gridtype_tel;
  g.nmaxfaces = 6;
  g.nmaxdirfaces = 4;
  g.ncells = 3;
  g.ncellsD = 3 + 7;
  const int nd = g.ncellsD;
  g.x.allocate(nd);
  g.y.allocate(nd);
  g.dx.allocate(nd);
  g.dy.allocate(nd);
  g.ncface.allocate(nd);
  g.cell2cell.allocate(6, nd);
  g.facedir.allocate(6, nd);
  g.active2full.allocate(nd);
  auto cell = [&](int m, float x, float y, float d) {
    g.x(m) = x;
    g.y(m) = y;
    g.dx(m) = d;
    g.dy(m) = d;
    g.ncface(m) = 4;
    g.active2full(m) = m;
  };
  cell(1, 10, 10, 20);
  cell(2, 5, 25, 10);
  cell(3, 15, 25, 10);
  int ghost = 3;
  // Faces in side order; 0 across means a new ghost one cell size away on that side.
  auto faces = [&](int m, std::vector<std::pair<int, int>> list) {
    g.ncface(m) = static_cast<int>(list.size());
    int k = 0;
    for (auto [side, nb] : list) {
      ++k;
      g.facedir(k, m) = side;
      if (nb == 0) {
        nb = ++ghost;
        const float sx[] = {0, 1, 0, -1}, sy[] = {1, 0, -1, 0};
        cell(nb, g.x(m) + sx[side - 1] * g.dx(m), g.y(m) + sy[side - 1] * g.dy(m), g.dx(m));
        g.cell2cell(g.oppdir(side), nb) = m;
      }
      g.cell2cell(k, m) = nb;
    }
  };
  faces(1, {{1, 2}, {1, 3}, {2, 0}, {3, 0}, {4, 0}});
  faces(2, {{1, 0}, {2, 3}, {3, 1}, {4, 0}});
  faces(3, {{1, 0}, {2, 0}, {3, 1}, {4, 2}});
  ASSERT_EQ(ghost, nd);
  geo_init_cart();

  for (int k = 1; k <= 2; ++k) {
    EXPECT_FLOAT_EQ(g.ds(k, 1), 10.0f);
    EXPECT_FLOAT_EQ(g.dn(k, 1), 15.0f);
    EXPECT_FLOAT_EQ(g.ry(k, 1), 10.0f);
  }
  EXPECT_FLOAT_EQ(g.rx(1, 1), -5.0f);
  EXPECT_FLOAT_EQ(g.rx(2, 1), 5.0f);
  EXPECT_FLOAT_EQ(g.rpx(1, 1), -5.0f);
  EXPECT_FLOAT_EQ(g.rpx(2, 1), 5.0f);
  // Each small cell's south face back to the big one.
  EXPECT_EQ(g.face2face(3, 2), 1);
  EXPECT_EQ(g.face2face(3, 3), 2);
  EXPECT_FLOAT_EQ(g.ds(3, 2), 10.0f);
  EXPECT_FLOAT_EQ(g.dn(3, 2), 15.0f);
  EXPECT_FLOAT_EQ(g.rx(3, 3), -5.0f);
  EXPECT_EQ(g.njointcells, 3);
  EXPECT_EQ(g.nsimplecells, 0);
  // Cell 1 owns all five of its faces: the two north faces and the south face y-normal, east and west
  // x-normal.
  EXPECT_EQ(g.nxyface(1), 5);
  EXPECT_EQ(g.nyface(1), 3);
  EXPECT_EQ(g.nxface(1), 2);
  EXPECT_EQ(g.nxyface(2), 3);  // not its south face
  EXPECT_EQ(g.nxyface(3), 2);  // only its ghost faces
}

}  // namespace
}  // namespace zefrin
