// Small ORVID files for the boundary readers: an ORVID file made by the library, then groups and 1-D
// datasets written with HDF5 itself, as another tool would write them.
#pragma once

#include <hdf5.h>

#include <string>
#include <vector>

#include "orvid.h"

namespace zefrin {

class test_h5_file {
 public:
  explicit test_h5_file(const std::string& name) {
    orvid::ov_err_t err = 0;
    hid_t fid = -1;
    orvid::ov_create_file(name, true, fid, err);
    orvid::ov_close_file(fid, err);
    fid_ = H5Fopen(name.c_str(), H5F_ACC_RDWR, H5P_DEFAULT);
  }
  ~test_h5_file() { H5Fclose(fid_); }
  test_h5_file(const test_h5_file&) = delete;
  test_h5_file& operator=(const test_h5_file&) = delete;

  // Dataset path (groups made on the way) with 1-D values.
  void floats(const std::string& path, const std::vector<float>& v) { write(path, H5T_NATIVE_FLOAT, v.size(), v.data()); }
  void ints(const std::string& path, const std::vector<int>& v) { write(path, H5T_NATIVE_INT, v.size(), v.data()); }
  void group(const std::string& path) {
    hid_t lcpl = H5Pcreate(H5P_LINK_CREATE);
    H5Pset_create_intermediate_group(lcpl, 1);
    H5Gclose(H5Gcreate2(fid_, path.c_str(), lcpl, H5P_DEFAULT, H5P_DEFAULT));
    H5Pclose(lcpl);
  }

 private:
  void write(const std::string& path, hid_t type, std::size_t n, const void* data) {
    hid_t lcpl = H5Pcreate(H5P_LINK_CREATE);
    H5Pset_create_intermediate_group(lcpl, 1);
    const hsize_t dims[1] = {static_cast<hsize_t>(n)};
    hid_t space = H5Screate_simple(1, dims, nullptr);
    hid_t d = H5Dcreate2(fid_, path.c_str(), type, space, lcpl, H5P_DEFAULT, H5P_DEFAULT);
    H5Dwrite(d, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, data);
    H5Dclose(d);
    H5Sclose(space);
    H5Pclose(lcpl);
  }
  hid_t fid_ = -1;
};

}  // namespace zefrin
