// Fixture of the boundary input tests: the flow fixture's grids, a folder holding the control file's
// neighbours (boundary-ID files, forcing files), and a small card loop that offers every line's first word
// to the boundary cards as the run set-up does.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "boundaries/boundaries.h"
#include "flow/test_flow_fixture.h"
#include "input/card_file.h"
#include "main/zefrin_def.h"

namespace zefrin {

class test_bnd : public test_flow {
 protected:
  void SetUp() override {
    test_flow::SetUp();
    zefrin_def.flowpath = dir_.string() + "/";
    bnd_default();
  }

  // Writes a file of the test folder; returns its full name.
  std::string test_file(const std::string& name, const std::string& text) const {
    const std::string path = (dir_ / name).string();
    std::ofstream(path) << text;
    return path;
  }

  // The card loop over text: the words that no boundary card claims.
  static std::vector<std::string> test_cards(const std::string& text) {
    card_file f = card_file::from_text("test.zfcards", text);
    std::vector<std::string> left;
    for (;;) {
      std::string w;
      if (list_read(f, text_item{w, 37}) != io_ok) break;
      if (w.empty()) continue;
      bool found = false;
      bnd_cards(f, w, found);
      if (!found) left.push_back(w);
    }
    return left;
  }

  // The first line of the error that stops fn.
  template <class F>
  static std::string test_stop(F&& fn) {
    try {
      fn();
    } catch (const run_stopped& e) {
      return e.what();
    }
    return "(no stop)";
  }
};

}  // namespace zefrin
