// Face weights and face values on Cartesian, telescoping and mesh grids.
#include <cmath>

#include "test_interp_fixture.h"

namespace zefrin {
namespace {

using test_interp_face = test_interp;

TEST_F(test_interp_face, cartesian_weights_are_linear_interpolation) {
  // Columns of 10, 20 and 10 m: the east face of cell 1 lies a third of the way to cell 2's centre.
  test_cart_grid({10, 20, 10}, {10, 10});
  test_flow_flags();
  interp_init();
  const geo_def_t& g = geo_def;
  const array2<float>& w = interp_def.wface;
  EXPECT_FALSE(interp_def.wnode.allocated()) << "node weights only on meshes";
  EXPECT_FLOAT_EQ(w(2, 1), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(w(4, 2), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(w(1, 1), 0.5f);
  EXPECT_FLOAT_EQ(w(4, 1), 0.5f) << "a ghost copies its cell's size";
  for (int k = 1; k <= 4; ++k)
    for (int i = g.ncells + 1; i <= g.ncellsD; ++i) EXPECT_EQ(w(k, i), 0.0f);

  array1<float> phi("phi");
  test_field(phi, [](float x, float y) { return 3.0f * x - 2.0f * y + 1.0f; });
  array2<float> phik("phik");
  phik.allocate(g.nmaxfaces, g.ncellsD);
  interp_lib::interp_scal_cell2face(phi, 0, phik);
  // A linear field is exact at every face centre, interior or toward a ghost.
  for (int i = 1; i <= g.ncells; ++i)
    for (int k = 1; k <= 4; ++k) {
      const float xf = g.x(i) + g.rx(k, i), yf = g.y(i) + g.ry(k, i);
      EXPECT_NEAR(phik(k, i), 3.0f * xf - 2.0f * yf + 1.0f, 1e-4f) << "cell " << i << " face " << k;
    }
  EXPECT_FLOAT_EQ(phik(2, 1), phi(1) + (phi(2) - phi(1)) / 3.0f);
  EXPECT_EQ(phik(4, 2), phik(2, 1)) << "stored on both sides";
}

TEST_F(test_interp_face, modes_by_wetness) {
  // One row of three 10 m cells: 1 wet, 2 dry, 3 wet, values 1, 2, 4; the ghost west of cell 1 is dry.
  test_cart_grid({10, 10, 10}, {10});
  test_flow_flags();
  interp_init();
  const geo_def_t& g = geo_def;
  array1<float> phi("phi");
  phi.allocate(g.ncellsD);
  phi(1) = 1.0f, phi(2) = 2.0f, phi(3) = 4.0f;
  const int west_ghost = g.cell2cell(4, 1);
  phi(west_ghost) = 9.0f;
  flow_def.iwet(2) = 0;
  flow_def.iwet(west_ghost) = 0;
  array1<float> gx("gx"), gy("gy");
  gx.allocate(g.ncellsD);
  gy.allocate(g.ncellsD);
  // Reconstructions at the face between cells 1 and 2: 1 + 5 * 0.3 = 2.5 and 2 - 5 * (-0.1) = 2.5.
  gx(1) = 0.3f;
  gx(2) = -0.1f;

  struct mode_case {
    int mode;
    float face12, face23, face1w;
  };
  const mode_case cases[] = {
      {0, 1.5f, 3.0f, 5.0f},     // plain interpolation everywhere
      {1, 1.0f, 4.0f, 1.0f},     // the wet side's value
      {2, 1.5f, 3.0f, 1.0f},     // own value only toward a dry ghost
      {3, 0.0f, 0.0f, 0.0f},     // nothing across a dry side
      {-1, 2.5f, 4.0f, -0.5f},   // one side wet: its unclamped reconstruction
      {7, -5.0f, -5.0f, -5.0f},  // unknown mode: untouched
  };
  for (const mode_case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    array2<float> phik("phik");
    phik.allocate(g.nmaxfaces, g.ncellsD);
    phik.fill(-5.0f);
    interp_lib::interp_scal_cell2face(phi, c.mode, phik, gx, gy);
    EXPECT_FLOAT_EQ(phik(2, 1), c.face12);
    EXPECT_FLOAT_EQ(phik(2, 2), c.face23);
    EXPECT_FLOAT_EQ(phik(4, 1), c.face1w);
    EXPECT_EQ(phik(4, 2), phik(2, 1));
  }

  // Both sides wet: the reconstruction 2.5 is clamped to the larger cell value; both dry: the mean.
  flow_def.iwet(2) = 1;
  flow_def.iwet(3) = 0;
  array2<float> phik("phik");
  phik.allocate(g.nmaxfaces, g.ncellsD);
  interp_lib::interp_scal_cell2face(phi, -1, phik, gx, gy);
  EXPECT_FLOAT_EQ(phik(2, 1), 2.0f);
  flow_def.iwet(1) = 0;
  flow_def.iwet(2) = 0;
  interp_lib::interp_scal_cell2face(phi, 1, phik);
  EXPECT_FLOAT_EQ(phik(2, 2), 3.0f);
  interp_lib::interp_scal_cell2face(phi, -1, phik, gx, gy);
  EXPECT_FLOAT_EQ(phik(2, 1), 1.5f);
}

// The telescoping grid of the grid tests: 20 m cells B (2), I (7) beside 10 m cells D (4), E (5).
const char* const test_tel_text =
    "t\n0 0 0 9\n"
    "1 10 10 20 20  3 0  2 0  0 0  0 0  2.0\n"
    "2 30 10 20 20  4 5  8 0  0 0  1 0  3.0\n"
    "3 10 30 20 20  0 0  6 4  0 1  0 0  2.5\n"
    "4 25 25 10 10  6 0  5 0  2 0  3 0  4.0\n"
    "5 35 25 10 10  7 0  9 0  2 0  4 0  4.5\n"
    "6 25 35 10 10  0 0  7 0  4 0  3 0  5.0\n"
    "7 35 35 10 10  0 0  9 0  5 0  6 0  -999\n"
    "8 50 10 20 20  9 0  0 0  0 0  2 0  -999\n"
    "9 50 30 20 20  0 0  0 0  8 0  5 7  6.0\n";

TEST_F(test_interp_face, joint_faces_and_their_skewness_correction) {
  test_load_tel(dir_, test_tel_text);
  test_flow_flags(true);
  interp_init();
  const geo_def_t& g = geo_def;
  const array2<float>& w = interp_def.wface;
  // B's north face to D: D's centre is 5 m from the face, B's 10 m.
  EXPECT_FLOAT_EQ(w(1, 2), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(w(3, 4), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(w(2, 5), 1.0f / 3.0f);  // E's east face to I
  EXPECT_FLOAT_EQ(w(4, 7), 2.0f / 3.0f);

  array1<float> phi("phi"), gx("gx"), gy("gy");
  test_field(phi, [](float x, float y) { return x + 3.0f * y; });
  gx.allocate(g.ncellsD);
  gy.allocate(g.ncellsD);
  gx.fill(1.0f);
  gy.fill(3.0f);
  array2<float> plain("plain"), corrected("corrected");
  plain.allocate(g.nmaxfaces, g.ncellsD);
  corrected.allocate(g.nmaxfaces, g.ncellsD);
  interp_lib::interp_scal_cell2face(phi, 0, plain);
  interp_lib::interp_scal_cell2face(phi, 0, corrected, gx, gy);
  // North face of B (owner, in-face direction x): w rpx(D) gx(D) + (1 - w) rpx(B) gx(B) = 2/3*5 - 1/3*5.
  const float vp = 2.0f / 3.0f * phi(4) + 1.0f / 3.0f * phi(2);
  EXPECT_FLOAT_EQ(plain(1, 2), vp);
  EXPECT_FLOAT_EQ(corrected(1, 2), vp + 5.0f / 3.0f);
  EXPECT_EQ(corrected(3, 4), corrected(1, 2));
  // East face of E (owner, in-face direction y): 1/3*rpy(I)*3 + 2/3*rpy(E)*3 = 1/3*(-5)*3 + 2/3*5*3.
  EXPECT_FLOAT_EQ(corrected(2, 5), plain(2, 5) + 5.0f);
  // The plain face between two cells of one size is not touched.
  EXPECT_FLOAT_EQ(corrected(2, 1), plain(2, 1));
  // A correction beyond the two cell values is clamped.
  gx.fill(100.0f);
  interp_lib::interp_scal_cell2face(phi, 0, corrected, gx, gy);
  EXPECT_FLOAT_EQ(corrected(1, 2), std::max(phi(2), phi(4)));
  // Without the correction switch the face values are those of the mode.
  flow_def.skewcor = false;
  interp_lib::interp_scal_cell2face(phi, 0, corrected, gx, gy);
  for (int i = 1; i <= g.ncells; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) EXPECT_EQ(corrected(k, i), plain(k, i));
}

TEST_F(test_interp_face, mesh_faces_reproduce_a_linear_field) {
  test_mesh_grid(test_mixed_2dm);
  const geo_def_t& g = geo_def;
  const array2<float>& w = interp_def.wface;
  // Cell 1's face to the quadrilateral (the line x = 2): centroids 2/3 and 4/3 from it.
  EXPECT_FLOAT_EQ(w(2, 1), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(w(4, 3), 2.0f / 3.0f);
  for (int i = 1; i <= g.ncellsD; ++i)
    for (int k = 1; k <= g.ncface(i); ++k)
      EXPECT_NEAR(w(k, i) + w(g.face2face(k, i), g.cell2cell(k, i)), 1.0f, 1e-6f) << i << " " << k;

  auto f = [](float x, float y) { return 2.0f * x - y + 0.5f; };
  array1<float> phi("phi"), gx("gx"), gy("gy");
  test_field(phi, f);
  gx.allocate(g.ncellsD);
  gy.allocate(g.ncellsD);
  gx.fill(2.0f);
  gy.fill(-1.0f);
  array2<float> phik("phik");
  phik.allocate(g.nmaxfaces, g.ncellsD);
  interp_lib::interp_scal_cell2face(phi, 0, phik, gx, gy);
  // With the in-face correction the value at the midpoint of every interior face is exact.
  for (int i = 1; i <= g.ncells; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) {
      if (g.cell2cell(k, i) > g.ncells) continue;
      const float xm = g.x(i) + g.rx(k, i), ym = g.y(i) + g.ry(k, i);
      EXPECT_NEAR(phik(k, i), f(xm, ym), 1e-5f) << "cell " << i << " face " << k;
    }
  // One side dry: the wet side's unclamped reconstruction at the midpoint added to the plain value.
  array2<float> plain("plain");
  plain.allocate(g.nmaxfaces, g.ncellsD);
  interp_lib::interp_scal_cell2face(phi, 0, plain);
  flow_def.iwet(3) = 0;
  interp_lib::interp_scal_cell2face(phi, 0, phik, gx, gy);
  EXPECT_FLOAT_EQ(phik(2, 1), plain(2, 1) + g.rx(2, 1) * 2.0f - g.ry(2, 1));
  flow_def.iwet(1) = 0;
  interp_lib::interp_scal_cell2face(phi, 0, phik, gx, gy);
  EXPECT_FLOAT_EQ(phik(2, 1), plain(2, 1)) << "neither side wet";
}

TEST_F(test_interp_face, face_values_and_green_gauss_gradient) {
  test_cart_grid({10, 10, 10, 10}, {5, 5, 5});
  test_flow_flags();
  interp_init();
  const geo_def_t& g = geo_def;
  array1<float> phi("phi"), gx("gx"), gy("gy");
  test_field(phi, [](float x, float y) { return 0.5f * x + 2.0f * y; });
  gx.allocate(g.ncellsD);
  gy.allocate(g.ncellsD);
  array2<float> phik("phik");
  phik.allocate(g.nmaxfaces, g.ncellsD);
  interp2facegrad(phi, gx, gy, phik);
  // Ghosts carry the linear field too, so every cell's Green-Gauss gradient is the field's slope.
  for (int i = 1; i <= g.ncells; ++i) {
    EXPECT_NEAR(gx(i), 0.5f, 1e-5f);
    EXPECT_NEAR(gy(i), 2.0f, 1e-5f);
  }
  // Across a dry neighbour the face takes the cell's own value.
  flow_def.iwet(2) = 0;
  interp2facegrad(phi, gx, gy, phik);
  EXPECT_FLOAT_EQ(phik(2, 1), phi(1));
  EXPECT_FLOAT_EQ(phik(4, 2), phi(1));
  EXPECT_FLOAT_EQ(phik(4, 3), 0.5f * (phi(2) + phi(3)));
}

}  // namespace
}  // namespace zefrin
