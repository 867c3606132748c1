// Node weights and the conversions between mesh nodes, cells and faces.
#include <cmath>

#include "test_interp_fixture.h"

namespace zefrin {
namespace {

using test_interp_node = test_interp;

// Cells around the nodes of the mixed mesh (ghosts 4..9 behind its six edge faces):
//   node 1: 1 2 4 6   node 2: 1 3 4 7   node 3: 1 2 3 5 9   node 4: 2 5 6   node 5: 3 7 8   node 6: 3 8 9
// Cell areas 2, 2 and 6; centroids (4/3, 2/3), (2/3, 4/3), (10/3, 4/3).

TEST_F(test_interp_node, inverse_area_weights_and_cell_to_node) {
  test_mesh_grid(test_mixed_2dm);
  const geo_def_t& g = geo_def;
  const array2<float>& w = interp_def.wnode;
  ASSERT_TRUE(w.allocated());
  EXPECT_EQ(w.size(1), 8);
  EXPECT_EQ(w.size(2), 6);
  EXPECT_FLOAT_EQ(w(1, 2), 0.75f);  // cell 1 at node 2
  EXPECT_FLOAT_EQ(w(2, 2), 0.25f);  // cell 3
  EXPECT_EQ(w(3, 2), 0.0f);         // ghosts weigh nothing
  EXPECT_FLOAT_EQ(w(1, 3), 3.0f / 7.0f);
  EXPECT_FLOAT_EQ(w(3, 3), 1.0f / 7.0f);
  for (int j = 1; j <= g.nnodes; ++j) {
    float s = 0.0f;
    for (int k = 1; k <= g.nmaxnodecells; ++k) s += w(k, j);
    EXPECT_NEAR(s, 1.0f, 1e-6f) << "node " << j;
  }

  array1<float> phi("phi"), node("node");
  phi.allocate(g.ncellsD);
  for (int i = 1; i <= g.ncellsD; ++i) phi(i) = 10.0f * static_cast<float>(i);
  node.allocate(g.nnodes);
  interp_lib::interp_scal_cell2node(phi, node, 1);
  EXPECT_FLOAT_EQ(node(3), (3.0f * 10 + 3.0f * 20 + 30) / 7.0f);
  EXPECT_FLOAT_EQ(node(5), 30.0f);
  // Wet cells only: the dry quadrilateral drops out, and a node with no wet cell gets the null value.
  flow_def.iwet(3) = 0;
  interp_lib::interp_scal_cell2node(phi, node, 0);
  EXPECT_FLOAT_EQ(node(3), 15.0f);
  EXPECT_FLOAT_EQ(node(5), -999.0f);
  interp_lib::interp_scal_cell2node(phi, node, 1);
  EXPECT_FLOAT_EQ(node(5), 30.0f) << "mode 1 ignores wetness";

  array1<float> u("u"), v("v");
  u.allocate(g.ncellsD);
  v.allocate(g.ncellsD);
  for (int i = 1; i <= g.ncellsD; ++i) u(i) = phi(i), v(i) = -phi(i);
  array2<float> vec("vec");
  vec.allocate(2, g.nnodes);
  interp_lib::interp_vec_cell2node(u, v, vec, 0);
  EXPECT_FLOAT_EQ(vec(1, 3), 15.0f);
  EXPECT_FLOAT_EQ(vec(2, 3), -15.0f);
  EXPECT_FLOAT_EQ(vec(1, 6), -999.0f);
  EXPECT_FLOAT_EQ(vec(2, 6), -999.0f);
}

TEST_F(test_interp_node, node_to_cell_and_face) {
  test_mesh_grid(test_mixed_2dm);
  const geo_def_t& g = geo_def;
  array1<float> node("node"), phi("phi");
  node.allocate(g.nnodes);
  for (int j = 1; j <= g.nnodes; ++j) node(j) = static_cast<float>(j);
  phi.allocate(g.ncellsD);
  phi.fill(-1.0f);
  interp_lib::interp_scal_node2cell(node, phi);
  EXPECT_FLOAT_EQ(phi(1), 2.0f);
  EXPECT_FLOAT_EQ(phi(2), 8.0f / 3.0f);
  EXPECT_FLOAT_EQ(phi(3), 4.0f);
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) EXPECT_EQ(phi(i), -1.0f) << "ghosts untouched";

  array2<float> vnode("vnode");
  vnode.allocate(2, g.nnodes);
  for (int j = 1; j <= g.nnodes; ++j) vnode(1, j) = static_cast<float>(j), vnode(2, j) = 2.0f * static_cast<float>(j);
  array1<float> u("u"), v("v");
  u.allocate(g.ncellsD);
  v.allocate(g.ncellsD);
  interp_lib::interp_vec_node2cell(vnode, u, v);
  EXPECT_FLOAT_EQ(u(3), 4.0f);
  EXPECT_FLOAT_EQ(v(3), 8.0f);

  array2<float> phik("phik");
  phik.allocate(g.nmaxfaces, g.ncellsD);
  interp_lib::interp_scal_node2face(node, phik);
  EXPECT_FLOAT_EQ(phik(2, 3), 5.5f);  // the quadrilateral's side from node 5 to node 6
  EXPECT_FLOAT_EQ(phik(4, 3), 2.5f);  // and from node 3 back to node 2
}

TEST_F(test_interp_node, distance_and_least_squares_weights) {
  test_mesh_grid(test_mixed_2dm);
  const geo_def_t& g = geo_def;
  array2<float> w("w");
  w.allocate(g.nmaxnodecells, g.nnodes);
  interp_lib::interp_coef_cell2node_invdist(g.nnodes, g.nncell, g.nmaxnodecells, g.node2cell, g.xnode, g.ynode,
                                            g.ncells, g.ncellsD, g.x, g.y, 2.0f, w);
  EXPECT_FLOAT_EQ(w(1, 1), 0.5f);  // both centroids of node 1 lie sqrt(20)/3 away
  EXPECT_FLOAT_EQ(w(2, 1), 0.5f);
  EXPECT_FLOAT_EQ(w(1, 2), 0.8f);  // node 2: squared distances 8/9 and 32/9
  EXPECT_FLOAT_EQ(w(2, 2), 0.2f);

  // A cell centre on the node takes the whole weight.
  array1<float> x("x"), y("y");
  x.allocate(g.ncellsD);
  y.allocate(g.ncellsD);
  x = g.x;
  y = g.y;
  x(3) = 2.0f;
  y(3) = 2.0f;
  interp_lib::interp_coef_cell2node_invdist(g.nnodes, g.nncell, g.nmaxnodecells, g.node2cell, g.xnode, g.ynode,
                                            g.ncells, g.ncellsD, x, y, 2.0f, w);
  EXPECT_EQ((std::vector<float>{w(1, 3), w(2, 3), w(3, 3)}), (std::vector<float>{0.0f, 0.0f, 1.0f}));

  // Pseudo-Laplacian weights give a linear field's value exactly at a node with three cells around it;
  // with fewer cells the weights are equal.
  interp_lib::interp_coef_cell2node_lstsqrs(g.nnodes, g.nncell, g.nmaxnodecells, g.node2cell, g.xnode, g.ynode,
                                            g.ncells, g.ncellsD, g.x, g.y, w);
  auto f = [](float xx, float yy) { return 2.0f * xx - yy + 0.5f; };
  float s = 0.0f, sum_w = 0.0f;
  for (int k = 1; k <= g.nncell(3); ++k) {
    const int m = g.node2cell(k, 3);
    if (m <= g.ncells) s += w(k, 3) * f(g.x(m), g.y(m));
    sum_w += w(k, 3);
  }
  EXPECT_NEAR(sum_w, 1.0f, 1e-6f);
  EXPECT_NEAR(s, f(2.0f, 2.0f), 1e-5f);
  EXPECT_FLOAT_EQ(w(1, 1), 0.5f);
  EXPECT_FLOAT_EQ(w(2, 1), 0.5f);
  EXPECT_FLOAT_EQ(w(1, 5), 1.0f);
}

}  // namespace
}  // namespace zefrin
