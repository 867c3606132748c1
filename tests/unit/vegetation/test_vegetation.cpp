// Vegetation drag: its cards, defaults, summary line, the stem density read from a dataset, and the sink
// it adds to the momentum rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "flow/flow_system.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_file.h"
#include "input/in_lib_items.h"
#include "orvid.h"
#include "test_close.h"
#include "test_fixture.h"
#include "test_grid.h"
#include "utilities/diag_def.h"
#include "vegetation/veg_def.h"
#include "vegetation/vegetation.h"

namespace zefrin {
namespace {

class test_vegetation : public test_in_folder {
 protected:
  test_vegetation() : test_in_folder("zefrin_veg_") {}

  // Offers every line to veg_cards as the card loop does; returns whether each was claimed.
  static std::vector<bool> test_cards(const std::string& text) {
    card_file f = card_file::from_text("test.zfcards", text);
    std::vector<bool> claimed;
    for (std::string kw; list_read(f, text_item{kw, 37}) == io_ok;) {
      bool found = false;
      veg_cards(f, kw, found);
      claimed.push_back(found);
    }
    return claimed;
  }

  // A 2 x 2 grid of 10 m cells and one step of a scalar dataset (one value per grid-file cell).
  void test_grid_and_density(const std::vector<float>& v) {
    geo_default();
    test_grid_options o;
    o.ni = o.nj = 2;
    o.dx = o.dy = 10.0f;
    test_load_cart(dir_, o);
    const std::string file = (dir_ / "veg.h5").string();
    orvid::ov_err_t err = 0;
    hid_t f = -1, d = -1;
    orvid::ov_create_file(file, false, f, err);
    ASSERT_GE(err, 0);
    orvid::ov_create_scalar_dataset(f, "Marsh/Density", "1/m2", "Hours", -1, d, err);
    ASSERT_GE(err, 0);
    orvid::ov_write_scalar_timestep(d, 0.0, static_cast<int>(v.size()), v, err);
    ASSERT_GE(err, 0);
    orvid::ov_close_group(d, err);
    orvid::ov_close_file(f, err);
    veg_def.veg_densfile = file;
    veg_def.veg_denspath = "Marsh/Density";
  }
};

TEST_F(test_vegetation, cards_and_defaults) {
  veg_def.veg_diam = veg_def.veg_height = veg_def.veg_cd = veg_def.veg_factor = 9.0f;
  veg_default();
  EXPECT_EQ(veg_def.veg_cd, 0.75f);
  EXPECT_EQ(veg_def.veg_factor, 1.0f);
  EXPECT_EQ(veg_def.veg_diam, 0.0064f);
  EXPECT_EQ(veg_def.veg_height, 1.0f);
  EXPECT_FALSE(veg_def.veg_on);
  const auto claimed = test_cards(
      "VEGETATION_STEM_DENSITY \"marsh.h5\" \"Marsh/Stems\"\nVEGETATION_DIAMETER 0.01\nVEGETATION_HEIGHT 0.5\n"
      "MANNINGS_N 0.02\n");
  EXPECT_EQ(claimed, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(veg_def.veg_densfile, "marsh.h5");
  EXPECT_EQ(veg_def.veg_denspath, "Marsh/Stems");
  EXPECT_EQ(veg_def.veg_diam, 0.01f);
  EXPECT_EQ(veg_def.veg_height, 0.5f);
  // The switch follows ON and OFF as written; any other word leaves it.
  struct row {
    const char* word;
    bool before, after;
  };
  for (const row& r : {row{"ON", false, true}, row{"OFF", true, false}, row{"on", false, false},
                       row{"YES", true, true}}) {
    veg_def.veg_on = r.before;
    test_cards(std::string("INCLUDE_VEGETATION ") + r.word + "\n");
    EXPECT_EQ(veg_def.veg_on, r.after) << r.word;
  }
  // A number that cannot be read stops the run naming the card and the line.
  const std::string log = test_error_of([] { test_cards("VEGETATION_HEIGHT 0.5\nVEGETATION_DIAMETER thin\n"); });
  EXPECT_NE(log.find("VEGETATION_DIAMETER"), std::string::npos) << log;
  EXPECT_NE(log.find("Line 2: VEGETATION_DIAMETER thin"), std::string::npos) << log;
}

TEST_F(test_vegetation, print_line) {
  test_take_log();
  veg_print();
  veg_def.veg_on = true;
  veg_print();
  EXPECT_EQ(test_take_log(), "\nVegetation Flow Drag:           OFF\n\nVegetation Flow Drag:           ON\n");
}

// Default stems (cd 0.75, 6.4 mm, 1 m high): k = cd/2 d = 0.0024 m per stem, and the sink
// density k hv^2/h |u| area with hv = min(1 m, h).
TEST_F(test_vegetation, density_from_its_dataset_and_the_drag) {
  test_grid_and_density({100.0f, 100.0f, 100.0f, 0.0f});
  veg_default();
  veg_init();
  flow_def_t& f = flow_def;
  const int nd = geo_def.ncellsD;
  f.h.allocate(nd);
  f.uv.allocate(nd);
  f.sp.allocate(nd);
  uv_system s;
  s.sp = f.sp.view();
  struct row {
    float h, uv;
    double sink;  // per unit speed and area
  };
  const row rows[] = {{2.0f, 0.5f, 0.12}, {0.8f, 1.0f, 0.192}, {1.0f, 0.25f, 0.24}};
  for (const row& r : rows) {
    for (int i = 1; i <= geo_def.ncells; ++i) {
      f.h(i) = r.h;
      f.uv(i) = r.uv;
      f.sp(i) = -1.0f;
    }
    veg_def.veg_on = false;
    veg_drag(s);
    for (int i = 1; i <= geo_def.ncells; ++i) EXPECT_EQ(f.sp(i), -1.0f);
    veg_def.veg_on = true;
    veg_drag(s);
    for (int i = 1; i <= geo_def.ncells; ++i) {
      const double stems = geo_def.active2full(i) == 4 ? 0.0 : 1.0;
      EXPECT_TRUE(test_close(f.sp(i), -1.0 - stems * r.sink * r.uv * 100.0, 0.0, 1e-6)) << r.h << " cell " << i;
    }
  }
  // A negative density stops the run naming the file and path.
  std::filesystem::remove(veg_def.veg_densfile);
  test_grid_and_density({100.0f, -5.0f, 100.0f, 0.0f});
  const std::string log = test_error_of([] { veg_init(); });
  EXPECT_NE(log.find("vegetation stem density"), std::string::npos) << log;
  EXPECT_NE(log.find("Path: Marsh/Density"), std::string::npos) << log;
}

}  // namespace
}  // namespace zefrin
