// ORVID files of scalar datasets for the tests that read one: one time step at 0 h, a value per grid-file
// cell.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvid.h"

namespace zefrin {

// The dataset `path` of the values in the ORVID file `file` (made when missing).
inline void test_write_scalar_dataset(const std::filesystem::path& file, const std::string& path,
                                      const std::vector<float>& values) {
  orvid::ov_err_t err = 0;
  hid_t f = -1, d = -1;
  if (std::filesystem::exists(file))
    orvid::ov_open_file(file.string(), false, f, err);
  else
    orvid::ov_create_file(file.string(), false, f, err);
  ASSERT_GE(err, 0);
  orvid::ov_create_scalar_dataset(f, path, "m", "Hours", -1, d, err);
  ASSERT_GE(err, 0);
  orvid::ov_write_scalar_timestep(d, 0.0, static_cast<int>(values.size()), values, err);
  ASSERT_GE(err, 0);
  orvid::ov_close_group(d, err);
  orvid::ov_close_file(f, err);
}

}  // namespace zefrin
