// Fixture of the sediment tests: clean module data in a fresh folder, the card loop over a control text,
// and the first line of an error stop.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "input/card_file.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"
#include "sediment/sediment.h"
#include "test_fixture.h"
#include "utilities/diag_def.h"
#include "utilities/run_stopped.h"

namespace zefrin {

class test_sed : public test_in_folder {
 protected:
  test_sed() : test_in_folder("zefrin_sed_") {}
  void SetUp() override {
    test_in_folder::SetUp();
    cin_buf_ = std::cin.rdbuf(empty_in_.rdbuf());
    sed_default();
    zefrin_def.flowpath = dir_.string() + "/";
    zefrin_def.mpfile = dir_.string() + "/case_mp.h5";
  }
  void TearDown() override {
    std::cin.rdbuf(cin_buf_);
    std::cin.clear();
    test_in_folder::TearDown();
  }

  // The card loop over a control text (comment lines passed over): the keywords sed_cards does not claim.
  static std::vector<std::string> test_cards(const std::string& text) {
    card_file ctl = card_file::from_text("test.zfcards", text);
    std::vector<std::string> unclaimed;
    std::string line;
    while (ctl.read_line(line)) {
      if (line.empty() || line[0] == '!' || line[0] == '#' || line[0] == '*') continue;
      std::string kw;
      list_read_text(line, text_item{kw, 37});
      // The card's place, as the card loop holds it: a block's words take the bounds of their block.
      const diag_lib::where at = ctl.card_place(kw);
      bool found = false;
      sed_cards(ctl, kw, found);
      if (!found) unclaimed.push_back(kw);
    }
    return unclaimed;
  }

  // The first line of the error block that f stops with.
  static std::string test_error_of(const std::function<void()>& f) {
    try {
      f();
    } catch (const run_stopped& e) {
      return e.what();
    }
    return "(no stop)";
  }

  std::istringstream empty_in_;
  std::streambuf* cin_buf_ = nullptr;
};

}  // namespace zefrin
