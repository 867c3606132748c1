// Fixture of the dredging tests: clean module data in a fresh folder that is also the working folder (the
// logs and the summary are written there), the card loop over a control text, Cartesian grids of 10 m
// cells (100 m^2) through the grid readers, and ORVID datasets of one value per grid-file cell.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dredge/dredge.h"
#include "dredge/dredge_def.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_file.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "test_close.h"
#include "test_grid.h"
#include "test_fixture.h"
#include "utilities/diag_def.h"
#include "utilities/run_stopped.h"

namespace zefrin {

class test_dredge : public test_in_folder {
 protected:
  test_dredge() : test_in_folder("zefrin_dredge_") {}
  void SetUp() override {
    test_in_folder::SetUp();
    cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    geo_default();
    dredge_default();
    zefrin_def.flowpath = dir_.string() + "/";
  }
  void TearDown() override {
    std::filesystem::current_path(cwd_);
    test_in_folder::TearDown();
  }

  // The card loop over a control text: the words that no dredging card claims, in order.
  static std::vector<std::string> test_cards(const std::string& text) {
    card_file ctl = card_file::from_text("test.zfcards", text);
    std::vector<std::string> unclaimed;
    std::string kw;
    while (true) {
      kw.clear();
      if (list_read(ctl, text_item{kw, 37}) != io_ok) break;
      if (kw.empty() || kw[0] == '!' || kw[0] == '#' || kw[0] == '*') continue;
      bool found = false;
      dredge_cards(ctl, kw, found);
      if (!found) unclaimed.push_back(kw);
    }
    return unclaimed;
  }

  // A grid of ni x nj cells of 10 m; depths(i, j) in metres below the datum, grid-file order (rows of i).
  void test_grid(int ni, int nj, const std::vector<double>& depths, std::function<bool(int, int)> active = {}) {
    test_grid_options o;
    o.ni = ni;
    o.nj = nj;
    o.dx = o.dy = 10.0f;
    o.depth = [=](int i, int j) { return depths[static_cast<std::size_t>((j - 1) * ni + i - 1)]; };
    o.active = std::move(active);
    test_load_cart(dir_, o);
  }

  // An ORVID file holding one scalar dataset of one step: values per grid-file cell.
  std::string test_dataset(const std::string& name, const std::string& path, const std::vector<float>& values) {
    const std::string file = (dir_ / name).string();
    orvid::ov_err_t err = 0;
    hid_t fid = -1, ds = -1;
    if (std::filesystem::exists(file))
      orvid::ov_open_file(file, false, fid, err);
    else
      orvid::ov_create_file(file, true, fid, err);
    orvid::ov_create_scalar_dataset(fid, path, "m", "hours", 0, ds, err);
    orvid::ov_write_scalar_timestep(ds, 0.0, static_cast<int>(values.size()), values, err);
    orvid::ov_close_group(ds, err);
    orvid::ov_close_file(fid, err);
    EXPECT_GE(err, 0);
    return file;
  }

  // Values of n grid-file cells: -999 but at the cells given.
  static std::vector<float> test_marked(int n, std::initializer_list<std::pair<int, float>> cells) {
    std::vector<float> v(static_cast<std::size_t>(n), -999.0f);
    for (const auto& [c, x] : cells) v[static_cast<std::size_t>(c - 1)] = x;
    return v;
  }

  // Clean blocks between the cases of one test, in the same folder with the same log; the datasets go.
  void test_reset_blocks() {
    test_reset_keeping_log();
    geo_default();
    dredge_default();
    zefrin_def.flowpath = dir_.string() + "/";
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      if (e.path().extension() == ".h5") std::filesystem::remove(e.path());
  }

  // Cards, then the set-up, as a run does them.
  void test_setup(const std::string& cards) {
    EXPECT_TRUE(test_cards(cards).empty()) << cards;
    dredge_init();
    dredge_start_logs();
  }

  std::filesystem::path cwd_;
};

}  // namespace zefrin
