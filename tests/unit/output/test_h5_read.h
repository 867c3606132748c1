// Reading back what the output writers put into ORVID files, through the library's readers.
#pragma once

#include <string>
#include <vector>

#include "geospatial/geo_def.h"
#include "orvid.h"

namespace zefrin {

// One step of a dataset read back through the library: its times and the values of a step.
struct test_dataset {
  int nsteps = -1;
  std::vector<double> times;
  std::vector<float> values;  // of step `step`
  int local = 0;
};

inline test_dataset test_read_h5(const std::string& file, const std::string& path, int step = 1, int k = 1) {
  test_dataset d;
  hid_t fid = -1, gid = -1;
  orvid::ov_err_t err = 0;
  orvid::ov_open_file(file, orvid::orviddefs::readonly, fid, err);
  if (err < 0) return d;
  orvid::ov_open_group(fid, path, gid, err);
  if (err >= 0) {
    orvid::ov_get_dataset_num_times(gid, d.nsteps, err);
    d.times.resize(static_cast<std::size_t>(d.nsteps));
    orvid::ov_get_dataset_times(gid, d.nsteps, d.times, err);
    const int n = geo_def.ncellsfull;
    d.values.resize(static_cast<std::size_t>(n * k));
    if (k == 1)
      orvid::ov_read_scalar_values_timestep(gid, step, n, d.values, err);
    else
      orvid::ov_read_vector_values_timestep(gid, step, n, k, d.values, err);
    if (k == 2) orvid::ov_are_vectors_in_local_coords(gid, d.local, err);
    orvid::ov_close_group(gid, err);
  } else {
    d.nsteps = 0;
  }
  orvid::ov_close_file(fid, err);
  return d;
}

inline bool test_has_h5(const std::string& file, const std::string& path) {
  return test_read_h5(file, path).nsteps > 0;
}

}  // namespace zefrin
