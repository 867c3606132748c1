// Fixture of the meteorological tests: clean module data in a fresh folder, the card loop over a control
// text, and a small Cartesian grid with its face weights, wet flags and gradient operators.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "derivatives/der_def.h"
#include "derivatives/derivatives.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_file.h"
#include "interpolation/interp_lib.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "meteorological/meteorological.h"
#include "test_close.h"
#include "test_grid.h"
#include "test_fixture.h"
#include "utilities/diag_def.h"
#include "utilities/run_stopped.h"

namespace zefrin {

class test_met : public test_in_folder {
 protected:
  test_met() : test_in_folder("zefrin_met_") {}
  void SetUp() override {
    test_in_folder::SetUp();
    cin_buf_ = std::cin.rdbuf(empty_in_.rdbuf());
    geo_default();
    der_default();
    met_default();
    zefrin_def.flowpath = dir_.string() + "/";
    zefrin_def.ramp = 1.0f;
  }
  void TearDown() override {
    std::cin.rdbuf(cin_buf_);
    std::cin.clear();
    test_in_folder::TearDown();
  }

  // The card loop over a control text: the words met_cards does not claim, in order.
  static std::vector<std::string> test_cards(const std::string& text) {
    card_file ctl = card_file::from_text("test.zfcards", text);
    std::vector<std::string> unclaimed;
    std::string line;
    while (ctl.read_line(line)) {
      if (line.empty() || line[0] == '!' || line[0] == '#' || line[0] == '*') continue;
      std::string kw;
      list_read_text(line, text_item{kw, 37});
      bool found = false;
      met_cards(ctl, kw, found);
      if (!found) unclaimed.push_back(kw);
    }
    return unclaimed;
  }

  // A Cartesian grid of ni x nj square cells of side d with its lower-left corner at the origin, all
  // wet, with face weights and gradient operators.
  void test_grid(int ni, int nj, float d) {
    test_grid_options o;
    for (int i = 1; i <= ni; ++i) o.xedges.push_back(d * static_cast<float>(i));
    for (int j = 1; j <= nj; ++j) o.yedges.push_back(d * static_cast<float>(j));
    o.depth = [](int, int) { return 5.0; };
    test_load_cart(dir_, o);
    const geo_def_t& g = geo_def;
    interp_lib::interp_coef_cell2face();
    flow_def.iwet.allocate(g.ncellsD);
    flow_def.iwet.fill(1);
    der_init();
  }

  std::istringstream empty_in_;
  std::streambuf* cin_buf_ = nullptr;
};

}  // namespace zefrin
