// Observation-cell blocks and save-point cards as the card loop offers them, and the one-variable line
// writer of the observation files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "output/obs.h"
#include "output/obs_def.h"
#include "output/test_out_fixture.h"

namespace zefrin {

class test_obs : public test_out {
 protected:
  void SetUp() override {
    test_out::SetUp();
    obs_default();
  }
  // The card loop over the text: every keyword offered to the observation cards; returns the keywords
  // no one claimed.
  static std::vector<std::string> cards(const std::string& text) {
    card_file f = card_file::from_text("case.zfcards", text);
    std::vector<std::string> left;
    for (;;) {
      std::string kw;
      if (list_read(f, text_item{kw, 37}) != io_ok) break;
      bool found = false;
      obs_cards(f, kw, found);
      if (!found) left.push_back(kw);
    }
    return left;
  }
  static const obscell_type& obs(int g) { return obs_def.obsgrp[static_cast<std::size_t>(g - 1)]; }
  static const savept_grp_type& sp(int g) { return obs_def.saveptgrp[static_cast<std::size_t>(g - 1)]; }
};

TEST_F(test_obs, blocks_and_cards) {
  struct card_case {
    std::string text;
    std::function<void(const std::vector<std::string>&)> check;
  };
  const std::vector<card_case> cases = {
      {"BED_OBS_CELLS_BEGIN\n12\n57\nBED_OBS_CELLS_END\n",
       [](const std::vector<std::string>& left) {
         EXPECT_TRUE(left.empty());
         EXPECT_EQ(obs(4).cells, (std::vector<int>{12, 57}));
         EXPECT_TRUE(obs(4).on);
         EXPECT_TRUE(out_def.obscell_on);
       }},
      // A comment line ends the list; the lines after it are cards again.
      {"FLOW_OBS_CELLS_BEGIN\n3\n! note\n4\nFLOW_OBS_CELLS_END\n",
       [](const std::vector<std::string>& left) {
         EXPECT_EQ(obs(2).cells, (std::vector<int>{3}));
         EXPECT_EQ(left, (std::vector<std::string>{"4"}));
       }},
      // A 0 ends the list and is offered to the card loop.
      {"ELEV_OBS_CELLS_BEGIN\n7\n\n8\n0\nELEV_OBS_CELLS_END\n",
       [](const std::vector<std::string>& left) {
         EXPECT_EQ(obs(1).cells, (std::vector<int>{7, 8}));
         EXPECT_EQ(obs(1).varnames, (std::vector<std::string>{"u", "v", "eta", "velpro"}));
         EXPECT_EQ(left, (std::vector<std::string>{"0"}));
       }},
      {"Q_TRANS_OBS_CELLS_BEGIN\nQ_TRANS_OBS_CELLS_END\nQ_TRANS_RATE_INCREMENT 600\n",
       [](const std::vector<std::string>& left) {
         EXPECT_TRUE(left.empty());
         EXPECT_TRUE(obs(3).on);
         EXPECT_TRUE(obs(3).cells.empty());
         EXPECT_FALSE(out_def.obscell_on);
         EXPECT_EQ(obs(3).interval, 600.0f);
       }},
      {"SAVE_POINT P1 123 10.5 20.5 HYDRO WAVES\n",
       [](const std::vector<std::string>&) {
         for (int g : {1, 4}) {
           ASSERT_EQ(sp(g).ptname.size(), 1u) << g;
           EXPECT_EQ(sp(g).ptname[0], "\"P1\"");
           EXPECT_EQ(sp(g).ptcell[0], 123);
           EXPECT_EQ(sp(g).ptx[0], 10.5f);
           EXPECT_EQ(sp(g).pty[0], 20.5f);
         }
         EXPECT_TRUE(sp(2).ptname.empty());
         EXPECT_TRUE(out_def.savept_on);
       }},
      {"SAVE_POINT_BEGIN\nNAME Inlet\nCELL 10\nCOORDINATES 5.0 6.0\nGROUPS HYDRO SED\nSAVE_POINT_END\n",
       [](const std::vector<std::string>& left) {
         EXPECT_TRUE(left.empty());
         EXPECT_EQ(sp(1).ptname, (std::vector<std::string>{"\"Inlet\""}));
         EXPECT_EQ(sp(2).ptcell, (std::vector<int>{10}));
       }},
      {"SAVE_POINT_BEGIN\nCELL 3\nGROUPS SALT\nSAVE_POINT_END\n",
       [](const std::vector<std::string>&) { EXPECT_EQ(sp(3).ptname, (std::vector<std::string>{"\"\""})); }},
      // A name of 37 characters loses its closing quote and its last character.
      {"SAVE_POINT \"" + std::string(37, 'a') + "\" 1 0 0 MORPH\n",
       [](const std::vector<std::string>&) { EXPECT_EQ(sp(5).ptname[0], "\"" + std::string(36, 'a')); }},
      {"HYDRO_OUTPUT_INTERVAL 0.5\nWAVE_OUTPUT_INTERVAL 15 minutes\n",
       [](const std::vector<std::string>&) {
         EXPECT_EQ(sp(1).interval, 1800.0f);
         EXPECT_EQ(sp(4).interval, 900.0f);
       }},
  };
  for (const card_case& c : cases) {
    obs_default();
    out_def.obscell_on = out_def.savept_on = false;
    c.check(cards(c.text));
  }
}

TEST_F(test_obs, one_variable_line_of_an_observation_file) {
  test_grid(3, 2);
  test_alloc();
  zefrin_def.dtime0 = 60.0;
  EXPECT_TRUE(cards("FLOW_OBS_CELLS_BEGIN\n2\n6\n5\nFLOW_OBS_CELLS_END\n").empty());
  obs_cell_init();
  obs_start_files();
  const std::string file = obs(2).files[1];
  const std::string header = test_read(file);
  array1<float> v("v");
  v.allocate(geo_def.ncellsD);
  for (int i = 1; i <= geo_def.ncellsD; ++i) v(i) = 0.5f * static_cast<float>(i);
  zefrin_def.timehrs = 1.25f;
  write_obs_var(2, 2, v);
  // A blank, the time (F11.4), then for each cell in list order a blank and 1PE11.4.
  EXPECT_EQ(test_read(file), header + "      1.2500  1.0000E+00  3.0000E+00  2.5000E+00\n");
  EXPECT_THROW(write_obs_var(2, 3, v), run_stopped);
  EXPECT_THROW(write_obs_var(5, 1, v), run_stopped);
}

}  // namespace zefrin
