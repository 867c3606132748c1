// Fixture of the output tests: the flow fixture's grids and folder, with the output defaults set, the run
// named "case" in the test's folder, and readers of the files written.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flow/test_flow_fixture.h"
#include "input/card_file.h"
#include "output/out_def.h"
#include "output/output.h"

namespace zefrin {

class test_out : public test_flow {
 protected:
  void SetUp() override {
    test_flow::SetUp();
    zefrin_def.flowpath = dir_.string() + "/";
    zefrin_def.casename = "case";
    zefrin_def.ctlfile = dir_.string() + "/case.zfcards";
    zefrin_def.input_version = 5.0f;
    out_default();
  }

  // Offers the first line of the text to the output cards as the card loop does; returns found.
  static bool test_card(const std::string& text) {
    card_file f = card_file::from_text("case.zfcards", text);
    std::string kw;
    list_read(f, text_item{kw, 37});
    bool found = false;
    out_cards(f, kw, found);
    return found;
  }

  std::string test_path(const std::string& name) const { return (dir_ / name).string(); }

  static std::vector<std::string> test_lines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> v;
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }
};

}  // namespace zefrin
