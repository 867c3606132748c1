// Structures in the sediment step: the bed change at structure cells, the sediment carried through gates,
// weirs and culverts, and the gate bottoms as a hard bottom. Expected values are worked out by hand here.
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "test_struct_fixture.h"

namespace zefrin {
namespace {

constexpr int east = 2, west = 4;  // face slots of a Cartesian cell

class test_struct_sed : public test_struct {
 protected:
  // Cells 1..n west to east of 10 m, bed -1 m, with the structure cards given, through run set-up.
  void test_row(int n, const std::string& cards) {
    test_grid_file(n, 1, [](int, int) { return -1.0; });
    ASSERT_FALSE(test_prestart(cards)) << console_;
    const int nd = geo_def.ncellsD;
    for (array2<float>* a : {&ctk_, &rsk_}) a->allocate(nd, 1);
    for (array1<float>* a : {&su_, &sp_}) a->allocate(nd);
    acoef_.allocate(geo_def.nmaxfaces, nd);
    acoef_.fill(2.0f);
  }
  void ctk() { struct_ctk(1, ctk_, rsk_, su_, sp_, acoef_); }
  array2<float> ctk_{"ctk"}, rsk_{"rsk"}, acoef_{"acoef"};
  array1<float> su_{"su"}, sp_{"sp"};
};

// Gate at cell 2 (sea side east, bottom -1 m, always open), weir at cell 4 (sea side east), rubble mound of
// porosity 0.4 at cell 6.
const char* gate = "TIDE_GATE 1 1 2 1.0 2 0.6 0.6 0.5 -1.0 1\nTIDE_GATE_OPERATION_SCHEDULE 4 0\n";
const std::string three_kinds = std::string(gate) +
    "WEIR 1 1 4 1.0 2 1 0.5 0.5 -0.5 1\nRUBBLE_MOUND 1 1 6 0.5 0.4 2\n";

TEST_F(test_struct_sed, bed_change_at_structure_cells) {
  test_row(7, three_kinds);
  struct_def.tgopen(1) = 0;  // a closed gate holds its bed too
  const int nd = geo_def.ncellsD;
  array1<float> dzb("dzb");
  array2<float> dzbk("dzbk");
  dzb.allocate(nd);
  dzbk.allocate(nd, 2);
  auto fill = [&] {
    dzb.fill(0.01f);
    dzbk.fill(0.005f);
  };
  // One class: only dzb; the per-class change is left alone.
  fill();
  struct_dzb(dzb, dzbk, 1);
  const std::vector<float> one = {0.01f, 0.0f, 0.01f, 0.0f, 0.01f, 0.025f, 0.01f};
  for (int c = 1; c <= 7; ++c) {
    EXPECT_FLOAT_EQ(dzb(c), one[c - 1]) << c;
    EXPECT_EQ(dzbk(c, 1), 0.005f) << c;
  }
  // Two classes: each class the same way.
  fill();
  struct_dzb(dzb, dzbk, 2);
  for (int c = 1; c <= 7; ++c)
    for (int ks = 1; ks <= 2; ++ks) EXPECT_FLOAT_EQ(dzbk(c, ks), one[c - 1] / 2.0f) << c << " " << ks;
  // What a bed rise holds of sand and a water column of water: nothing of sand under the gate and the
  // weir, which hold the bed, the pores of the mound's rock (both), all elsewhere.
  array1<float> bed("bed"), water("water");
  bed.allocate(geo_def.ncells);
  water.allocate(geo_def.ncells);
  struct_bed_share(bed, water);
  const std::vector<float> sand = {1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.4f, 1.0f};
  for (int c = 1; c <= 7; ++c) {
    EXPECT_EQ(bed(c), sand[c - 1]) << c;
    EXPECT_EQ(water(c), c == 6 ? 0.4f : 1.0f) << c;
  }
}

TEST_F(test_struct_sed, gate_bottom_bounds_the_hard_bottom) {
  test_row(3, gate);  // gate bottom -1 m at cell 2
  array1<float> hard("hard");
  hard.allocate(geo_def.ncellsD);
  const struct {
    float before, after;
  } cases[] = {{-0.5f, -0.5f}, {-2.0f, -1.0f}, {-999.0f, -1.0f}};
  for (const auto& c : cases) {
    hard.fill(-3.0f);
    hard(2) = c.before;
    struct_hardzb(hard);
    EXPECT_EQ(hard(2), c.after) << c.before;
    EXPECT_EQ(hard(1), -3.0f);
    EXPECT_EQ(hard(3), -3.0f);
  }
}

// Open gate, q = 0.1 m^2/s over faces of 10 m: the bay cell (C 2, r 0.6) gives, the sea cell receives the
// bay side's mean load times its suspended fraction, 10 * 0.1 * 2 * 0.6; the giving cell gets back the held
// part, 0.4 * 0.1 * 10 * 2, and no diagonal term. The other way round the roles swap.
TEST_F(test_struct_sed, open_gate_carries_the_suspended_load_downstream) {
  test_row(3, gate);
  ctk_(1, 1) = 2.0f, rsk_(1, 1) = 0.6f;
  ctk_(3, 1) = 1.0f, rsk_(3, 1) = 0.3f;
  struct_def.tgopen(1) = 1;
  struct_def.tgq(1) = 0.1f;
  ctk();
  EXPECT_FLOAT_EQ(su_(3), 1.2f);
  EXPECT_FLOAT_EQ(sp_(3), -1.0f);
  EXPECT_FLOAT_EQ(su_(1), 0.8f);
  EXPECT_EQ(sp_(1), 0.0f);
  EXPECT_EQ(acoef_(east, 1), 0.0f);
  EXPECT_EQ(acoef_(west, 3), 0.0f);
  EXPECT_EQ(acoef_(east, 3), 2.0f);

  su_.fill(0.0f), sp_.fill(0.0f);
  struct_def.tgq(1) = -0.1f;
  ctk();
  EXPECT_FLOAT_EQ(su_(1), 0.3f);
  EXPECT_FLOAT_EQ(sp_(1), -1.0f);
  EXPECT_FLOAT_EQ(su_(3), 0.7f);
  EXPECT_EQ(sp_(3), 0.0f);

  // No load on the bay side: no suspended fraction (the guard) and nothing passes.
  su_.fill(0.0f), sp_.fill(0.0f);
  struct_def.tgq(1) = 0.1f;
  ctk_(1, 1) = 0.0f;
  ctk();
  EXPECT_EQ(su_(3), 0.0f);
  EXPECT_EQ(su_(1), 0.0f);
  EXPECT_FLOAT_EQ(sp_(3), -1.0f);
}

TEST_F(test_struct_sed, closed_gate_method_2_weir_and_still_culvert_add_nothing) {
  const std::string culvert = "CULVERT 1 1 3 2 0 1.0 1.0 -3.0 -3.0 20.0 0.5 0.5 0.5 0.5 0.04 0.02 0.0 0.0\n";
  for (const std::string& cards : {std::string(gate) + culvert, std::string("NARROW_CHANNELS ON\nWEIR 1 1 2 1.0 2 1 0.5 0.5 -0.5 2\n")}) {
    test_reset();
    test_row(3, cards);
    for (int i = 1; i <= geo_def.ncellsD; ++i) ctk_(i, 1) = 1.0f + i, rsk_(i, 1) = 0.5f;
    if (struct_def.ntidegate > 0) {
      struct_def.tgopen(1) = 0;
      struct_def.tgq(1) = 0.3f;
    }
    if (struct_def.nweir > 0) struct_def.wrq(1) = 0.3f;
    if (struct_def.nculvert > 0) struct_def.cvq(1) = 0.0f;
    su_.fill(0.5f), sp_.fill(-0.5f);
    ctk();
    for (int i = 1; i <= geo_def.ncellsD; ++i) {
      EXPECT_EQ(su_(i), 0.5f) << i;
      EXPECT_EQ(sp_(i), -0.5f) << i;
    }
    for (float a : acoef_) EXPECT_EQ(a, 2.0f);
  }
}

// A culvert q = 0.1 m^3/s between two cells that each store A h1 / dt = 1 m^3/s (dt = 1 s, btk = 1), 10
// units in the giving cell at C 10, suspended fraction 0.6. The rows (A h1 - sp) C = A h1 Cold + su, with su
// and sp from the current iterate, converge to C1 = 10 / 0.96 and C3 = 0.06 C1 / 1.1; with the volumes after
// the step, 0.9 and 1.1 m^3 (continuity), the load stays 10. A diagonal -r q on the giving cell instead
// would leave 9.06.
TEST_F(test_struct_sed, load_through_a_culvert_is_conserved) {
  test_row(3, "CULVERT 1 1 3 2 0 1.0 1.0 -3.0 -3.0 20.0 0.5 0.5 0.5 0.5 0.04 0.02 0.0 0.0\n");
  struct_def.cvq(1) = 0.1f;
  rsk_.fill(0.6f);
  double c1 = 10.0, c3 = 0.0;
  for (int it = 0; it < 50; ++it) {
    ctk_(1, 1) = static_cast<float>(c1), ctk_(3, 1) = static_cast<float>(c3);
    su_.fill(0.0f), sp_.fill(0.0f);
    ctk();
    c1 = (1.0 * 10.0 + su_(1)) / (1.0 - sp_(1));
    c3 = (1.0 * 0.0 + su_(3)) / (1.0 - sp_(3));
  }
  EXPECT_NEAR(c1, 10.0 / 0.96, 1e-4);
  EXPECT_NEAR(c3, 0.06 * 10.0 / 0.96 / 1.1, 1e-5);
  EXPECT_NEAR(0.9 * c1 + 1.1 * c3, 10.0, 2e-5);
  const double held = 10.0 / 1.06;  // the giving cell with a diagonal term
  EXPECT_NEAR(0.9 * held + 1.1 * (0.06 * held / 1.1), 9.06, 0.01);
}

}  // namespace
}  // namespace zefrin
