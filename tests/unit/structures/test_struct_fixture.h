// Fixture of the structure tests: clean module data in a fresh folder, the structure cards over a control
// text, run set-up over a control file, small Cartesian grids and ORVID datasets.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_file.h"
#include "main/get_com_arg.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "stacking/prestart.h"
#include "stacking/setup_tables.h"
#include "steering/steering_settings.h"
#include "structures/struct_def.h"
#include "structures/structures.h"
#include "test_close.h"
#include "test_grid.h"
#include "test_fixture.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/run_stopped.h"

namespace zefrin {

class test_struct : public test_in_folder {
 protected:
  test_struct() : test_in_folder("zefrin_struct_") {}
  void SetUp() override {
    test_in_folder::SetUp();
    diag_lib::diag_set_key_input(&keys_);
    geo_default();
    struct_default();
    zefrin_def.flowpath = dir_.string() + "/";
  }

  // Clean module data between the cases of one test, with the test's own log and folder.
  void test_reset() {
    test_reset_keeping_log();
    geo_default();
    struct_default();
    zefrin_def.flowpath = dir_.string() + "/";
  }

  // The structure cards over a control text, as the card loop offers them: the words struct_cards does not
  // claim, in order. The console goes to console_.
  std::vector<std::string> test_cards(const std::string& text) {
    card_file ctl = card_file::from_text("test.zfcards", text);
    std::vector<std::string> unclaimed;
    testing::internal::CaptureStdout();
    try {
      std::string kw;
      while (list_read(ctl, text_item{kw, 37}) == io_ok) {
        if (!kw.empty() && (kw[0] == '!' || kw[0] == '#' || kw[0] == '*')) continue;
        // The card's place, as the card loop holds it: a block's words take the bounds of their block.
        const diag_lib::where at = ctl.card_place(kw);
        bool found = false;
        struct_cards(ctl, kw, found);
        if (!found) unclaimed.push_back(kw);
      }
    } catch (...) {
      console_ = testing::internal::GetCapturedStdout();
      throw;
    }
    console_ = testing::internal::GetCapturedStdout();
    return unclaimed;
  }

  // The first error line of a control text read by the structure cards ("" when none stops the run).
  std::string test_card_error(const std::string& text) {
    try {
      test_cards(text);
    } catch (const run_stopped&) {
      return test_error_line();
    }
    return "";
  }
  // The first "ERROR: " line of the log, without the prefix; the log is emptied.
  std::string test_error_line() {
    const std::string log = test_take_log();
    const std::size_t at = log.find("ERROR: ");
    if (at == std::string::npos) return "(no error in the log)";
    return log.substr(at + 7, log.find('\n', at) - at - 7);
  }

  // A Cartesian grid of ni x nj cells of 10 m with beds zb(i, j) (grid-file id (j - 1) ni + i), loaded as
  // a run loads it.
  void test_grid(int ni, int nj, std::function<double(int, int)> zb) { test_load_cart(dir_, test_options(ni, nj, zb)); }
  // The same grid as the file "grid.cart" of a control file.
  void test_grid_file(int ni, int nj, std::function<double(int, int)> zb) {
    test_write_cart(dir_ / "grid.cart", test_options(ni, nj, zb));
  }
  static test_grid_options test_options(int ni, int nj, std::function<double(int, int)> zb) {
    test_grid_options o;
    o.ni = ni;
    o.nj = nj;
    o.dx = o.dy = 10.0f;
    o.depth = [zb](int i, int j) { return -zb(i, j); };
    return o;
  }

  // A scalar dataset of one time step in an ORVID file (made when missing); with no values, a dataset
  // without time steps.
  void test_dataset(const std::string& name, const std::string& path, const std::vector<float>& values) {
    const std::string file = (dir_ / name).string();
    orvid::ov_err_t err = 0;
    hid_t f = -1, d = -1;
    if (std::filesystem::exists(file))
      orvid::ov_open_file(file, false, f, err);
    else
      orvid::ov_create_file(file, false, f, err);
    ASSERT_GE(err, 0);
    orvid::ov_create_scalar_dataset(f, path, "m", "Hours", -1, d, err);
    ASSERT_GE(err, 0);
    if (!values.empty()) orvid::ov_write_scalar_timestep(d, 0.0, static_cast<int>(values.size()), values, err);
    ASSERT_GE(err, 0);
    orvid::ov_close_group(d, err);
    orvid::ov_close_file(f, err);
  }

  // Run set-up over a control file (the grid file "grid.cart", a time step and the cards given), up to the
  // stop of a run that defines structures. The console goes to console_; true when the run stopped.
  bool test_prestart(const std::string& cards) {
    const std::string file = test_write(
        "case.zfcards", "GRID_FILE grid.cart\nHYDRO_TIMESTEP 60 sec\nDURATION_RUN 1 hrs\n" + cards + "END_PARAMETERS\n");
    steering_default();
    get_com_arg({file});
    bool stopped = false;
    testing::internal::CaptureStdout();
    try {
      prestart();
    } catch (const run_stopped&) {
      stopped = true;
    }
    console_ = testing::internal::GetCapturedStdout();
    return stopped;
  }

  std::istringstream keys_;
  std::string console_;
};

}  // namespace zefrin
